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
float Clean(float v, float lo, float hi) {
    return std::isfinite(v) ? std::clamp(v, lo, hi) : 0.0f;
}
}  // namespace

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
    if (_maxSpeed == 0) _maxSpeed = maxspeed;
    if (gearRatios.empty()) {
        Log::Error("PhysicsCar {}: no gear ratios; using one direct gear", name());
        gearRatios = {1.0f};
    }
    if (engineTorqueCurve.empty()) {
        Log::Error("PhysicsCar {}: empty torque curve; using a flat 200 Nm", name());
        engineTorqueCurve = {{minEngineRPM, 200}, {maxEngineRPM, 200}};
    }
    std::sort(engineTorqueCurve.begin(), engineTorqueCurve.end(), [](Vec2 a, Vec2 b) { return a.x < b.x; });
}

void PhysicsCar::Start() {
    if (Rigidbody* rb = rigid_.get()) {
        if (COM) {
            rb->SetCenterOfMass(transform()->InverseTransformPoint(COM->position()));
        } else if (centerOfMassOffset != Vec3(0)) {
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
        wheels_[i].forward = w[i]->forwardFriction;
        wheels_[i].sideways = w[i]->sidewaysFriction;
        wheels_[i].captured = true;
    }
    ApplyHandling();
}

void PhysicsCar::OnEnable() {
    if (auto* m = PhysicsCarSceneManager::Instance()) {
        m->OnHandlingChanged.Add(this, &PhysicsCar::ApplyHandling);
        listening_ = true;
    }
}

void PhysicsCar::OnDisable() {
    if (listening_) {
        if (auto* m =
                Engine::Exists() ? Engine::Get().FindObjectOfType<PhysicsCarSceneManager>(true) : nullptr) {
            m->OnHandlingChanged.Remove(this, &PhysicsCar::ApplyHandling);
        }
        listening_ = false;
    }
    for (WheelCollider* w : AllWheelColliders()) {
        w->motorTorque = 0;
        w->brakeTorque = 0;
    }
}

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
        w[i]->forwardFriction = wheels_[i].forward;
        w[i]->sidewaysFriction = wheels_[i].sideways;
    }
}

void PhysicsCar::OverrideInputs(const PhysicsCarInputs& inputs) {
    overrideRecord_ = inputs;
    override_ = true;
}

void PhysicsCar::DisableOverrideInputs() {
    override_ = false;
}

void PhysicsCar::DamageHealth(float damage) {
    OnCollisionDamage.Invoke(damage);
}

void PhysicsCar::UpdateMaxSpeed() {
    OnMaxSpeedUpdate.Invoke();
}

void PhysicsCar::Repair() {
    damageTaken_ = 0;
    misalignment_ = 0;
    OnRepaired.Invoke();
}

float PhysicsCar::DamageForImpact(float deltaV) const {
    if (!std::isfinite(deltaV) || deltaV <= damageMinImpactSpeed) return 0;
    return std::min(maxDamagePerHit, (deltaV - damageMinImpactSpeed) * damageMultiplier);
}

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
    if (gear_ < 0) return -reverseGearRatio;
    const int i = std::clamp(gear_, 1, static_cast<int>(gearRatios.size())) - 1;
    return gearRatios[static_cast<std::size_t>(i)];
}

void PhysicsCar::Gearbox(float wheelRpm, float forwardSpeed) {
    const float dt = Time::fixedDeltaTime();
    // Automatic reverse: braking at a standstill selects reverse, throttle at a standstill first gear.
    if (gear_ > 0 && brakeInput > 0.1f && throttleInput < 0.05f && forwardSpeed < 0.5f) gear_ = -1;
    if (gear_ < 0 && throttleInput > 0.1f && forwardSpeed > -0.5f) gear_ = 1;

    const float target = std::abs(wheelRpm) * std::abs(GearRatio()) * finalRatio;
    engineRPM_ = std::clamp(target, minEngineRPM, maxEngineRPM * 1.05f);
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
            if (std::abs(wheelRpm) * lower * finalRatio < gearShiftUpRPM * 0.9f) {
                --gear_;
                shiftTimer_ = gearShiftingDelay * 0.5f;
            }
        }
    }
}

