/*
 * Provides the groundwork that concrete vehicle controllers build on: finding the body and AI
 * driver, bounding driver input, measuring speed and choosing where a character gets out. Nothing
 * here moves the vehicle; SetVehicleInputs only stores four values, which a derived controller
 * reads in its own physics step. The speed and exit queries go through body(), so they share one
 * way of finding the rigidbody.
 */
#include "platform/kit/vehicle/KitVehicle.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/kit/ai/KitVehicleAI.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"

namespace platform {

void KitVehicle::VehicleEngineSettings::Fields(FieldList<VehicleEngineSettings>& f) {
    f("MaxVelocity", &VehicleEngineSettings::MaxVelocity);
    f("TorqueForce", &VehicleEngineSettings::TorqueForce);
}

void KitVehicle::IKTargets::Fields(FieldList<IKTargets>& f) {
    f("PlayerLocation", &IKTargets::PlayerLocation);
    f("LeftHandPosition", &IKTargets::LeftHandPosition);
    f("RightHandPosition", &IKTargets::RightHandPosition);
    f("LeftFootPosition", &IKTargets::LeftFootPosition);
    f("RightFootPosition", &IKTargets::RightFootPosition);
}

// References that are already set are kept, and only empty ones are looked up. A derived class
// that overrides this must call it too, or the remembered limits are not filled in.
void KitVehicle::Awake() {
    if (!rb) rb = GetComponent<Rigidbody>();
    if (!VehicleAi) VehicleAi = GetComponent<KitVehicleAI>();
    // Zero means "not set by the designer": remember the limits the vehicle starts with.
    if (MaxVelocityVehicle == 0) MaxVelocityVehicle = VehicleEngine.MaxVelocity;
    // With a TorqueForce of 1500, a stored 0 becomes 1500, while a stored 900 stays 900.
    if (MaxTorgueVehicle == 0) MaxTorgueVehicle = VehicleEngine.TorqueForce;
    if (MaxSteringAngle == 0) MaxSteringAngle = MaxSteerAngle;
}

// The lookup covers calls made before Awake has filled rb. The result can be null, so callers test
// it.
Rigidbody* KitVehicle::body() const {
    return rb ? rb.get() : GetComponent<Rigidbody>();
}

void KitVehicle::SetVehicleInputs(float throttle, float steer, float brake, float handbrake) {
    // The finite test is needed because std::clamp lets NaN through. A throttle of 1.7 becomes 1,
    // but NaN or infinity becomes 0, meaning no input.
    auto clean = [](float v, float lo, float hi) { return std::isfinite(v) ? std::clamp(v, lo, hi) : 0.0f; };
    throttleInput = clean(throttle, -1, 1);
    steerInput = clean(steer, -1, 1);
    brakeInput = clean(brake, 0, 1);
    handbrakeInput = clean(handbrake, 0, 1);
}

Vec3 KitVehicle::GetExitPosition() const {
    const Vec3 raw = transform()->TransformPoint(CharacterExitingPosition);
    // Starting above the exit point also finds ground that is higher than it. With the defaults
    // the ray starts 2 above, runs 8 and ends 6 below.
    const Vec3 origin = raw + Vec3(0, exitGroundProbeHeight, 0);
    const Rigidbody* own = body();
    for (const RaycastHit& hit :
         Physics::RaycastAll(origin, Vec3(0, -1, 0), exitGroundProbeHeight + exitGroundProbeDepth,
                             Physics::kDefaultRaycastLayers, QueryTriggerInteraction::Ignore)) {
        if (!hit.collider) continue;
        if (own && hit.collider->attachedRigidbody() == own) continue;
        // Catches the vehicle's own child colliders even when there is no rigidbody to compare
        // with.
        if (hit.collider->transform()->IsChildOf(transform())) continue;
        return hit.point;
    }
    return raw;
}

float KitVehicle::Speed() const {
    const Rigidbody* b = body();
    return b ? glm::length(b->velocity()) : 0;
}

float KitVehicle::ForwardSpeed() const {
    const Rigidbody* b = body();
    // Negative when rolling backwards, and sideways sliding adds nothing: 10 m/s at 60 degrees to
    // the forward axis gives 5. Without a body it reads as standing still.
    return b ? glm::dot(b->velocity(), transform()->forward()) : 0;
}

// The four driver inputs are left out, as they are values of the current step and not settings.
void KitVehicle::Fields(FieldList<KitVehicle>& f) {
    f("rb", &KitVehicle::rb);
    f("startingLocation", &KitVehicle::startingLocation);
    f("entryposition", &KitVehicle::entryposition);
    f("sitFeetOutCarPosition", &KitVehicle::sitFeetOutCarPosition);
    f("exitPosition", &KitVehicle::exitPosition);
    f("doorLeft", &KitVehicle::doorLeft);
    f("InverseKinematicTargetPositions", &KitVehicle::InverseKinematicTargetPositions);
    f("doEnterAnimation", &KitVehicle::doEnterAnimation);
    f("isPlayerDriving", &KitVehicle::isPlayerDriving);
    f("IsOn", &KitVehicle::IsOn);
    f("useSteeringWheel", &KitVehicle::useSteeringWheel);
    f("isBikeRiding", &KitVehicle::isBikeRiding);
    f("isTrain", &KitVehicle::isTrain);
    f("isPassengersInside", &KitVehicle::isPassengersInside);
    f("isBus", &KitVehicle::isBus);
    f("isAuto", &KitVehicle::isAuto);
    f("SimulateInclination", &KitVehicle::SimulateInclination);
    f("VehicleEngine", &KitVehicle::VehicleEngine);
    f("MaxSteerAngle", &KitVehicle::MaxSteerAngle);
    f("MaxVelocityVehicle", &KitVehicle::MaxVelocityVehicle);
    f("MaxTorgueVehicle", &KitVehicle::MaxTorgueVehicle);
    f("MaxSteringAngle", &KitVehicle::MaxSteringAngle);
    f("VehicleAi", &KitVehicle::VehicleAi);
    f("DriveVehicles", &KitVehicle::DriveVehicles);
    f("CharacterExitingPosition", &KitVehicle::CharacterExitingPosition);
    f("exitGroundProbeHeight", &KitVehicle::exitGroundProbeHeight);
    f("exitGroundProbeDepth", &KitVehicle::exitGroundProbeDepth);
}

CD_COMPONENT(KitVehicle);

}  // namespace platform
