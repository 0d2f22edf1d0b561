#pragma once
// A third-person capsule character on a rigid body: walks, runs and sprints on a movement direction
// (the player's relative to the camera, an AI's in the world), turns towards where it moves, jumps,
// knows when it stands on ground, takes fall damage and dies once.
//
// Extension points for the game (override in a subclass registered as a component):
//   OnStaminaDrained()     sprint stamina ran out (also the event OnStaminaDrain)
//   ShouldApplyFallDamage() return false to skip the damage of a fall (the shake and roll still happen)
//   PlayDeathSound()       the kill routine's sound, played on the character's own source
//   OnNonPlayerDeath()     the end of the death routine for everyone but the object tagged "Player"
// and, for what every character's death does in the game (crime, cash), nonPlayerDeathExtension.
#include <memory>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Sequence.h"
#include "platform/physics/LayerMask.h"

namespace platform {

class Rigidbody;
class CapsuleCollider;
class Animator;
class KitHealth;
class KitRagdoll;
class KitCameraShaker;
template <class T>
class FieldList;

class KitCharacter : public Component {
public:
    enum class Gait { Walk, Run, Sprint };

    // ----- designer values -----
    float WalkSpeed = 1.6f;
    float RunSpeed = 4.0f;
    float SprintSpeed = 6.5f;
    float JumpSpeed = 5.0f;    // upward speed given by a jump
    float RotationSpeed = 10;  // how fast the body turns towards its movement (1/s)
    float AirControl = 0.3f;   // share of steering kept in the air
    float GroundCheckDistance = 0.2f;
    LayerMask GroundLayers = ~0;
    // Reads KitInput (the player); otherwise an AI drives it through Move().
    bool UseInput = false;
    // Movement is relative to this transform's heading (the camera); empty: world axes.
    Ref<Transform> MovementReference;

    float MaxStamina = 5;       // seconds of sprinting
    float StaminaRecovery = 1;  // seconds of sprint regained per second
    float Stamina = 5;

    bool EnableFallDamage = true;
    float DamageHeight = 4;             // falls higher than this hurt
    float DeathHeight = 15;             // falls higher than this kill
    float FallDamage = 10;              // damage per metre fallen beyond DamageHeight
    Ref<KitCameraShaker> cameraShaker;  // shaken on hard landings (the player's camera)
    float FallShakeAmount = 0.4f;

    // Struck by a vehicle (a body of at least VehicleMinMass kilograms) faster than VehicleHitSpeed
    // (m/s): VehicleHitDamage for every m/s beyond it. How people are run over.
    float VehicleHitSpeed = 4;
    float VehicleHitDamage = 15;
    float VehicleMinMass = 150;

    Ref<AudioSource> DeathSoundSource;
    std::shared_ptr<AudioClip> DeathSound;

    // ----- state -----
    float VelocityMultiplier = 1;
    bool IsGrounded = false;
    bool IsJumping = false;
    bool IsRunning = false;
    bool IsSprinting = false;
    bool IsAiming = false;
    bool IsDead = false;
    // Locomotion on (off while an action or a vehicle holds the character, or for a set time).
    bool CanMove = true;
    // The cheat lock on the player's movement input.
    bool BlockMovementInput = false;

    // Raised by the death routine.
    Event<> OnDeath;
    Event<> OnPlayerDead;
    static inline Event<> OnNpcDead;  // raised by the game's extension of the routine
    // The game's extension of the death routine, run for every character but the player before
    // OnNonPlayerDeath. A plain function pointer, so that the game can set it while statics start up.
    using DeathRoutineExtension = void (*)(KitCharacter& dead);
    static inline DeathRoutineExtension nonPlayerDeathExtension = nullptr;
    Event<> OnStaminaDrain;
    // Hard landing: the height fallen.
    Event<float> OnHardLanding;

    // ----- control -----
    // World direction (flattened, at most unit length) and gait, for AI brains.
    void Move(const Vec3& worldDirection, Gait gait = Gait::Walk);
    void Stop() { Move(Vec3(0)); }
    // Turns the body to face a world point (aiming while standing).
    void FaceTowards(const Vec3& worldPoint);
    bool Jump();
    // Locomotion off; a duration above 0 turns it back on after that many seconds.
    void DisableLocomotion(float duration = 0);
    // Locomotion back on after the delay (0: now).
    void enableMove(float delay = 0);
    // true blocks the vertical and horizontal movement input, false unblocks it; both clear aiming.
    void HandlePlayerMovementCheatCode(bool block);

    // The death routine, once per life.
    void KillCharacter();

    Vec3 moveDirection() const { return moveDirection_; }
    float currentSpeed() const;
    Rigidbody* body() const { return rb_.get(); }
    Animator* animator() const { return animator_.get(); }
    KitHealth* health() const { return health_.get(); }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Update() override;
    void FixedUpdate() override;
    void OnCollisionEnter(const Collision& collision) override;

    static void Fields(FieldList<KitCharacter>& f);

protected:
    virtual void OnStaminaDrained() { OnStaminaDrain.Invoke(); }
    virtual bool ShouldApplyFallDamage() const { return EnableFallDamage; }
    virtual void PlayDeathSound();
    virtual void OnNonPlayerDeath() {}
    virtual void Landed(float fallHeight);

private:
    void ReadPlayerInput();
    void CheckGround();
    void OnHealthDeath() { KillCharacter(); }
    Sequence EnableMoveAfter(float delay, std::uint64_t ticket);

    Ref<Rigidbody> rb_;
    Ref<CapsuleCollider> capsule_;
    Ref<Animator> animator_;
    Ref<KitHealth> health_;
    Ref<KitRagdoll> ragdoll_;
    Vec3 moveDirection_{0};
    Gait gait_ = Gait::Walk;
    bool jumpRequested_ = false;
    bool sprintWanted_ = false;
    bool wasGrounded_ = true;
    float fallStartY_ = 0;
    float jumpGrace_ = 0;  // seconds during which a fresh jump ignores the ground below
    std::uint64_t moveTicket_ = 0;
};

}  // namespace platform
