#include "platform/kit/vehicle/KitMotorcycle.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/kit/character/KitCamera.h"
#include "platform/kit/character/KitHealth.h"
#include "platform/kit/character/KitInput.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/physics/WheelHit.h"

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

float KitMotorcycle::PitchAngle() const {
    return std::asin(std::clamp(transform()->forward().y, -1.0f, 1.0f)) * kRad2Deg;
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
    wheelieInput = in->GetButtonHeld(KitInput::Run) ? 1.0f : 0.0f;
}

void KitMotorcycle::FixedUpdate() {
    if (UseDefaultInputs) ReadDefaultInputs();
    Rigidbody* b = body();
    const float dt = Time::fixedDeltaTime();
    const float fwd = ForwardSpeed();
    const bool ridden = IsRidden();
    // Getting on picks a dropped bike up.
    if (ridden && !wasRidden_) fallen_ = false;
    wasRidden_ = ridden;
    // Left riderless it goes on its stand once it is still and upright, and stays on it while people
    // push it about (faster than StandMaxSpeed too); well over, it comes off and stays down.
    if (ridden || fallen_ || std::abs(LeanAngle()) >= StandMaxLean) {
        onStand_ = false;
    } else if (!onStand_ && b && glm::length(b->velocity()) < StandMaxSpeed) {
        onStand_ = true;
    }
    const float share =
        VehicleEngine.MaxVelocity > 0 ? std::clamp(std::abs(fwd) / VehicleEngine.MaxVelocity, 0.0f, 1.0f) : 0;
    float limit = MaxSteerAngle * (1 - (1 - HighSpeedSteerFactor) * share);
    // At speed the bars turn no further than a turn the bike can lean into: v^2 / radius stays within
    // g tan(MaxLeanAngle), the radius being the wheelbase over tan(steer).
    if (FrontWheel && RearWheel && std::abs(fwd) > 1) {
        const float wheelbase = std::max(
            glm::length(FrontWheel->transform()->position() - RearWheel->transform()->position()), 0.3f);
        const float lateral = glm::length(Physics::gravity) * std::tan(MaxLeanAngle * kDeg2Rad);
        limit = std::min(limit, std::atan(wheelbase * lateral / (fwd * fwd)) * kRad2Deg);
    }
    const float wanted = steerInput * limit;
    const float step = SteerSpeed * dt;
    steer_ += std::clamp(wanted - steer_, -step, step);

    if (WheelCollider* front = FrontWheel.get()) {
        front->steerAngle = steer_;
        front->motorTorque = 0;
    }
    if (WheelCollider* rear = RearWheel.get()) {
        rear->motorTorque = (IsOn && !fallen_ && std::abs(fwd) < VehicleEngine.MaxVelocity)
                                ? throttleInput * VehicleEngine.TorqueForce
                                : 0;
    }
    Brakes(ridden, fwd);
    if (!b) return;
    // Air resistance against the whole motion.
    if (AerodynamicDrag > 0) b->AddForce(-b->velocity() * glm::length(b->velocity()) * AerodynamicDrag);
    if (fallen_) {
        wheelie_ = false;
    } else if (ridden) {
        // Balance: the roll follows the lean the turn needs, tan(lean) = lateral acceleration / g (a
        // positive yaw rate turns right and leans right).
        const float g = std::max(glm::length(Physics::gravity), 0.1f);
        if (Airborne()) {
            // In the air no tyre turns the bike, so there is no turn to lean into: the rider levels it for
            // the landing. Leaning to the body's own yaw rate here would feed on itself, since rolling
            // about a pitched forward axis turns the heading, which asks for more lean the other way.
            const float level = AirLevelSpeed * dt;
            wantedLean_ -= std::clamp(wantedLean_, -level, level);
            LevelPitch(*b);
        } else {
            wantedLean_ =
                std::clamp(std::atan(fwd * TurnRate(*b, fwd) / g) * kRad2Deg, -MaxLeanAngle, MaxLeanAngle);
        }
        HoldRoll(*b, wantedLean_);
        FollowSteering(*b, fwd, dt);
        Wheelie(*b, fwd);
    } else if (onStand_) {
        wantedLean_ = 0;
        wheelie_ = false;
        HoldRoll(*b, 0);
    }
}

bool KitMotorcycle::BothWheelsDown() const {
    return FrontWheel && RearWheel && FrontWheel->isGrounded() && RearWheel->isGrounded() && !wheelie_;
}

