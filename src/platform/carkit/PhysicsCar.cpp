/*
 * Turns pedal and steering input into wheel torques, steer angles and body forces once per physics
 * step. FixedUpdate collects the step's readings in one StepState, lets the gearbox settle the
 * gear, then passes that state through steering, drive, brakes, the wheel writes and the body
 * aids, in that order. Gear, shift timer, engine speed and current steer angle live in members and
 * carry over between steps. Awake must run first because the torque and gear lookups rely on
 * non-empty tables, and Start captures the friction curves that later steps scale from. Collisions
 * add damage and bend the steering separately from that chain.
 */
#include "platform/carkit/PhysicsCar.h"

#include <algorithm>
#include <cmath>

#include "platform/carkit/PhysicsCarSceneManager.h"
#include "platform/carkit/PhysicsCarSettings.h"
#include "platform/carkit/PhysicsGroundMaterials.h"
#include "platform/carkit/PhysicsSkidmarks.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"

namespace platform {

namespace {
// NaN and infinity become 0 rather than the nearest bound. The test comes first because std::clamp
// would hand a NaN straight back.
float Clean(float v, float lo, float hi) {
    return std::isfinite(v) ? std::clamp(v, lo, hi) : 0.0f;
}
}  // namespace

// Unset wheels are left out, so a position in the result does not tell which wheel it is. Code
// that needs the fixed front-left, front-right, rear-left, rear-right order builds its own array
// of four.
std::vector<WheelCollider*> PhysicsCar::AllWheelColliders() const {
    std::vector<WheelCollider*> out;
    for (WheelCollider* w : {FrontLeftWheelCollider.get(), FrontRightWheelCollider.get(),
                             RearLeftWheelCollider.get(), RearRightWheelCollider.get()}) {
        if (w) out.push_back(w);
    }
    return out;
}

void PhysicsCar::Awake() {
    rigid_ = GetComponent<Rigidbody>();
    if (!rigid_) Log::Error("PhysicsCar {}: no Rigidbody on the car; it cannot drive", name());
    // Zero stands for "not set": a full cap that already has a value is kept, otherwise it is
    // copied before anything lowers maxspeed.
    if (_maxSpeed == 0) _maxSpeed = maxspeed;
    // GearRatio clamps the gear to 1..size and indexes with it, so the table needs at least one
    // entry.
    if (gearRatios.empty()) {
        Log::Error("PhysicsCar {}: no gear ratios; using one direct gear", name());
        gearRatios = {1.0f};
    }
    if (engineTorqueCurve.empty()) {
        Log::Error("PhysicsCar {}: empty torque curve; using a flat 200 Nm", name());
        // Two equal points make TorqueAt return 200 at every engine speed, and give its front()
        // and back() something to read.
        engineTorqueCurve = {{minEngineRPM, 200}, {maxEngineRPM, 200}};
    }
    // TorqueAt takes the first and last points as the ends of the curve and walks upwards between
    // them, so the points must ascend by rpm.
    std::sort(engineTorqueCurve.begin(), engineTorqueCurve.end(), [](Vec2 a, Vec2 b) { return a.x < b.x; });
}

void PhysicsCar::Start() {
    if (Rigidbody* rb = rigid_.get()) {
        // COM takes precedence over the offset. Its world position is converted to the car's local
        // space, which is what the body is given.
        if (COM) {
            rb->SetCenterOfMass(transform()->InverseTransformPoint(COM->position()));
        } else if (centerOfMassOffset != Vec3(0)) {
            // The offset is added to the centre the body already has; it does not replace it.
            rb->SetCenterOfMass(rb->centerOfMass() + centerOfMassOffset);
        }
    }
    WheelCollider* w[4] = {FrontLeftWheelCollider.get(), FrontRightWheelCollider.get(),
                           RearLeftWheelCollider.get(), RearRightWheelCollider.get()};
    for (int i = 0; i < 4; ++i) {
        if (!w[i]) {
            Log::Warning("PhysicsCar {}: wheel collider {} is not set", name(), i);
            continue;
        }
        // These copies are the base that ApplyToWheels multiplies by the ground factors. Scaling
        // the collider's own value instead would compound: a factor of 0.5 would give 0.5, then
        // 0.25, and so on, step after step.
        wheels_[i].forward = w[i]->forwardFriction;
        wheels_[i].sideways = w[i]->sidewaysFriction;
        wheels_[i].captured = true;
    }
    // Has to follow the capture loop, since wheels that are not captured are skipped. For the same
    // reason a handling change raised before Start writes nothing.
    ApplyHandling();
}

void PhysicsCar::OnEnable() {
    if (auto* m = PhysicsCarSceneManager::Instance()) {
        m->OnHandlingChanged.Add(this, &PhysicsCar::ApplyHandling);
        // Remembers that the subscription was really made, so OnDisable removes only what was
        // added.
        listening_ = true;
    }
}

void PhysicsCar::OnDisable() {
    if (listening_) {
        // The engine may already be gone at shutdown, so its existence is checked before searching
        // for the manager.
        if (auto* m =
                Engine::Exists() ? Engine::Get().FindObjectOfType<PhysicsCarSceneManager>(true) : nullptr) {
            m->OnHandlingChanged.Remove(this, &PhysicsCar::ApplyHandling);
        }
        listening_ = false;
    }
    // Clears the torques ApplyToWheels wrote last, so a disabled car is neither driven nor held by
    // unattendedBrake. The steer angle stays as it was.
    for (WheelCollider* w : AllWheelColliders()) {
        w->motorTorque = 0;
        w->brakeTorque = 0;
    }
}

// Pushes the stored curves to the colliders, first overwriting their slip and value points if a
// preset is selected. Stiffness is not part of a preset and keeps its captured value. Runs from
// Start and on each handling change.
void PhysicsCar::ApplyHandling() {
    const PhysicsCarSettings::HandlingPreset* p = PhysicsCarSettings::Instance().SelectedHandling();
    WheelCollider* w[4] = {FrontLeftWheelCollider.get(), FrontRightWheelCollider.get(),
                           RearLeftWheelCollider.get(), RearRightWheelCollider.get()};
    for (int i = 0; i < 4; ++i) {
        if (!w[i] || !wheels_[i].captured) continue;
        if (p) {
            WheelFrictionCurve& f = wheels_[i].forward;
            f.extremumSlip = p->forwardExtremumSlip;
            f.extremumValue = p->forwardExtremumValue;
            f.asymptoteSlip = p->forwardAsymptoteSlip;
            f.asymptoteValue = p->forwardAsymptoteValue;
            WheelFrictionCurve& s = wheels_[i].sideways;
            s.extremumSlip = p->sidewaysExtremumSlip;
            s.extremumValue = p->sidewaysExtremumValue;
            s.asymptoteSlip = p->sidewaysAsymptoteSlip;
            s.asymptoteValue = p->sidewaysAsymptoteValue;
        }
        // This puts the base stiffness back on the wheel; the ground factor returns with the next
        // ApplyToWheels.
        w[i]->forwardFriction = wheels_[i].forward;
        w[i]->sidewaysFriction = wheels_[i].sideways;
    }
}

// The record is copied, so later changes to the caller's object have no effect until it is handed
// over again. ReadInputs then writes it over the public input fields on every step.
void PhysicsCar::OverrideInputs(const PhysicsCarInputs& inputs) {
    overrideRecord_ = inputs;
    override_ = true;
}

// The public input fields keep the last overridden values until the keyboard branch or other code
// writes them.
void PhysicsCar::DisableOverrideInputs() {
    override_ = false;
}

// OnCollisionEnter has already added the hit to damageTaken_ when this runs. An override that does
// not call this base version silences OnCollisionDamage.
void PhysicsCar::DamageHealth(float damage) {
    OnCollisionDamage.Invoke(damage);
}

// The base version computes nothing and leaves maxspeed alone; it only tells the listeners.
void PhysicsCar::UpdateMaxSpeed() {
    OnMaxSpeedUpdate.Invoke();
}

// The steering runs true again from the next ApplyToWheels, which adds misalignment_ to the front
// wheels. maxspeed is not touched here.
void PhysicsCar::Repair() {
    damageTaken_ = 0;
    misalignment_ = 0;
    OnRepaired.Invoke();
}

float PhysicsCar::DamageForImpact(float deltaV) const {
    if (!std::isfinite(deltaV) || deltaV <= damageMinImpactSpeed) return 0;
    const float span = std::max(damageFullImpactSpeed - damageMinImpactSpeed, 1e-3f);
    const float share = std::min((deltaV - damageMinImpactSpeed) / span, 1.0f);
    return maxDamagePerHit * share * share;
}

// Linear interpolation between neighbouring points, held flat beyond both ends. With the default
// curve, 2750 rpm lies halfway between 2000 and 3500, giving 280 + 50 * 0.5 = 305 Nm.
float PhysicsCar::TorqueAt(float rpm) const {
    const auto& c = engineTorqueCurve;
    if (rpm <= c.front().x) return c.front().y;
    if (rpm >= c.back().x) return c.back().y;
    for (std::size_t i = 1; i < c.size(); ++i) {
        if (rpm <= c[i].x) {
            const float t = (rpm - c[i - 1].x) / std::max(c[i].x - c[i - 1].x, 1e-3f);
            return c[i - 1].y + (c[i].y - c[i - 1].y) * t;
        }
    }
    return c.back().y;
}

float PhysicsCar::GearRatio() const {
    // The negative sign is what makes the torque in Drive push backwards. Callers that only need
    // the size take std::abs.
    if (gear_ < 0) return -reverseGearRatio;
    const int i = std::clamp(gear_, 1, static_cast<int>(gearRatios.size())) - 1;
    return gearRatios[static_cast<std::size_t>(i)];
}

void PhysicsCar::Gearbox(float wheelRpm, float forwardSpeed) {
    const float dt = Time::fixedDeltaTime();
    // Automatic reverse: braking at a standstill selects reverse, throttle at a standstill first gear.
    if (gear_ > 0 && brakeInput > 0.1f && throttleInput < 0.05f && forwardSpeed < 0.5f) gear_ = -1;
    // Cannot undo the switch to reverse in the same call: that one needs the throttle below 0.05,
    // this one above 0.1.
    if (gear_ < 0 && throttleInput > 0.1f && forwardSpeed > -0.5f) gear_ = 1;

    const float target = std::abs(wheelRpm) * std::abs(GearRatio()) * finalRatio;
    // The lower bound keeps the engine idling at a standstill. The upper one lies 5% above
    // maxEngineRPM so that the speed can pass the limit at which Drive cuts the torque.
    engineRPM_ = std::clamp(target, minEngineRPM, maxEngineRPM * 1.05f);
    // Engine speed is still updated during a shift, but no further shift starts, and Drive gives
    // no torque until the timer runs out.
    if (shiftTimer_ > 0) {
        shiftTimer_ -= dt;
        return;
    }
    if (gear_ > 0) {
        const int top = static_cast<int>(gearRatios.size());
        if (engineRPM_ > gearShiftUpRPM && gear_ < top) {
            ++gear_;
            shiftTimer_ = gearShiftingDelay;
        } else if (engineRPM_ < gearShiftDownRPM && gear_ > 1) {
            // Only when the lower gear would not over-rev.
            const float lower = gearRatios[static_cast<std::size_t>(gear_ - 2)];
            // With the defaults the limit is 5670 rpm. At 2900 rpm in second, first gear would
            // give 2900 * 3.3 / 2.1 = 4557, so the shift goes ahead. The 10% margin keeps the
            // lower gear from shifting straight back up.
            if (std::abs(wheelRpm) * lower * finalRatio < gearShiftUpRPM * 0.9f) {
                --gear_;
                shiftTimer_ = gearShiftingDelay * 0.5f;
            }
        }
    }
}

// Pushes the more compressed side up and the more extended side down, in proportion to the
// difference. Extensions of 0.3 left and 0.7 right at stiffness 9000 give -3600, so the left side
// is pushed up with 3600 N and the right side down with the same.
void PhysicsCar::AntiRoll(WheelCollider* left, WheelCollider* right, float stiffness) {
    Rigidbody* rb = rigid_.get();
    if (!left || !right || !rb || stiffness <= 0) return;
    const bool gl = left->isGrounded(), gr = right->isGrounded();
    const float dl = std::max(left->suspensionDistance, 1e-3f),
                dr = std::max(right->suspensionDistance, 1e-3f);
    // A wheel in the air counts as fully extended. It gets no force itself, as there is no ground
    // contact to act through.
    const float travelL = gl ? left->suspensionExtension() / dl : 1;
    const float travelR = gr ? right->suspensionExtension() / dr : 1;
    const float force = (travelL - travelR) * stiffness;
    const Vec3 up = rb->rotation() * Vec3(0, 1, 0);
    Vec3 p;
    Quat q;
    if (gl) {
        left->GetWorldPose(p, q);
        rb->AddForceAtPosition(up * -force, p);
    }
    if (gr) {
        right->GetWorldPose(p, q);
        rb->AddForceAtPosition(up * force, p);
    }
}

// An override wins over the keyboard; with neither, the public fields stay as other code set them.
// Losing control zeroes the pedals and steering whatever the source.
void PhysicsCar::ReadInputs() {
    if (override_) {
        throttleInput = overrideRecord_.throttleInput;
        brakeInput = overrideRecord_.brakeInput;
        steerInput = overrideRecord_.steerInput;
        handbrakeInput = overrideRecord_.handbrakeInput;
        boostInput = overrideRecord_.boostInput;
        clutchInput = overrideRecord_.clutchInput;
    } else if (readDefaultInputs) {
        const float v = Input::GetAxis("Vertical");
        // One axis feeds both pedals, so they are never pressed together: -0.6 gives throttle 0
        // and brake 0.6.
        throttleInput = std::max(v, 0.0f);
        brakeInput = std::max(-v, 0.0f);
        steerInput = Input::GetAxis("Horizontal");
        handbrakeInput = Input::GetKey(KeyCode::Space) ? 1.0f : 0.0f;
    }
    if (!canControl) {
        // Nobody at the wheel: the car rolls on against its held brake.
        throttleInput = brakeInput = steerInput = handbrakeInput = boostInput = 0;
    }
    // Done last so that it covers every source. A NaN steer input would otherwise enter
    // currentSteer_, which accumulates, and never leave it.
    throttleInput = Clean(throttleInput, 0, 1);
    brakeInput = Clean(brakeInput, 0, 1);
    steerInput = Clean(steerInput, -1, 1);
    handbrakeInput = Clean(handbrakeInput, 0, 1);
}

// Leaves reverse, drive and brake at their defaults, because they depend on the gear that Gearbox
// picks afterwards.
PhysicsCar::StepState PhysicsCar::BeginStep(Rigidbody* rb) const {
    StepState s;
    s.rb = rb;
    s.dt = Time::fixedDeltaTime();
    // The body's pose in the simulation: an interpolated transform lags it by up to a step.
    const Quat rot = rb->rotation();
    s.forward = rot * Vec3(0, 0, 1);
    s.up = rot * Vec3(0, 1, 0);
    s.velocity = rb->velocity();
    s.forwardSpeed = glm::dot(s.velocity, s.forward);
    WheelCollider* all[4] = {FrontLeftWheelCollider.get(), FrontRightWheelCollider.get(),
                             RearLeftWheelCollider.get(), RearRightWheelCollider.get()};
    for (int i = 0; i < 4; ++i) {
        s.wheels[i] = all[i];
        // Indices 0 and 1 are the front axle: it drives unless the car is RWD, and the rear drives
        // unless it is FWD, so AWD drives both. A missing wheel never counts as driven, which
        // keeps drivenCount right for splitting torque.
        s.driven[i] = all[i] && (i < 2 ? wheelTypeChoise != PhysicsCarDrive::RWD
                                       : wheelTypeChoise != PhysicsCarDrive::FWD);
        s.drivenCount += s.driven[i] ? 1 : 0;
        s.groundedCount += (all[i] && all[i]->isGrounded()) ? 1 : 0;
    }
    return s;
}

void PhysicsCar::FixedUpdate() {
    Rigidbody* rb = rigid_.get();
    if (!rb) return;
    ReadInputs();
    StepState s = BeginStep(rb);
    // Converts m/s to km/h, so 10 m/s reads 36. Steering and Drive use this value, so it is set
    // before them.
    speed_ = s.forwardSpeed * 3.6f;

    float wheelRpm = 0;
    for (int i = 0; i < 4; ++i)
        if (s.driven[i]) wheelRpm += s.wheels[i]->rpm();
    // With no driven wheels the sum stays 0 and the engine sits at idle.
    if (s.drivenCount > 0) wheelRpm /= static_cast<float>(s.drivenCount);
    Gearbox(wheelRpm, s.forwardSpeed);
    s.reverse = gear_ < 0;
    // In reverse the pedals swap roles: the brake pedal drives the car backwards and the throttle
    // slows it. This has to follow Gearbox, which may have just changed the gear.
    s.drive = s.reverse ? brakeInput : throttleInput;
    s.brake = s.reverse ? throttleInput : brakeInput;

    Steering(s);
    float motors[4] = {0, 0, 0, 0}, brakes[4] = {0, 0, 0, 0};
    Drive(s, motors);
    Brakes(s, brakes);
    // Drive and Brakes have used the friction left by the previous step; from here on the wheels
    // carry this step's ground stiffness, which Stability then works with.
    ApplyToWheels(s, motors, brakes);
    BodyForces(s);
    Stability(s);
    SteeringHelper(s);
}

void PhysicsCar::Steering(const StepState& s) {
    // The reachable angle shrinks with speed, and the wheels turn at a limited rate.
    const float share = highspeedsteerAngleAtspeed > 0
                            ? std::clamp(std::abs(speed_) / highspeedsteerAngleAtspeed, 0.0f, 1.0f)
                            : 1;
    // With the defaults, 60 km/h is half of 120, so the limit is 36 - 27 * 0.5 = 22.5 degrees. A
    // reference speed of zero or less means the high-speed angle applies throughout.
    const float limit = steerAngle + (highspeedsteerAngle - steerAngle) * share;
    const float targetSteer = steerInput * limit;
    // At 180 degrees per second and a 0.02 s step the wheels move at most 3.6 degrees, so full
    // lock from straight ahead takes ten steps.
    const float stepSteer = steeringSpeed * s.dt;
    currentSteer_ += std::clamp(targetSteer - currentSteer_, -stepSteer, stepSteer);
}

void PhysicsCar::Drive(const StepState& s, float motors[4]) const {
    // Engine torque at the wheels; at the speed cap it fades out over the last 4 km/h.
    float wheelTorque = 0;
    // No torque during a shift, with the engine off, or at maxEngineRPM and above, which acts as
    // the rev limiter.
    if (engineRunning && shiftTimer_ <= 0 && s.drive > 0 && s.drivenCount > 0 && engineRPM_ < maxEngineRPM) {
        const float limit = s.reverse ? maxReverseSpeed : maxspeed;
        // With a cap of 200 km/h, 198 gives a fade of 0.5 and 200 gives none. A cap of zero means
        // no drive at all in that direction.
        const float fade = limit > 0 ? std::clamp((limit - std::abs(speed_)) / 4.0f, 0.0f, 1.0f) : 0.0f;
        // First gear at 2000 rpm and full throttle gives 280 * 3.3 * 3.6 * 0.85 = 2827 Nm, or
        // about 1414 Nm for each of two driven wheels. The sign comes from GearRatio.
        wheelTorque = TorqueAt(engineRPM_) * s.drive * GearRatio() * finalRatio * drivetrainEfficiency * fade;
    }
    // Traction control caps each wheel at what its tyre can put down and eases off while it spins past
    // the peak; both wheels of an axle then get the lower of the two, so a launch at the limit pushes
    // straight.
    for (int i = 0; i < 4; ++i) {
        WheelCollider* w = s.wheels[i];
        if (!w || !s.driven[i]) continue;
        float motor = wheelTorque / static_cast<float>(s.drivenCount);
        WheelHit hit;
        if (TCS && motor != 0 && w->GetGroundHit(hit)) {
            const float r = std::max(w->radius, 1e-3f);
            // Load times grip coefficient times radius is the largest torque the tyre can pass on:
            // 4000 N, a peak of 1 and 0.35 m give 1400 Nm.
            const float grip = hit.force * w->forwardFriction.Peak() * r;
            motor = std::clamp(motor, -grip, grip);
            const float surface = w->rpm() * 6.2831853f / 60.0f * r;
            // The floor of 1 m/s keeps the ratio finite when pulling away from a standstill.
            const float slipRatio = (surface - s.forwardSpeed) / std::max(std::abs(s.forwardSpeed), 1.0f);
            const float peak = std::max(w->forwardFriction.extremumSlip, 0.02f);
            const float over = std::abs(slipRatio) - peak;
            // Torque falls from full at the peak slip to nothing at twice the peak: with a peak of
            // 0.2, a slip of 0.3 leaves half. The sign test limits this to torque that feeds the
            // spin, forwards or in reverse.
            if (over > 0 && slipRatio * motor > 0) motor *= std::clamp(1 - over / peak, 0.0f, 1.0f);
        }
        motors[i] = motor;
    }
    if (TCS) {
        for (int axle = 0; axle < 4; axle += 2) {
            // Testing the left wheel is enough, because two wheels present on one axle are either
            // both driven or both not.
            if (!s.wheels[axle] || !s.wheels[axle + 1] || !s.driven[axle]) continue;
            const float m =
                std::abs(motors[axle]) < std::abs(motors[axle + 1]) ? motors[axle] : motors[axle + 1];
            motors[axle] = motors[axle + 1] = m;
        }
    }
}

void PhysicsCar::Brakes(const StepState& s, float brakes[4]) const {
    // Anti-lock keeps each wheel short of its tyre's grip, where it still turns and brakes best; an axle
    // brakes evenly so the car stops straight. The handbrake locks the rear wheels outright.
    const float pedal = canControl ? s.brake : std::max(s.brake, unattendedBrake);
    for (int i = 0; i < 4; ++i) {
        WheelCollider* w = s.wheels[i];
        if (!w) continue;
        brakes[i] = pedal * brakeTorque;
        WheelHit hit;
        if (ABS && brakes[i] > 0 && w->GetGroundHit(hit)) {
            brakes[i] = std::min(
                brakes[i], hit.force * w->forwardFriction.Peak() * std::max(w->radius, 1e-3f) * ABSThreshold);
        }
    }
    if (ABS) {
        for (int axle = 0; axle < 4; axle += 2) {
            if (!s.wheels[axle] || !s.wheels[axle + 1]) continue;
            // A wheel in the air is not capped by its own grip, but here it takes over the lower
            // value of a grounded partner.
            brakes[axle] = brakes[axle + 1] = std::min(brakes[axle], brakes[axle + 1]);
        }
    }
    // Comes after the anti-lock cap and the axle evening, so neither weakens the handbrake. The
    // larger torque wins; the two are not added.
    for (int i = 2; i < 4; ++i) brakes[i] = std::max(brakes[i], handbrakeInput * handbrakeTorque);
    // Engine braking off the throttle: the engine's friction, through the gears, holds the driven
    // wheels back; it fades out towards idle, so it never holds a crawling car.
    if (s.drive < 0.05f && s.drivenCount > 0 && engineBrakeTorque > 0) {
        const float share =
            std::clamp((engineRPM_ - minEngineRPM) / std::max(maxEngineRPM - minEngineRPM, 1.0f), 0.0f, 1.0f);
        const float atWheels = engineBrakeTorque * share * std::abs(GearRatio()) * finalRatio /
                               static_cast<float>(s.drivenCount);
        for (int i = 0; i < 4; ++i)
            if (s.driven[i]) brakes[i] += atWheels;
    }
}

void PhysicsCar::ApplyToWheels(const StepState& s, const float motors[4], const float brakes[4]) {
    const PhysicsGroundMaterials& ground = PhysicsGroundMaterials::Instance();
    const PhysicsCarSettings& settings = PhysicsCarSettings::Instance();
    // The scene-wide services are looked up once, not searched for every step.
    if (!settings.dontUseSkidmarks && !skidmarks_) skidmarks_ = PhysicsSkidmarks::Instance();
    SkidMarks* skids = settings.dontUseSkidmarks ? nullptr : skidmarks_.get();
    if (!ground.terrainFrictions.empty() && !sceneManager_)
        sceneManager_ = PhysicsCarSceneManager::Instance();
    const PhysicsCarSceneManager* scene = ground.terrainFrictions.empty() ? nullptr : sceneManager_.get();

    for (int i = 0; i < 4; ++i) {
        WheelCollider* w = s.wheels[i];
        if (!w) continue;
        WheelHit hit;
        const bool grounded = w->GetGroundHit(hit);
        w->motorTorque = motors[i];
        w->brakeTorque = brakes[i];
        // The bend from collisions is added after the speed-dependent limit, so it pulls the car
        // even with the steering centred.
        w->steerAngle = i < 2 ? currentSteer_ + misalignment_ : 0;

        // Ground material: grip of the surface, slip for skid marks.
        int groundIndex = 0;
        const PhysicsGroundMaterials::GroundMaterialFrictions* row = nullptr;
        if (!ground.frictions.empty()) {
            // Without a contact the index stays 0, so a wheel in the air takes the first ground
            // entry.
            if (grounded && hit.collider) {
                groundIndex = ground.GroundIndexAt(hit.collider->sharedMaterial.get(), hit.point, scene);
            }
            row = ground.Row(groundIndex);
            if (row && wheels_[i].captured) {
                w->forwardFriction.stiffness = wheels_[i].forward.stiffness * row->forwardStiffness;
                w->sidewaysFriction.stiffness = wheels_[i].sideways.stiffness * row->sidewaysStiffness;
            }
        }
        WheelState& st = wheels_[i];
        const float slip = grounded ? (std::abs(hit.forwardSlip) + std::abs(hit.sidewaysSlip)) * 0.5f : 0.0f;
        // Moves a share of the way to the new slip, 0.2 at a 0.02 s step: a sudden slip of 1 reads
        // 0.2, then 0.36, so with a threshold of 0.25 marks begin on the second step.
        st.totalSlip += (slip - st.totalSlip) * std::clamp(s.dt * 10, 0.0f, 1.0f);
        const float threshold = row ? row->slip : 0.25f;
        // Needs more than 1 m/s, so wheels spinning on the spot leave no marks. The returned index
        // is passed in again on the next step to carry the strip on.
        if (skids && grounded && st.totalSlip > threshold && glm::length(s.velocity) > 1) {
            st.lastSkidmark =
                skids->AddSkidMark(hit.point + s.velocity * s.dt, hit.normal, std::min(st.totalSlip, 1.0f),
                                   0.25f, st.lastSkidmark, row ? row->skidmark : 0);
        } else {
            // Forgets the strip, so the next slide is not linked to the end of this one.
            st.lastSkidmark = -1;
        }
    }
}

void PhysicsCar::BodyForces(const StepState& s) {
    AntiRoll(s.wheels[0], s.wheels[1], antiRollFrontHorizontal);
    AntiRoll(s.wheels[2], s.wheels[3], antiRollRearHorizontal);
    // Grows with the square of speed, 1.2 * 900 = 1080 N at 30 m/s, and acts along the car's own
    // down direction. Without a grounded wheel it is off, so it does not pull on a car in flight.
    if (s.groundedCount > 0 && downForce > 0)
        s.rb->AddForce(-s.up * downForce * s.forwardSpeed * s.forwardSpeed);
    // Air resistance against the whole motion: with the engine's power it sets the top speed.
    if (aerodynamicDrag > 0) s.rb->AddForce(-s.velocity * glm::length(s.velocity) * aerodynamicDrag);
}

void PhysicsCar::Stability(const StepState& s) {
    const Vec3 planar = s.velocity - s.up * glm::dot(s.velocity, s.up);
    const float planarSpeed = glm::length(planar);
    // Body slip is worked out before the ESP checks, so bodySlip() stays current with the aid off.
    // Below 1 m/s it reads 0, since the direction of travel means little there.
    bodySlip_ = 0;
    if (planarSpeed > 1) {
        const Vec3 dir = planar / planarSpeed;
        // Flipped when rolling backwards, so backing up in a straight line reads 0 degrees and not
        // 180.
        const Vec3 heading = s.forwardSpeed >= 0 ? s.forward : -s.forward;
        bodySlip_ = std::atan2(glm::dot(glm::cross(dir, heading), s.up), glm::dot(dir, heading)) * kRad2Deg;
    }
    WheelCollider* fl = s.wheels[0];
    WheelCollider* rl = s.wheels[2];
    if (!ESP || handbrakeInput > 0.1f || s.groundedCount < 3 || std::abs(s.forwardSpeed) <= 3 || !fl || !rl)
        return;
    // What the tyres can hold sideways: their grip coefficients weighted by the loads they carry.
    float grip = 0;
    for (WheelCollider* w : s.wheels) {
        WheelHit hit;
        if (!w || !w->GetGroundHit(hit)) continue;
        grip += hit.force * w->sidewaysFriction.Peak();
    }
    const float lateral = s.rb->mass > 0 ? grip / s.rb->mass : 0;  // m/s^2
    const float v = std::abs(s.forwardSpeed);
    // Yaw rate is lateral acceleration over speed: 15000 N of grip on 1500 kg is 10 m/s^2, and at
    // 20 m/s with a share of 0.85 that allows 0.425 rad/s.
    const float maxYaw = std::clamp(ESPGripShare, 0.0f, 1.0f) * lateral / v;

    const float wheelbase =
        std::max(glm::length(fl->transform()->position() - rl->transform()->position()), 0.5f);
    // The turn rate of a car rolling without slip: 20 m/s at 5 degrees of steer on a 2.5 m
    // wheelbase asks for 0.7 rad/s, which the next line would cut to 0.425 in the example above.
    float wanted = s.forwardSpeed * std::tan(currentSteer_ * kDeg2Rad) / wheelbase;
    wanted = std::clamp(wanted, -maxYaw, maxYaw);
    // Sliding past the limit: turn the heading back towards the path (3 rad/s per radian of excess).
    const float limit = std::max(ESPSlipLimit, 0.0f);
    // A dead zone around zero: with a limit of 4, a slip of 10 gives 6, -10 gives -6 and 3 gives
    // 0.
    const float excess = bodySlip_ > limit    ? bodySlip_ - limit
                         : bodySlip_ < -limit ? bodySlip_ + limit
                                              : 0.0f;
    wanted -= 3.0f * excess * kDeg2Rad * (s.forwardSpeed >= 0 ? 1.0f : -1.0f);

    const Vec3 w = s.rb->angularVelocity();
    const float yawRate = glm::dot(w, s.up);
    // Only rotation about the car's up axis changes, so roll and pitch are left to the physics. At
    // strength 4 and a 0.02 s step, 8% of the gap closes per step; the clamp prevents
    // overshooting.
    s.rb->SetAngularVelocity(w + s.up * ((wanted - yawRate) * std::clamp(ESPStrength * s.dt, 0.0f, 1.0f)));
}

void PhysicsCar::SteeringHelper(const StepState& s) {
    // A touch of the velocity follows the heading while the car grips (not in a handbrake slide).
    if (steeringHelper <= 0 || handbrakeInput > 0.1f || s.groundedCount < 3 || std::abs(s.forwardSpeed) <= 2)
        return;
    const Vec3 planar = s.velocity - s.up * glm::dot(s.velocity, s.up);
    const float len = glm::length(planar);
    if (len <= 1e-3f) return;
    const Vec3 heading = s.forwardSpeed >= 0 ? s.forward : -s.forward;
    const float angle =
        std::atan2(glm::dot(glm::cross(planar / len, heading), s.up), glm::dot(planar / len, heading));
    // Beyond 1 radian, about 57 degrees, the car is properly sideways and is left to slide.
    if (std::abs(angle) >= 1.0f) return;
    const Quat turn = glm::angleAxis(angle * std::clamp(steeringHelper * s.dt * 10, 0.0f, 1.0f), s.up);
    // Turning the planar part keeps its length, so the helper changes direction without adding or
    // removing speed. The motion along the car's up axis is put back unchanged.
    s.rb->SetVelocity(turn * planar + s.up * glm::dot(s.velocity, s.up));
}

// Runs per frame and not per physics step, as it only moves the visible wheels to match their
// colliders.
void PhysicsCar::Update() {
    WheelCollider::PlaceModels({{FrontLeftWheelCollider.get(), FrontLeftWheelTransform.get()},
                                {FrontRightWheelCollider.get(), FrontRightWheelTransform.get()},
                                {RearLeftWheelCollider.get(), RearLeftWheelTransform.get()},
                                {RearRightWheelCollider.get(), RearRightWheelTransform.get()}});
}

void PhysicsCar::OnCollisionEnter(const Collision& collision) {
    if (!useDamage) return;
    Rigidbody* rb = rigid_.get();
    if (!rb || rb->mass <= 0) return;
    // Touching down on the road is not a crash.
    if (!collision.contacts.empty()) {
        Vec3 n(0);
        for (const ContactPoint& c : collision.contacts) n += c.normal;
        // Normals that cancel out give a zero vector, which fails the test below, so the hit
        // counts as a crash.
        n = glm::length(n) > 1e-6f ? glm::normalize(n) : Vec3(0);
        // 0.8 corresponds to a summed normal within about 37 degrees of world up.
        if (glm::dot(n, Vec3(0, 1, 0)) > 0.8f) return;
    }
    // Impulse over mass is the change in velocity: 15000 Ns on 1500 kg is 10 m/s.
    const float deltaV = glm::length(collision.impulse) / rb->mass;
    const float damage = DamageForImpact(deltaV);
    if (damage <= 0) return;
    // Added before DamageHealth runs, so its listeners see a total that includes this hit.
    damageTaken_ += damage;
    // Hard knocks bend the steering: a hit on one side pulls the car a little that way.
    if (!collision.contacts.empty()) {
        const float side = transform()->InverseTransformPoint(collision.contacts.front().point).x;
        // A tenth of a degree per point of damage: a full hit of 10 bends the steering by 1
        // degree, left for a contact at negative local x and right otherwise. Hits add up to at
        // most 3 degrees either way until Repair.
        misalignment_ = std::clamp(misalignment_ + (side < 0 ? -1.0f : 1.0f) * damage * 0.1f, -3.0f, 3.0f);
    }
    DamageHealth(damage);
}

// Binds the set-up and tuning members to names. Pedal and steering inputs, events and the running
// state are left out, so a new tunable has to be added here as well as in the class.
void PhysicsCar::Fields(FieldList<PhysicsCar>& f) {
    f("FrontLeftWheelCollider", &PhysicsCar::FrontLeftWheelCollider);
    f("FrontRightWheelCollider", &PhysicsCar::FrontRightWheelCollider);
    f("RearLeftWheelCollider", &PhysicsCar::RearLeftWheelCollider);
    f("RearRightWheelCollider", &PhysicsCar::RearRightWheelCollider);
    f("FrontLeftWheelTransform", &PhysicsCar::FrontLeftWheelTransform);
    f("FrontRightWheelTransform", &PhysicsCar::FrontRightWheelTransform);
    f("RearLeftWheelTransform", &PhysicsCar::RearLeftWheelTransform);
    f("RearRightWheelTransform", &PhysicsCar::RearRightWheelTransform);
    f("COM", &PhysicsCar::COM);
    f("centerOfMassOffset", &PhysicsCar::centerOfMassOffset);
    f("wheelTypeChoise", &PhysicsCar::wheelTypeChoise);
    f("canControl", &PhysicsCar::canControl);
    f("engineRunning", &PhysicsCar::engineRunning);
    f("useDamage", &PhysicsCar::useDamage);
    f("readDefaultInputs", &PhysicsCar::readDefaultInputs);
    f("engineTorqueCurve", &PhysicsCar::engineTorqueCurve);
    f("minEngineRPM", &PhysicsCar::minEngineRPM);
    f("maxEngineRPM", &PhysicsCar::maxEngineRPM);
    f("gearRatios", &PhysicsCar::gearRatios);
    f("reverseGearRatio", &PhysicsCar::reverseGearRatio);
    f("finalRatio", &PhysicsCar::finalRatio);
    f("drivetrainEfficiency", &PhysicsCar::drivetrainEfficiency);
    f("gearShiftUpRPM", &PhysicsCar::gearShiftUpRPM);
    f("gearShiftDownRPM", &PhysicsCar::gearShiftDownRPM);
    f("gearShiftingDelay", &PhysicsCar::gearShiftingDelay);
    f("maxspeed", &PhysicsCar::maxspeed);
    f("_maxSpeed", &PhysicsCar::_maxSpeed);
    f("maxReverseSpeed", &PhysicsCar::maxReverseSpeed);
    f("engineBrakeTorque", &PhysicsCar::engineBrakeTorque);
    f("aerodynamicDrag", &PhysicsCar::aerodynamicDrag);
    f("brakeTorque", &PhysicsCar::brakeTorque);
    f("handbrakeTorque", &PhysicsCar::handbrakeTorque);
    f("unattendedBrake", &PhysicsCar::unattendedBrake);
    f("ABS", &PhysicsCar::ABS);
    f("TCS", &PhysicsCar::TCS);
    f("ABSThreshold", &PhysicsCar::ABSThreshold);
    f("steerAngle", &PhysicsCar::steerAngle);
    f("highspeedsteerAngle", &PhysicsCar::highspeedsteerAngle);
    f("highspeedsteerAngleAtspeed", &PhysicsCar::highspeedsteerAngleAtspeed);
    f("steeringSpeed", &PhysicsCar::steeringSpeed);
    f("antiRollFrontHorizontal", &PhysicsCar::antiRollFrontHorizontal);
    f("antiRollRearHorizontal", &PhysicsCar::antiRollRearHorizontal);
    f("downForce", &PhysicsCar::downForce);
    f("steeringHelper", &PhysicsCar::steeringHelper);
    f("ESP", &PhysicsCar::ESP);
    f("ESPStrength", &PhysicsCar::ESPStrength);
    f("ESPGripShare", &PhysicsCar::ESPGripShare);
    f("ESPSlipLimit", &PhysicsCar::ESPSlipLimit);
    f("damageMinImpactSpeed", &PhysicsCar::damageMinImpactSpeed);
    f("damageFullImpactSpeed", &PhysicsCar::damageFullImpactSpeed);
    f("maxDamagePerHit", &PhysicsCar::maxDamagePerHit);
}

CD_COMPONENT(PhysicsCar);

void PhysicsCar::PutBackOnWheels() {
    Transform* t = transform();
    Vec3 heading = t->forward();
    heading.y = 0;
    // The nose points almost straight up or down, so its horizontal part is too short to give a
    // direction; the roof's is used instead.
    if (glm::length(heading) < 0.2f) heading = {t->up().x, 0, t->up().z};
    // Measured from +z towards +x, so a heading along +x gives 90 degrees.
    const float yaw = glm::length(heading) > 1e-4f ? std::atan2(heading.x, heading.z) * kRad2Deg : 0.0f;
    const Vec3 pos = t->position();
    // Only the yaw is kept; dropping pitch and roll is what sets the car upright.
    t->SetPositionAndRotation({pos.x, pos.y + 0.6f, pos.z}, QuatFromEuler({0, yaw, 0}));
    if (Rigidbody* rb = rigid()) {
        // Without this the car would carry its tumble on from the new pose.
        rb->SetVelocity(Vec3(0));
        rb->SetAngularVelocity(Vec3(0));
    }
}

}  // namespace platform
