#pragma once
// The car-physics kit's car: four wheel colliders driven by an engine with a torque curve through an
// automatic gearbox, with brakes (anti-lock), handbrake, engine braking, speed-sensitive steering,
// traction control, a stability aid bounded by the tyres' grip, anti-roll bars, aerodynamic drag and
// collision damage. Input comes from the public input fields, or, while a controller overrides them,
// from its PhysicsCarInputs record.
//
// Game hooks: DamageHealth(damage) receives every collision's damage (capped at 10 per hit) and
// UpdateMaxSpeed() is where the game derives `maxspeed` from the car's health; both are virtual and
// also raise events, so a game component can listen without subclassing.
#include <vector>

#include "platform/carkit/PhysicsCarInputs.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/data/Fields.h"
#include "platform/physics/WheelFrictionCurve.h"

namespace platform {

class Rigidbody;
class WheelCollider;
class SkidMarks;
class PhysicsCarSceneManager;

enum class PhysicsCarDrive { FWD, RWD, AWD };

template <>
struct EnumInfo<PhysicsCarDrive> {
    static constexpr const char* name = "PhysicsCarDrive";
    static constexpr std::pair<PhysicsCarDrive, const char*> entries[] = {
        {PhysicsCarDrive::FWD, "FWD"}, {PhysicsCarDrive::RWD, "RWD"}, {PhysicsCarDrive::AWD, "AWD"}};
};

class PhysicsCar : public Component {
public:
    // ----- set-up -----
    Ref<WheelCollider> FrontLeftWheelCollider, FrontRightWheelCollider, RearLeftWheelCollider,
        RearRightWheelCollider;
    Ref<Transform> FrontLeftWheelTransform, FrontRightWheelTransform, RearLeftWheelTransform,
        RearRightWheelTransform;
    Ref<Transform> COM;  // centre of mass; none: the body's own, moved by centerOfMassOffset
    Vec3 centerOfMassOffset{0, -0.25f, 0};
    PhysicsCarDrive wheelTypeChoise = PhysicsCarDrive::RWD;

    // ----- control state -----
    bool canControl = true;
    bool engineRunning = true;
    bool useDamage = true;
    bool readDefaultInputs = false;  // keyboard axes when nothing overrides the inputs

    // ----- engine and gearbox -----
    std::vector<Vec2> engineTorqueCurve{{800, 200},  {2000, 280}, {3500, 330},
                                        {5000, 335}, {6200, 300}, {7000, 240}};
    float minEngineRPM = 800;
    float maxEngineRPM = 7000;
    std::vector<float> gearRatios{3.3f, 2.1f, 1.5f, 1.15f, 0.92f, 0.76f};
    float reverseGearRatio = 3.2f;
    float finalRatio = 3.6f;
    float drivetrainEfficiency = 0.85f;
    float gearShiftUpRPM = 6300;
    float gearShiftDownRPM = 3000;
    float gearShiftingDelay = 0.2f;
    float maxspeed = 200;          // km/h, a cap on the speed (the health rules lower it)
    float _maxSpeed = 0;           // km/h, the full cap (taken from maxspeed at wake-up)
    float maxReverseSpeed = 30;    // km/h
    float engineBrakeTorque = 40;  // newton metres of engine friction at maxEngineRPM, off the throttle
    float aerodynamicDrag = 0.4f;  // newtons per (m/s)^2: half the air density x drag coefficient x area

    // ----- brakes and steering -----
    float brakeTorque = 2800;      // per wheel at full brake
    float handbrakeTorque = 5000;  // rear wheels
    float unattendedBrake = 0.3f;  // share of brakeTorque held while nobody is at the wheel
    bool ABS = true;
    bool TCS = true;
    float ABSThreshold = 0.9f;               // share of the tyre's grip the brakes may ask for
    float steerAngle = 36;                   // degrees at a standstill
    float highspeedsteerAngle = 9;           // degrees at highspeedsteerAngleAtspeed and above
    float highspeedsteerAngleAtspeed = 120;  // km/h
    float steeringSpeed = 180;               // degrees per second the front wheels turn
    float antiRollFrontHorizontal = 9000;    // newtons per unit of travel difference
    float antiRollRearHorizontal = 7000;
    float downForce = 1.2f;       // newtons per (m/s)^2
    float steeringHelper = 0.1f;  // 0..1: how much the velocity follows the heading
    // Stability aid: the yaw rate follows what the steered front wheels ask for, but never past what the
    // tyres can hold at this speed (ESPGripShare of their grip), and a car sliding past ESPSlipLimit
    // degrees of body slip is turned back towards its path. Off while the handbrake is pulled.
    bool ESP = true;
    float ESPStrength = 4;       // per second
    float ESPGripShare = 0.85f;  // 0..1
    float ESPSlipLimit = 4;      // degrees

