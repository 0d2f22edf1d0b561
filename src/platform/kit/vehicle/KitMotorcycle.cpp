#include "platform/kit/vehicle/KitMotorcycle.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/kit/character/KitHealth.h"
#include "platform/kit/character/KitInput.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"

namespace platform {

void KitMotorcycle::Awake() {
    KitVehicle::Awake();
    isBikeRiding = true;
    if (!health) health = GetComponent<KitHealth>();
}

void KitMotorcycle::Start() {
    if (health && !listening_) {
        health->OnDamaged.Add(this, &KitMotorcycle::HealthDamaged);
        health->OnDeath.Add(this, &KitMotorcycle::HealthDied);
        listening_ = true;
    }
}

void KitMotorcycle::OnDestroy() {
    if (health && listening_) {
        health->OnDamaged.Remove(this, &KitMotorcycle::HealthDamaged);
        health->OnDeath.Remove(this, &KitMotorcycle::HealthDied);
    }
    listening_ = false;
}

void KitMotorcycle::OnBikeCollision(const Collision& collision) {
    OnBikeCollisionEvent.Invoke(collision);
}

void KitMotorcycle::OnBikeDamaged(float amount) {
    OnBikeDamagedEvent.Invoke(amount);
}

void KitMotorcycle::OnBikeDeath() {
    OnBikeDeathEvent.Invoke();
}

float KitMotorcycle::LeanAngle() const {
    // Leaning right tips the bike's right axis down.
    return std::asin(std::clamp(-transform()->right().y, -1.0f, 1.0f)) * kRad2Deg;
}

void KitMotorcycle::ReadDefaultInputs() {
    KitInput* in = KitInput::Current();
    if (!in) return;
    const float v = in->VerticalAxis();
    const float fwd = ForwardSpeed();
    float throttle = v, brake = 0;
    if (v < 0 && fwd > 1) {
        throttle = 0;
        brake = -v;
    }
    SetVehicleInputs(throttle, in->HorizontalAxis(), brake, in->GetButtonHeld(KitInput::Jump) ? 1.0f : 0.0f);
}

void KitMotorcycle::FixedUpdate() {
    if (UseDefaultInputs) ReadDefaultInputs();
    Rigidbody* b = body();
    const float dt = Time::fixedDeltaTime();
    const float fwd = ForwardSpeed();
    const float share =
        VehicleEngine.MaxVelocity > 0 ? std::clamp(std::abs(fwd) / VehicleEngine.MaxVelocity, 0.0f, 1.0f) : 0;
    const float wanted = steerInput * MaxSteerAngle * (1 - (1 - HighSpeedSteerFactor) * share);
    const float step = SteerSpeed * dt;
    steer_ += std::clamp(wanted - steer_, -step, step);

    if (WheelCollider* front = FrontWheel.get()) {
        front->steerAngle = steer_;
        front->motorTorque = 0;
        front->brakeTorque = brakeInput * BrakeForce;
    }
    const bool ridden = IsRidden();
    if (WheelCollider* rear = RearWheel.get()) {
        rear->motorTorque = (IsOn && std::abs(fwd) < VehicleEngine.MaxVelocity)
                                ? throttleInput * VehicleEngine.TorqueForce
                                : 0;
        // Parked, it stays where it was left.
        rear->brakeTorque = ridden ? std::max(brakeInput, handbrakeInput) * BrakeForce : BrakeForce;
    }
    if (!b) return;
    if (ridden) {
        // Balance: the roll follows the lean the turn needs, tan(lean) = lateral acceleration / g (a
        // positive yaw rate turns right and leans right).
        const float yawRate = glm::dot(b->angularVelocity(), Vec3(0, 1, 0));
        const float g = std::max(glm::length(Physics::gravity), 0.1f);
        wantedLean_ = std::clamp(std::atan(fwd * yawRate / g) * kRad2Deg, -MaxLeanAngle, MaxLeanAngle);
        HoldRoll(*b, wantedLean_);
    } else if (std::abs(LeanAngle()) < StandMaxLean && glm::length(b->velocity()) < StandMaxSpeed) {
        // On its stand: held upright until somebody rides it, unless it is knocked well over.
        wantedLean_ = 0;
        HoldRoll(*b, 0);
    }
}

void KitMotorcycle::HoldRoll(Rigidbody& b, float leanDegrees) {
    const Vec3 fwdDir = b.rotation() * Vec3(0, 0, 1);
    const Vec3 w = b.angularVelocity();
    const float error = (leanDegrees - LeanAngle()) * kDeg2Rad;
    const float rollRate = -glm::dot(w, fwdDir);  // positive rolling right
    // The roll rate is set outright each step: the tyres' contact forces below the centre of mass
    // topple a two-wheeler faster than a gentler correction could catch.
    b.SetAngularVelocity(w - fwdDir * (error * BalanceStrength - rollRate));
}

void KitMotorcycle::Update() {
    WheelCollider::PlaceModels(
        {{FrontWheel.get(), FrontWheelMesh.get()}, {RearWheel.get(), RearWheelMesh.get()}});
    if (HandleBar) HandleBar->SetLocalRotation(QuatFromEuler({0, steer_, 0}));
}

void KitMotorcycle::OnDisable() {
    if (FrontWheel) FrontWheel->motorTorque = 0;
    if (RearWheel) RearWheel->motorTorque = 0;
}

void KitMotorcycle::OnCollisionEnter(const Collision& collision) {
    if (isPlayerDriving) OnBikeCollision(collision);
}

void KitMotorcycle::Fields(FieldList<KitMotorcycle>& f) {
    f.Inherit<KitVehicle>();
    f("FrontWheel", &KitMotorcycle::FrontWheel);
    f("RearWheel", &KitMotorcycle::RearWheel);
    f("FrontWheelMesh", &KitMotorcycle::FrontWheelMesh);
    f("RearWheelMesh", &KitMotorcycle::RearWheelMesh);
    f("HandleBar", &KitMotorcycle::HandleBar);
    f("health", &KitMotorcycle::health);
    f("UseDefaultInputs", &KitMotorcycle::UseDefaultInputs);
    f("BrakeForce", &KitMotorcycle::BrakeForce);
    f("MaxLeanAngle", &KitMotorcycle::MaxLeanAngle);
    f("BalanceStrength", &KitMotorcycle::BalanceStrength);
    f("HighSpeedSteerFactor", &KitMotorcycle::HighSpeedSteerFactor);
    f("SteerSpeed", &KitMotorcycle::SteerSpeed);
    f("StandMaxLean", &KitMotorcycle::StandMaxLean);
    f("StandMaxSpeed", &KitMotorcycle::StandMaxSpeed);
}

CD_COMPONENT(KitMotorcycle);

}  // namespace platform
