#pragma once
// A vehicle's engine note: the looping engine sound plays while the vehicle's engine is on, and its pitch
// rises with the speed, from minPitchBoost at minSpeed and below to maxPitchRange at maxSpeed and above.
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace platform {
template <class T>
class FieldList;
class AudioSource;
class KitVehicle;
class Rigidbody;
}  // namespace platform

namespace game {

class CarEngineSound : public platform::Component {
public:
    platform::Ref<platform::Rigidbody> rb;  // found on the vehicle before the first frame
    platform::Ref<platform::AudioSource> EngineSource;
    int gearShiftLength = 0;  // not read
    float minSpeed = 1;       // m/s
    float maxSpeed = 40;      // m/s
    float currentSpeed = 0;   // m/s
    float minPitchBoost = 0.8f;
    float maxPitchRange = 2;
    // How far the speed has come from minSpeed towards maxSpeed, 0..1.
    float pitchFromCar = 0;

    // The pitch for a speed in m/s.
    float PitchFor(float speed) const;

    void Start() override;
    void Update() override;
    void OnDisable() override;
    static void Fields(platform::FieldList<CarEngineSound>& f);

private:
    platform::Ref<platform::KitVehicle> vehicle_;
};

}  // namespace game