void PhysicsCar::AntiRoll(WheelCollider* left, WheelCollider* right, float stiffness) {
    Rigidbody* rb = rigid_.get();
    if (!left || !right || !rb || stiffness <= 0) return;
    const bool gl = left->isGrounded(), gr = right->isGrounded();
    const float dl = std::max(left->suspensionDistance, 1e-3f),
                dr = std::max(right->suspensionDistance, 1e-3f);
    const float travelL = gl ? left->suspensionExtension() / dl : 1;
    const float travelR = gr ? right->suspensionExtension() / dr : 1;
    const float force = (travelL - travelR) * stiffness;
    const Vec3 up = transform()->up();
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

void PhysicsCar::FixedUpdate() {
    Rigidbody* rb = rigid_.get();
    if (!rb) return;
    const float dt = Time::fixedDeltaTime();

    if (override_) {
        throttleInput = overrideRecord_.throttleInput;
        brakeInput = overrideRecord_.brakeInput;
        steerInput = overrideRecord_.steerInput;
        handbrakeInput = overrideRecord_.handbrakeInput;
        boostInput = overrideRecord_.boostInput;
        clutchInput = overrideRecord_.clutchInput;
    } else if (readDefaultInputs) {
        const float v = Input::GetAxis("Vertical");
        throttleInput = std::max(v, 0.0f);
        brakeInput = std::max(-v, 0.0f);
        steerInput = Input::GetAxis("Horizontal");
        handbrakeInput = Input::GetKey(KeyCode::Space) ? 1.0f : 0.0f;
    }
    if (!canControl) {
        // Nobody at the wheel: the car rolls on.
        throttleInput = brakeInput = steerInput = handbrakeInput = boostInput = 0;
    }
    throttleInput = Clean(throttleInput, 0, 1);
    brakeInput = Clean(brakeInput, 0, 1);
    steerInput = Clean(steerInput, -1, 1);
    handbrakeInput = Clean(handbrakeInput, 0, 1);

    const Vec3 fwdDir = transform()->forward();
    const Vec3 vel = rb->velocity();
    const float fwd = glm::dot(vel, fwdDir);
    speed_ = fwd * 3.6f;

    WheelCollider* fl = FrontLeftWheelCollider.get();
    WheelCollider* fr = FrontRightWheelCollider.get();
    WheelCollider* rl = RearLeftWheelCollider.get();
    WheelCollider* rr = RearRightWheelCollider.get();
    WheelCollider* all[4] = {fl, fr, rl, rr};
    bool driven[4] = {wheelTypeChoise != PhysicsCarDrive::RWD, wheelTypeChoise != PhysicsCarDrive::RWD,
                      wheelTypeChoise != PhysicsCarDrive::FWD, wheelTypeChoise != PhysicsCarDrive::FWD};
    int drivenCount = 0;
    float wheelRpm = 0;
    for (int i = 0; i < 4; ++i) {
        if (all[i] && driven[i]) {
            ++drivenCount;
            wheelRpm += all[i]->rpm();
        }
    }
    if (drivenCount > 0) wheelRpm /= static_cast<float>(drivenCount);

    Gearbox(wheelRpm, fwd);
    const bool reverse = gear_ < 0;
    const float drive = reverse ? brakeInput : throttleInput;
    const float brake = reverse ? throttleInput : brakeInput;

    // Engine torque at the wheels, faded out at the top speed.
    float wheelTorque = 0;
    if (engineRunning && shiftTimer_ <= 0 && drive > 0 && drivenCount > 0 && engineRPM_ < maxEngineRPM) {
        const float limit = reverse ? maxReverseSpeed : maxspeed;
        const float fade = limit > 0 ? std::clamp((limit - std::abs(speed_)) / 4.0f, 0.0f, 1.0f) : 0.0f;
        wheelTorque = TorqueAt(engineRPM_) * drive * GearRatio() * finalRatio * drivetrainEfficiency * fade;
    }

    // Steering: the reachable angle shrinks with speed, and the wheels turn at a limited rate.
    const float share = highspeedsteerAngleAtspeed > 0
                            ? std::clamp(std::abs(speed_) / highspeedsteerAngleAtspeed, 0.0f, 1.0f)
                            : 1;
    const float limit = steerAngle + (highspeedsteerAngle - steerAngle) * share;
    const float targetSteer = steerInput * limit;
    const float stepSteer = steeringSpeed * dt;
    currentSteer_ += std::clamp(targetSteer - currentSteer_, -stepSteer, stepSteer);

    const PhysicsGroundMaterials& ground = PhysicsGroundMaterials::Instance();
    const PhysicsCarSettings& settings = PhysicsCarSettings::Instance();
    // The scene-wide services are looked up once, not searched for every step.
    if (!settings.dontUseSkidmarks && !skidmarks_) skidmarks_ = PhysicsSkidmarks::Instance();
    PhysicsSkidmarks* skids = settings.dontUseSkidmarks ? nullptr : skidmarks_.get();
    if (!ground.terrainFrictions.empty() && !sceneManager_)
        sceneManager_ = PhysicsCarSceneManager::Instance();
    const PhysicsCarSceneManager* scene = ground.terrainFrictions.empty() ? nullptr : sceneManager_.get();

    // Drive torque per wheel: traction control caps each at what its tyre can put down and eases off
    // while it spins past the peak; both wheels of an axle then get the lower of the two, so a launch
    // at the limit pushes straight.
    float motors[4] = {0, 0, 0, 0};
    for (int i = 0; i < 4; ++i) {
        WheelCollider* w = all[i];
        if (!w || !driven[i]) continue;
        float motor = wheelTorque / static_cast<float>(drivenCount);
        WheelHit hit;
        if (TCS && motor != 0 && w->GetGroundHit(hit)) {
            const float r = std::max(w->radius, 1e-3f);
            const float grip = hit.force * w->forwardFriction.Peak() * r;
            motor = std::clamp(motor, -grip, grip);
            const float surface = w->rpm() * 6.2831853f / 60.0f * r;
            const float slipRatio = (surface - fwd) / std::max(std::abs(fwd), 1.0f);
            const float over = std::abs(slipRatio) - std::max(w->forwardFriction.extremumSlip, 0.02f);
            if (over > 0 && slipRatio * motor > 0) {
                motor *= std::clamp(1 - over / std::max(w->forwardFriction.extremumSlip, 0.02f), 0.0f, 1.0f);
            }
        }
        motors[i] = motor;
    }
    if (TCS) {
        for (int axle = 0; axle < 4; axle += 2) {
            if (!all[axle] || !all[axle + 1] || !driven[axle]) continue;
            const float m =
                std::abs(motors[axle]) < std::abs(motors[axle + 1]) ? motors[axle] : motors[axle + 1];
            motors[axle] = motors[axle + 1] = m;
        }
    }

    // Brakes: anti-lock keeps each wheel short of its tyre's grip, where it still turns and brakes best;
    // an axle brakes evenly so the car stops straight.
    float brakes[4] = {0, 0, 0, 0};
    for (int i = 0; i < 4; ++i) {
        WheelCollider* w = all[i];
        if (!w) continue;
        brakes[i] = brake * brakeTorque;
        WheelHit hit;
        if (ABS && brakes[i] > 0 && w->GetGroundHit(hit)) {
            brakes[i] = std::min(
                brakes[i], hit.force * w->forwardFriction.Peak() * std::max(w->radius, 1e-3f) * ABSThreshold);
        }
    }
    if (ABS) {
        for (int axle = 0; axle < 4; axle += 2) {
            if (!all[axle] || !all[axle + 1]) continue;
            brakes[axle] = brakes[axle + 1] = std::min(brakes[axle], brakes[axle + 1]);
        }
    }

    for (int i = 0; i < 4; ++i) {
        WheelCollider* w = all[i];
        if (!w) continue;
        WheelHit hit;
        const bool grounded = w->GetGroundHit(hit);
        w->motorTorque = motors[i];

        float b = brakes[i];
        if (i >= 2) b = std::max(b, handbrakeInput * handbrakeTorque);
        w->brakeTorque = b;
        w->steerAngle = i < 2 ? currentSteer_ + misalignment_ : 0;

        // Ground material: grip of the surface, slip for skid marks.
        int groundIndex = 0;
        const PhysicsGroundMaterials::GroundMaterialFrictions* row = nullptr;
        if (!ground.frictions.empty()) {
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
        st.totalSlip += (slip - st.totalSlip) * std::clamp(dt * 10, 0.0f, 1.0f);
        const float threshold = row ? row->slip : 0.25f;
        if (skids && grounded && st.totalSlip > threshold && glm::length(vel) > 1) {
            st.lastSkidmark =
                skids->AddSkidMark(hit.point + vel * dt, hit.normal, std::min(st.totalSlip, 1.0f), 0.25f,
                                   st.lastSkidmark, groundIndex);
        } else {
            st.lastSkidmark = -1;
        }
    }

    AntiRoll(fl, fr, antiRollFrontHorizontal);
    AntiRoll(rl, rr, antiRollRearHorizontal);
    int groundedCount = 0;
    for (WheelCollider* w : all) groundedCount += (w && w->isGrounded()) ? 1 : 0;
    if (groundedCount > 0 && downForce > 0) rb->AddForce(-transform()->up() * downForce * fwd * fwd);

    // Stability control: pull the yaw rate towards what the steered front wheels ask for.
    if (ESP && groundedCount >= 3 && std::abs(fwd) > 3 && fl && rl) {
        const float wheelbase =
            std::max(glm::length(fl->transform()->position() - rl->transform()->position()), 0.5f);
        const Vec3 up = transform()->up();
        const float wanted = fwd * std::tan(currentSteer_ * kDeg2Rad) / wheelbase;
        const Vec3 w = rb->angularVelocity();
        const float yawRate = glm::dot(w, up);
        rb->SetAngularVelocity(w + up * ((wanted - yawRate) * std::clamp(ESPStrength * dt, 0.0f, 1.0f)));
    }

    // Steering helper: a touch of the velocity follows the heading while the car grips.
    if (steeringHelper > 0 && groundedCount >= 3 && std::abs(fwd) > 2) {
        const Vec3 up = transform()->up();
        const Vec3 planar = vel - up * glm::dot(vel, up);
        const float len = glm::length(planar);
        if (len > 1e-3f) {
            const Vec3 heading = fwd >= 0 ? fwdDir : -fwdDir;
            const float angle =
                std::atan2(glm::dot(glm::cross(planar / len, heading), up), glm::dot(planar / len, heading));
            if (std::abs(angle) < 1.0f) {
                const Quat turn =
                    glm::angleAxis(angle * std::clamp(steeringHelper * dt * 10, 0.0f, 1.0f), up);
                rb->SetVelocity(turn * planar + up * glm::dot(vel, up));
            }
        }
    }
}

void PhysicsCar::Update() {
    const std::pair<WheelCollider*, Transform*> pairs[] = {
        {FrontLeftWheelCollider.get(), FrontLeftWheelTransform.get()},
        {FrontRightWheelCollider.get(), FrontRightWheelTransform.get()},
        {RearLeftWheelCollider.get(), RearLeftWheelTransform.get()},
        {RearRightWheelCollider.get(), RearRightWheelTransform.get()}};
    for (const auto& [w, model] : pairs) {
        if (!w || !model) continue;
        Vec3 p;
        Quat q;
        w->GetWorldPose(p, q);
        model->SetPositionAndRotation(p, q);
    }
}

void PhysicsCar::OnCollisionEnter(const Collision& collision) {
    if (!useDamage) return;
    Rigidbody* rb = rigid_.get();
    if (!rb || rb->mass <= 0) return;
    // Touching down on the road is not a crash.
    if (!collision.contacts.empty()) {
        Vec3 n(0);
        for (const ContactPoint& c : collision.contacts) n += c.normal;
        n = glm::length(n) > 1e-6f ? glm::normalize(n) : Vec3(0);
        if (glm::dot(n, Vec3(0, 1, 0)) > 0.8f) return;
    }
    const float deltaV = glm::length(collision.impulse) / rb->mass;
    const float damage = DamageForImpact(deltaV);
    if (damage <= 0) return;
    damageTaken_ += damage;
    // Hard knocks bend the steering: a hit on one side pulls the car a little that way.
    if (!collision.contacts.empty()) {
        const float side = transform()->InverseTransformPoint(collision.contacts.front().point).x;
        misalignment_ = std::clamp(misalignment_ + (side < 0 ? -1.0f : 1.0f) * damage * 0.1f, -3.0f, 3.0f);
    }
    DamageHealth(damage);
}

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
    f("brakeTorque", &PhysicsCar::brakeTorque);
    f("handbrakeTorque", &PhysicsCar::handbrakeTorque);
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
    f("damageMinImpactSpeed", &PhysicsCar::damageMinImpactSpeed);
    f("damageMultiplier", &PhysicsCar::damageMultiplier);
    f("maxDamagePerHit", &PhysicsCar::maxDamagePerHit);
}

CD_COMPONENT(PhysicsCar);

}  // namespace platform
