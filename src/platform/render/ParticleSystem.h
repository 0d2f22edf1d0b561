#pragma once
// A simple billboard emitter: smoke, sparks, explosions, confetti, dust. Particles live in world space,
// leave in a cone round the object's up axis, fall with gravity, and fade and grow over their life.
#include <cstdint>
#include <random>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/RunningSet.h"

namespace platform {

template <class T>
class FieldList;

class ParticleSystem : public RunningComponent<ParticleSystem> {
public:
    struct EmissionModule {
        bool enabled = true;
        float rateOverTime = 10;  // particles per second while playing
        int burstCount = 0;       // emitted at once when Play starts
        static void Fields(FieldList<EmissionModule>& f);
    };
    struct Particle {
        Vec3 position, velocity;
        float age = 0, lifetime = 1, size = 1;
        Color color;
    };

    float duration = 5;
    bool loop = true;
    bool playOnAwake = true;
    float startLifetime = 2;
    float startSpeed = 3;
    float startSize = 0.5f;
    float endSizeMultiplier = 1.5f;  // size at the end of life, relative to the start
    Color startColor{1, 1, 1, 1};
    Color endColor{1, 1, 1, 0};
    // Several start colours (confetti): each particle takes one at random. Empty: startColor.
    std::vector<Color> startColors;
    float gravityModifier = 0;          // times 9.81 m/s^2 downwards
    float coneAngle = 25;               // degrees off the up axis
    float startSpeedRandomness = 0.3f;  // fraction of startSpeed
    int maxParticles = 500;
    EmissionModule emission;

    void Play();
    // Stops emitting; live particles finish their life unless clear is true.
    void Stop(bool clear = false);
    void Clear() { particles_.clear(); }
    void Emit(int count);
    bool isPlaying() const { return playing_; }
    bool isEmitting() const { return playing_ && emission.enabled; }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& particles() const { return particles_; }
    // Advances the simulation; Update calls it with the frame time.
    void Simulate(float dt);

    void Awake() override;
    void Update() override;
    void OnDisable() override;
    static void Fields(FieldList<ParticleSystem>& f);

private:
    float Random01();
    std::vector<Particle> particles_;
    bool playing_ = false;
    float playTime_ = 0;
    float emitDebt_ = 0;
    std::minstd_rand rng_;
};

}  // namespace platform