bool KitMotorcycle::Airborne() const {
    return !(FrontWheel && FrontWheel->isGrounded()) && !(RearWheel && RearWheel->isGrounded());
}

float KitMotorcycle::BarsTurnRate(float fwd) const {
    if (!FrontWheel || !RearWheel) return 0;
    const float wheelbase =
        std::max(glm::length(FrontWheel->transform()->position() - RearWheel->transform()->position()), 0.3f);
    return fwd * std::tan(steer_ * kDeg2Rad) / wheelbase;
}

float KitMotorcycle::TurnRate(const Rigidbody& b, float fwd) const {
    const float heading = HeadingRate(b);
    if (wheelie_) return heading;  // the bars turn nothing with the front wheel up
    // The part of the turn that both the bars ask for and the heading shows. The heading alone would
    // let the balance chase its own roll: rolling the bike drags the tyres sideways, their side forces
    // turn it a little, and that turn asks for more roll (on a hump's slopes the loop runs away); the
    // yaw a bump or a landing gives, or a sliding rear's wag, would rock it the same way. The bars alone
    // would lean the bike further than a turn its tyres cannot quite hold.
    const float bars = BarsTurnRate(fwd);
    if (heading * bars <= 0) return 0;
    return std::abs(heading) < std::abs(bars) ? heading : bars;
}

float KitMotorcycle::HeadingRate(const Rigidbody& b) {
    // How fast the forward axis turns about the vertical. Not the angular velocity's vertical part: on a
    // slope or off a kicker the forward axis is pitched, and rolling about it has a vertical part too,
    // though it turns nothing; read as a turn, the balance's own roll would ask for more lean.
    const Vec3 f = b.rotation() * Vec3(0, 0, 1);
    const float flat = f.x * f.x + f.z * f.z;
    if (flat < 1e-4f) return glm::dot(b.angularVelocity(), Vec3(0, 1, 0));
    const Vec3 df = glm::cross(b.angularVelocity(), f);
    return (f.z * df.x - f.x * df.z) / flat;
}

void KitMotorcycle::FollowSteering(Rigidbody& b, float fwd, float dt) {
    // With both tyres down the heading turns as the bars point (v tan(steer) / wheelbase), so a bike
    // straightens when the bars do instead of weaving on its own lean.
    if (!BothWheelsDown() || SteerFollow <= 0) return;
    const float wanted = BarsTurnRate(fwd);
    const Vec3 w = b.angularVelocity();
    const float yawRate = HeadingRate(b);
    b.SetAngularVelocity(w + Vec3(0, 1, 0) * ((wanted - yawRate) * std::clamp(SteerFollow * dt, 0.0f, 1.0f)));
}

void KitMotorcycle::Brakes(bool ridden, float fwd) {
    // Short of locking: a locked front wheel would wash out. The handbrake, the rear brake, may lock.
    auto limited = [this](WheelCollider* w, float torque) {
        WheelHit hit;
        if (torque <= 0 || !w->GetGroundHit(hit)) return torque;
        return std::min(torque,
                        hit.force * w->forwardFriction.Peak() * std::max(w->radius, 1e-3f) * ABSThreshold);
    };
    if (WheelCollider* front = FrontWheel.get()) front->brakeTorque = limited(front, brakeInput * BrakeForce);
    WheelCollider* rear = RearWheel.get();
    if (!rear) return;
    if (!ridden) {
        rear->brakeTorque = BrakeForce;  // parked, it stays where it was left
        return;
    }
    float torque = std::max(limited(rear, brakeInput * BrakeForce), handbrakeInput * BrakeForce);
    // Off the throttle the engine holds the rear wheel back, fading out at walking pace.
    if (IsOn && throttleInput < 0.05f && fwd > 1) torque += EngineBrakeTorque * std::min(fwd / 10.0f, 1.0f);
    rear->brakeTorque = torque;
}

