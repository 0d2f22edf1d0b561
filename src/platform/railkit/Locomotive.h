#pragma once
// A locomotive held on a RailPath: it moves only along the track, driven by an acceleration input
// while its engines run, slowed by the brake input, by rolling resistance, and hard by the emergency
// brakes. Wagons listed in `wagons` follow it on the same track.
#include <memory>
#include <vector>

#include "platform/audio/AudioClip.h"

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/railkit/RailPath.h"

namespace platform {

template <class T>
class FieldList;
class AudioSource;

class Locomotive : public Component {
public:
    Ref<RailPath> rail;
    float distance = 0;  // position along the track, metres (the start pose on Start)
    bool snapToNearestOnStart = true;
    float maxSpeed = 25;                // m/s, both directions
    float tractionAcceleration = 1.5f;  // m/s^2 at full input
    float brakeDeceleration = 2.5f;     // m/s^2 at full brake
    float emergencyDeceleration = 5;    // m/s^2
    float rollingResistance = 0.05f;    // m/s^2, always
    float emergencyReleaseDelay = 3;    // seconds at a standstill before emergency brakes let go
    std::vector<Ref<Transform>> wagons;
    float wagonSpacing = 12;  // metres between coupled vehicles' centres
    Ref<AudioSource> hornSource;
    std::shared_ptr<AudioClip> hornClip;

    Event<> onHorn;
    Event<> onEmergencyBrake;

    void EnginesOn() { enginesOn_ = true; }
    void EnginesOff() { enginesOn_ = false; }
    bool enginesOn() const { return enginesOn_; }
    // -1..1; positive drives along the track's direction, negative against it.
    void SetAcceleration(float value);
    // 0..1.
    void SetBrake(float value);
    float accelerationInput() const { return acceleration_; }
    float brakeInput() const { return brake_; }
    // Pulls the emergency brakes: inputs are ignored until the train has stood still for
    // emergencyReleaseDelay seconds (or ReleaseEmergencyBrakes is called).
    void EmergencyBrake();
    void ReleaseEmergencyBrakes();
    bool emergencyBrakesOn() const { return emergency_; }
    void Horn();
    int hornCount() const { return hornCount_; }

    // Signed speed along the track, m/s.
    float speed() const { return speed_; }
    Vec3 velocity() const;

    void Start() override;
    void FixedUpdate() override;
    static void Fields(FieldList<Locomotive>& f);

private:
    void Place();
    bool enginesOn_ = false;
    float acceleration_ = 0;
    float brake_ = 0;
    bool emergency_ = false;
    float standstill_ = 0;
    float speed_ = 0;
    int hornCount_ = 0;
};

}  // namespace platform
