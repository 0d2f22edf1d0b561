/*
 * Emits particles and moves them in world space. Update hands the frame time to Simulate, which
 * first ages, moves and removes the live particles and then, while playing, adds new ones through
 * Emit, so a newborn stays at its origin until the next step. Play and Stop switch the timed
 * emission, while a direct Emit works in either state.
 */
#include "platform/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/data/ComponentRegistry.h"

namespace platform {

void ParticleSystem::EmissionModule::Fields(FieldList<EmissionModule>& f) {
    f("enabled", &EmissionModule::enabled);
    f("rateOverTime", &EmissionModule::rateOverTime);
    f("burstCount", &EmissionModule::burstCount);
}

void ParticleSystem::Fields(FieldList<ParticleSystem>& f) {
    f("duration", &ParticleSystem::duration);
    f("loop", &ParticleSystem::loop);
    f("playOnAwake", &ParticleSystem::playOnAwake);
    f("startLifetime", &ParticleSystem::startLifetime);
    f("startSpeed", &ParticleSystem::startSpeed);
    f("startSize", &ParticleSystem::startSize);
    f("endSizeMultiplier", &ParticleSystem::endSizeMultiplier);
    f("startColor", &ParticleSystem::startColor);
    f("endColor", &ParticleSystem::endColor);
    f("startColors", &ParticleSystem::startColors);
    f("gravityModifier", &ParticleSystem::gravityModifier);
    f("coneAngle", &ParticleSystem::coneAngle);
    f("startSpeedRandomness", &ParticleSystem::startSpeedRandomness);
    f("maxParticles", &ParticleSystem::maxParticles);
    f("emission", &ParticleSystem::emission);
}
CD_COMPONENT(ParticleSystem);

void ParticleSystem::Awake() {
    // Each emitter has its own stream, so effects never shift the game's seeded random sequence.
    rng_.seed(static_cast<std::uint32_t>(GetInstanceID() * 2654435761u + 1));
    // Must follow the seeding, as the burst in Play already draws random numbers.
    if (playOnAwake) Play();
}

void ParticleSystem::Play() {
    // Play on an effect already playing keeps its clock and owed fraction, yet still fires the
    // burst again.
    if (!playing_) {
        playTime_ = 0;
        emitDebt_ = 0;
    }
    playing_ = true;
    if (emission.enabled && emission.burstCount > 0) Emit(emission.burstCount);
}

void ParticleSystem::Stop(bool clear) {
    playing_ = false;
    if (clear) particles_.clear();
}

void ParticleSystem::OnDisable() {
    RunningComponent::OnDisable();
    // An inactive effect shows nothing when it comes back.
    playing_ = false;
    particles_.clear();
}

// Both ends are included, so a result of exactly 1 is possible.
float ParticleSystem::Random01() {
    return static_cast<float>(rng_() - std::minstd_rand::min()) /
           static_cast<float>(std::minstd_rand::max() - std::minstd_rand::min());
}

void ParticleSystem::Emit(int count) {
    const Transform* t = transform();
    const Vec3 origin = t ? t->position() : Vec3(0);
    const Quat rot = t ? t->rotation() : Quat(1, 0, 0, 0);
    const float cone = glm::radians(std::clamp(coneAngle, 0.0f, 180.0f));
    // Whatever part of count exceeds maxParticles is dropped, not postponed; a negative maximum
    // counts as 0.
    for (int i = 0; i < count && static_cast<int>(particles_.size()) < std::max(maxParticles, 0); ++i) {
        // Uniform over the spherical cap round +y.
        const float cosTheta = 1 - Random01() * (1 - std::cos(cone));
        // Equal steps in height cover equal areas of a sphere, hence the even draw of cosTheta: a
        // 60 degree cone gives 0.5 to 1. The max keeps rounding from passing a negative to sqrt.
        const float sinTheta = std::sqrt(std::max(0.0f, 1 - cosTheta * cosTheta));
        const float phi = Random01() * 6.2831853f;
        const Vec3 dir(sinTheta * std::cos(phi), cosTheta, sinTheta * std::sin(phi));
        const float speed = startSpeed * (1 + startSpeedRandomness * (Random01() * 2 - 1));
        Particle p;
        p.position = origin;
        p.velocity = rot * dir * speed;
        p.lifetime = std::max(startLifetime * (0.8f + 0.4f * Random01()), 1e-3f);
        p.size = startSize;
        // A draw of exactly 1 would index one past the end, so it is brought back to the last
        // colour.
        p.color = startColors.empty()
                      ? startColor
                      : startColors[std::min(
                            startColors.size() - 1,
                            static_cast<std::size_t>(Random01() * static_cast<float>(startColors.size())))];
        particles_.push_back(p);
    }
}

void ParticleSystem::Simulate(float dt) {
    if (dt <= 0) return;
    const Vec3 gravity(0, -9.81f * gravityModifier, 0);
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
    if (!playing_) return;
    playTime_ += dt;
    if (emission.enabled && emission.rateOverTime > 0) {
        // Fractions carry over between steps: at 10 per second and steps of 0.016 s the debt grows
        // by 0.16, so the seventh step reaches 1.12, emits one and keeps 0.12.
        emitDebt_ += emission.rateOverTime * dt;
        const int n = static_cast<int>(emitDebt_);
        emitDebt_ -= static_cast<float>(n);
        Emit(n);
    }
    if (playTime_ >= duration) {
        if (loop) {
            // The overshoot is kept so that loops don't drift: with a duration of 5, a time of 5.1
            // becomes 0.1. A step spanning several durations still gives one burst.
            playTime_ = std::fmod(playTime_, std::max(duration, 1e-3f));
            if (emission.enabled && emission.burstCount > 0) Emit(emission.burstCount);
        } else {
            playing_ = false;
        }
    }
}

void ParticleSystem::Update() {
    Simulate(Time::deltaTime());
}

}  // namespace platform
