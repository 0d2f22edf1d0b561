/*
 * Each frame turns the body's speed into a pitch and starts or stops the source to match the
 * engine state. Start fills in the body, unless the data set one, and the vehicle from the
 * parents. Without a body the speed reads as zero, and without a vehicle the engine counts as
 * running.
 */
#include "vehicles/car/CarEngineSound.h"

#include <algorithm>

#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/kit/vehicle/KitVehicle.h"
#include "platform/physics/Rigidbody.h"

namespace game {

using namespace platform;

void CarEngineSound::Fields(FieldList<CarEngineSound>& f) {
    f("rb", &CarEngineSound::rb);
    f("EngineSource", &CarEngineSound::EngineSource);
    f("gearShiftLength", &CarEngineSound::gearShiftLength);
    f("minSpeed", &CarEngineSound::minSpeed);
    f("maxSpeed", &CarEngineSound::maxSpeed);
    f("currentSpeed", &CarEngineSound::currentSpeed);
    f("minPitchBoost", &CarEngineSound::minPitchBoost);
    f("maxPitchRange", &CarEngineSound::maxPitchRange);
    f("pitchFromCar", &CarEngineSound::pitchFromCar);
}
CD_COMPONENT(CarEngineSound);

void CarEngineSound::Start() {
    if (!rb) rb = GetComponentInParent<Rigidbody>();
    vehicle_ = GetComponentInParent<KitVehicle>();
}

float CarEngineSound::PitchFor(float speed) const {
    // A steady rise between the two speeds, so the note never jumps as the car passes one of them.
    if (speed <= minSpeed || maxSpeed <= minSpeed) return speed <= minSpeed ? minPitchBoost : maxPitchRange;
    if (speed >= maxSpeed) return maxPitchRange;
    // The span is above zero here, as the first test has returned for an empty or reversed one.
    // With the default fields, 20.5 m/s is halfway from 1 to 40, so the pitch is 0.8 + 1.2 * 0.5 =
    // 1.4.
    return minPitchBoost + (maxPitchRange - minPitchBoost) * (speed - minSpeed) / (maxSpeed - minSpeed);
}

void CarEngineSound::Update() {
    AudioSource* source = EngineSource.get();
    if (!source) return;
    currentSpeed = rb ? glm::length(rb->velocity()) : 0;
    pitchFromCar =
        maxSpeed > minSpeed ? std::clamp((currentSpeed - minSpeed) / (maxSpeed - minSpeed), 0.0f, 1.0f) : 1;
    source->pitch = PitchFor(currentSpeed);
    // Heard only while the engine runs: a parked car is silent.
    const bool running = !vehicle_ || vehicle_->IsOn;
    // The isPlaying tests make these calls act on a change of state, not on every frame.
    if (running && !source->isPlaying()) source->Play();
    if (!running && source->isPlaying()) source->Stop();
}

void CarEngineSound::OnDisable() {
    if (AudioSource* source = EngineSource.get()) source->Stop();
}

}  // namespace game
