#pragma once
// The character kit's motorcycle controller: a KitVehicle on two wheel colliders that it drives, brakes
// and steers itself. While ridden it balances the bike, leaning it into turns as far as the turn's
// lateral acceleration asks (up to MaxLeanAngle), and levels it in the air; held, the wheelie control
// lifts the front wheel and balances the bike on its rear. The air and the engine slow it off the
// throttle, and its brakes stop short of locking (the handbrake, the rear brake, does lock). A hit harder
// than FallImpactForce drops it: it is no longer balanced and falls over, until somebody gets on again.
// Riderless and (nearly) still it goes on its stand: held upright with its brake on, however people walk
// into it, until it is ridden, hit harder than StandFallImpactForce (a vehicle driven into it) or knocked
// over past StandMaxLean.
//
// Game hooks (virtual, each also raising the event of the same name): OnBikeCollision while ridden,
// OnBikeDamaged when its KitHealth takes damage, OnBikeDeath when that health reaches zero.
#include "platform/core/Event.h"
#include "platform/kit/vehicle/KitVehicle.h"

namespace platform {

class WheelCollider;
class KitCamera;
class KitHealth;
class Rigidbody;
struct Collision;

class KitMotorcycle : public KitVehicle {
public:
    Ref<WheelCollider> FrontWheel, RearWheel;
    Ref<Transform> FrontWheelMesh, RearWheelMesh;
    Ref<Transform> HandleBar;  // turned with the steering
    Ref<KitHealth> health;     // found on the bike when not set
    bool UseDefaultInputs = false;
    float BrakeForce = 900;              // newton metres per wheel at full brake
    float MaxLeanAngle = 40;             // degrees
    float BalanceStrength = 12;          // per second: how fast the roll follows the wanted lean
    float HighSpeedSteerFactor = 0.25f;  // share of MaxSteerAngle left at MaxVelocity
    float SteerSpeed = 120;              // degrees per second at the handlebar
    float StandMaxLean = 45;             // degrees: knocked further over, a parked bike stays down
    float StandMaxSpeed = 1.5f;          // m/s: a riderless bike rolling faster is left to itself
    float StandFallImpactForce = 30000;  // newtons: a person running into a parked bike stays well under
    float AerodynamicDrag = 0.25f;       // newtons per (m/s)^2
    float EngineBrakeTorque = 25;        // newton metres at the rear wheel off the throttle
    float ABSThreshold = 0.9f;           // share of a tyre's grip the brake may ask for
    float WheelieAngle = 22;             // degrees nose-up
    float WheelieMinSpeed = 2;           // m/s
    float WheelieMaxSpeed = 25;          // m/s
    float WheelieStrength = 3;           // per second: how fast the pitch follows the wheelie's
    float FallImpactForce = 120000;      // newtons (the hit's impulse per physics step)
    float SteerFollow = 8;               // per second: how fast the heading follows the bars
    float AirLevelSpeed = 60;            // degrees per second: how fast the rider levels the bike in the air

    // The wheelie control of this step, 0..1 (the run button for the player).
    float wheelieInput = 0;

    Event<const Collision&> OnBikeCollisionEvent;
    Event<float> OnBikeDamagedEvent;
    Event<> OnBikeDeathEvent;

    virtual void OnBikeCollision(const Collision& collision);
    virtual void OnBikeDamaged(float amount);
    virtual void OnBikeDeath();

    // Someone (the player, or an AI with the engine on) is in the saddle.
    bool IsRidden() const { return isPlayerDriving || IsOn; }
    // Signed roll in degrees: positive leaning right.
    float LeanAngle() const;
    float wantedLean() const { return wantedLean_; }
    // Nose-up pitch in degrees.
    float PitchAngle() const;
    bool inWheelie() const { return wheelie_; }
    // Dropped by a hard hit: no longer balanced until ridden anew.
    bool fallen() const { return fallen_; }
    void Fall();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void FixedUpdate() override;
    void Update() override;
    void OnDisable() override;
    void OnCollisionEnter(const Collision& collision) override;
    static void Fields(FieldList<KitMotorcycle>& f);

private:
    void ReadDefaultInputs();
    void CameraFollows(bool on);
    void HoldRoll(Rigidbody& body, float leanDegrees);
    void Brakes(bool ridden, float forwardSpeed);
    void FollowSteering(Rigidbody& body, float forwardSpeed, float dt);
    bool BothWheelsDown() const;
    bool Airborne() const;  // neither tyre touches the ground
    // Yaw rate the bars ask for: v tan(steer) / wheelbase.
    float BarsTurnRate(float forwardSpeed) const;
    // Turn rate of the heading (positive turning right).
    static float HeadingRate(const Rigidbody& body);
    // Yaw rate of the turn on the ground: as much of the bars' as the heading shows.
    float TurnRate(const Rigidbody& body, float forwardSpeed) const;
    void Wheelie(Rigidbody& body, float forwardSpeed);
    void LevelPitch(Rigidbody& body);
    void HealthDamaged(float amount) { OnBikeDamaged(amount); }
    void HealthDied() { OnBikeDeath(); }
    float steer_ = 0;
    float wantedLean_ = 0;
    bool listening_ = false;
    bool wheelie_ = false;
    bool fallen_ = false;
    bool onStand_ = false;
    bool wasRidden_ = false;
    bool cameraFollows_ = false;
    Ref<KitCamera> camera_;  // the player's view, while it follows the bike
};

}  // namespace platform