void KitMotorcycle::Wheelie(Rigidbody& b, float fwd) {
    const WheelCollider* rear = RearWheel.get();
    const WheelCollider* front = FrontWheel.get();
    const bool want = wheelieInput > 0.5f && throttleInput > 0.3f && fwd > WheelieMinSpeed &&
                      fwd < WheelieMaxSpeed && rear && rear->isGrounded();
    if (want) wheelie_ = true;
    if (!wheelie_) return;
    const float pitch = PitchAngle();
    if (!want && ((front && front->isGrounded()) || pitch < 0.5f)) {
        wheelie_ = false;
        return;
    }
    // The pitch rate is set outright, like the roll: up to the wheelie's angle, and back down when let go.
    // The bike turns about its rear tyre's contact, not its centre of mass, so the rear wheel stays down.
    const Vec3 right = b.rotation() * Vec3(1, 0, 0);
    const Vec3 w = b.angularVelocity();
    const float target = want ? WheelieAngle : 0.0f;
    const float rate = (target - pitch) * kDeg2Rad * WheelieStrength;  // nose-up positive
    const float current = -glm::dot(w, right);
    const Vec3 change = -right * (rate - current);
    WheelHit hit;
    const Vec3 pivot = rear && rear->GetGroundHit(hit) ? hit.point
                       : rear                          ? rear->transform()->position()
                                                       : b.position();
    b.SetAngularVelocity(w + change);
    b.SetVelocity(b.velocity() + glm::cross(change, b.worldCenterOfMass() - pivot));
}

void KitMotorcycle::LevelPitch(Rigidbody& b) {
    // The rider brings the nose level for the landing, so that both tyres come down together: left to
    // itself the bike keeps the kicker's pitch, or the nose-down spin a hard landing's rebound gave it,
    // and lands on one wheel.
    const Vec3 right = b.rotation() * Vec3(1, 0, 0);
    const Vec3 w = b.angularVelocity();
    const float rate = std::clamp(-PitchAngle() * WheelieStrength, -AirLevelSpeed, AirLevelSpeed) * kDeg2Rad;
    const float current = -glm::dot(w, right);  // nose-up positive
    b.SetAngularVelocity(w - right * (rate - current));
}

void KitMotorcycle::Fall() {
    if (fallen_) return;
    fallen_ = true;
    onStand_ = false;
    wheelie_ = false;
    // Over to the side it leans, so that it does not roll on balanced by chance.
    if (Rigidbody* b = body()) {
        const Vec3 fwdDir = b->rotation() * Vec3(0, 0, 1);
        const float side = LeanAngle() >= 0 ? 1.0f : -1.0f;
        b->SetAngularVelocity(b->angularVelocity() - fwdDir * (side * 1.5f));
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
    if (isPlayerDriving != cameraFollows_) CameraFollows(isPlayerDriving);
}

// The player's view swings round behind the bike while they ride it, as it does behind a car.
// The camera is looked up when the ride starts, never while the bike is being switched off or torn down.
void KitMotorcycle::CameraFollows(bool on) {
    cameraFollows_ = on;
    if (on && !camera_ && Engine::Exists()) camera_ = Engine::Get().FindObjectOfType<KitCamera>();
    KitCamera* cam = camera_.get();
    if (!cam) return;
    if (on)
        cam->headingTarget = transform();
    else if (cam->headingTarget.get() == transform())
        cam->headingTarget = nullptr;
}

void KitMotorcycle::OnDisable() {
    if (cameraFollows_) CameraFollows(false);
    if (FrontWheel) FrontWheel->motorTorque = 0;
    if (RearWheel) RearWheel->motorTorque = 0;
}

void KitMotorcycle::OnCollisionEnter(const Collision& collision) {
    // A hard hit against something standing drops the bike; a hard landing on its wheels does not. On its
    // stand a lighter hit does (a car driven into it), though not a person running into it.
    const float force = glm::length(collision.impulse) / Time::fixedDeltaTime();
    const bool sideways = std::abs(collision.impulse.y) < 0.7f * glm::length(collision.impulse);
    const bool ridden = IsRidden();
    if ((ridden || onStand_) && sideways && force > (ridden ? FallImpactForce : StandFallImpactForce)) Fall();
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
    f("StandFallImpactForce", &KitMotorcycle::StandFallImpactForce);
    f("AerodynamicDrag", &KitMotorcycle::AerodynamicDrag);
    f("EngineBrakeTorque", &KitMotorcycle::EngineBrakeTorque);
    f("ABSThreshold", &KitMotorcycle::ABSThreshold);
    f("WheelieAngle", &KitMotorcycle::WheelieAngle);
    f("WheelieMinSpeed", &KitMotorcycle::WheelieMinSpeed);
    f("WheelieMaxSpeed", &KitMotorcycle::WheelieMaxSpeed);
    f("WheelieStrength", &KitMotorcycle::WheelieStrength);
    f("FallImpactForce", &KitMotorcycle::FallImpactForce);
    f("SteerFollow", &KitMotorcycle::SteerFollow);
    f("AirLevelSpeed", &KitMotorcycle::AirLevelSpeed);
}

CD_COMPONENT(KitMotorcycle);

}  // namespace platform
