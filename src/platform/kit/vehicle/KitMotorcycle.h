#pragma once
// The character kit's motorcycle controller: a KitVehicle on two wheel colliders that it drives, brakes
// and steers itself. While ridden it balances the bike, leaning it into turns as far as the turn's
// lateral acceleration asks (up to MaxLeanAngle); riderless and (nearly) still it stands upright with
// its brake on, as on a stand, until it is knocked over past StandMaxLean.
//
// Game hooks (virtual, each also raising the event of the same name): OnBikeCollision while ridden,
// OnBikeDamaged when its KitHealth takes damage, OnBikeDeath when that health reaches zero.
#include "platform/core/Event.h"
#include "platform/kit/vehicle/KitVehicle.h"

namespace platform {

class WheelCollider;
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
    void HoldRoll(Rigidbody& body, float leanDegrees);
    void HealthDamaged(float amount) { OnBikeDamaged(amount); }
    void HealthDied() { OnBikeDeath(); }
    float steer_ = 0;
    float wantedLean_ = 0;
    bool listening_ = false;
};

}  // namespace platform