    // ----- damage -----
    // Damage grows with the square of the velocity change above damageMinImpactSpeed and reaches
    // maxDamagePerHit at damageFullImpactSpeed: bumps cost little, only a hard crash costs the most.
    float damageMinImpactSpeed = 3;    // m/s
    float damageFullImpactSpeed = 30;  // m/s
    float maxDamagePerHit = 10;

    // ----- input (this step) -----
    float throttleInput = 0, brakeInput = 0, steerInput = 0, handbrakeInput = 0, boostInput = 0,
          clutchInput = 0;

    Event<float> OnCollisionDamage;  // raised by DamageHealth with the hit's damage
    Event<> OnMaxSpeedUpdate;        // raised by UpdateMaxSpeed
    Event<> OnRepaired;

    // ----- operations -----
    void StartEngine() { engineRunning = true; }
    void KillEngine() { engineRunning = false; }
    // Inputs from a controller for this and later steps, until DisableOverrideInputs.
    void OverrideInputs(const PhysicsCarInputs& inputs);
    void DisableOverrideInputs();
    bool overrideInputs() const { return override_; }
    // The record a controller handed over last.
    const PhysicsCarInputs& overriddenInputs() const { return overrideRecord_; }
    // Game hook: damage of one collision (already capped). Raises OnCollisionDamage.
    virtual void DamageHealth(float damage);
    // Game hook: recompute `maxspeed` (from health in the game). Raises OnMaxSpeedUpdate.
    virtual void UpdateMaxSpeed();
    // The kit's own repair: wheel alignment and the damage it tracks.
    void Repair();
    // Damage per hit for a velocity change of deltaV m/s.
    float DamageForImpact(float deltaV) const;

    // ----- read-outs -----
    float speed() const { return speed_; }  // km/h along the heading, negative in reverse
    float engineRPM() const { return engineRPM_; }
    int currentGear() const { return gear_; }  // 1..n, -1 reverse
    bool changingGear() const { return shiftTimer_ > 0; }
    float damageTaken() const { return damageTaken_; }
    float steerMisalignment() const { return misalignment_; }
    float steerAngleNow() const { return currentSteer_; }  // degrees at the front wheels
    // Body slip in degrees: the heading's angle from the direction of travel, positive when the heading
    // points to the right of it (the rear stepping out of a right-hand turn).
    float bodySlip() const { return bodySlip_; }
    Rigidbody* rigid() const { return rigid_.get(); }
    // Puts an overturned car back on its wheels where it lies, 0.6 m up and still, facing the way it
    // pointed (or the way its roof did, nose down).
    void PutBackOnWheels();
    std::vector<WheelCollider*> AllWheelColliders() const;

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;
    void Update() override;
    void OnCollisionEnter(const Collision& collision) override;
    static void Fields(FieldList<PhysicsCar>& f);

private:
    // What one physics step works from, gathered once.
    struct StepState {
        Rigidbody* rb = nullptr;
        WheelCollider* wheels[4] = {};  // FL, FR, RL, RR
        bool driven[4] = {};
        int drivenCount = 0;
        int groundedCount = 0;
        Vec3 forward{0, 0, 1}, up{0, 1, 0}, velocity{0};
        float forwardSpeed = 0;  // m/s along the heading
        float dt = 0.02f;
        bool reverse = false;
        float drive = 0, brake = 0;  // pedal shares in the direction of travel of the selected gear
    };
    float TorqueAt(float rpm) const;
    float GearRatio() const;
    void ApplyHandling();
    void ReadInputs();
    StepState BeginStep(Rigidbody* rb) const;
    void Gearbox(float wheelRpm, float forwardSpeed);
    void Steering(const StepState& s);
    void Drive(const StepState& s, float motors[4]) const;
    void Brakes(const StepState& s, float brakes[4]) const;
    void ApplyToWheels(const StepState& s, const float motors[4], const float brakes[4]);
    void BodyForces(const StepState& s);
    void AntiRoll(WheelCollider* left, WheelCollider* right, float stiffness);
    void Stability(const StepState& s);
    void SteeringHelper(const StepState& s);
    Ref<Rigidbody> rigid_;
    Ref<SkidMarks> skidmarks_;
    Ref<PhysicsCarSceneManager> sceneManager_;
    PhysicsCarInputs overrideRecord_;
    bool override_ = false;
    float speed_ = 0;
    float engineRPM_ = 0;
    int gear_ = 1;
    float shiftTimer_ = 0;
    float currentSteer_ = 0;
    float damageTaken_ = 0;
    float misalignment_ = 0;
    float bodySlip_ = 0;
    bool listening_ = false;
    struct WheelState {
        WheelFrictionCurve forward, sideways;  // curves before ground materials
        int lastSkidmark = -1;
        float totalSlip = 0;
        bool captured = false;
    };
    WheelState wheels_[4];
};

}  // namespace platform
