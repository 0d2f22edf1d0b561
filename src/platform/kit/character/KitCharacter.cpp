/*
 * Moves a character through its rigidbody, driven by player input or by calls to Move. Update
 * reads input and keeps the stamina, leaving direction, gait and jump request in members;
 * FixedUpdate first settles whether the character is grounded and then turns those members into
 * velocity and rotation. Long falls and hits by heavy bodies become damage on the health
 * component, whose death event this class listens to. Once IsDead is set, input, movement and
 * further damage from here stop.
 */
#include "platform/kit/character/KitCharacter.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/kit/character/Animator.h"
#include "platform/kit/character/KitCameraShaker.h"
#include "platform/kit/character/KitCapsule.h"
#include "platform/kit/character/KitHealth.h"
#include "platform/kit/character/KitInput.h"
#include "platform/kit/character/KitRagdoll.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"

namespace platform {

void KitCharacter::Fields(FieldList<KitCharacter>& f) {
    f("WalkSpeed", &KitCharacter::WalkSpeed);
    f("RunSpeed", &KitCharacter::RunSpeed);
    f("SprintSpeed", &KitCharacter::SprintSpeed);
    f("JumpSpeed", &KitCharacter::JumpSpeed);
    f("RotationSpeed", &KitCharacter::RotationSpeed);
    f("AirControl", &KitCharacter::AirControl);
    f("GroundCheckDistance", &KitCharacter::GroundCheckDistance);
    f("GroundLayers", &KitCharacter::GroundLayers);
    f("UseInput", &KitCharacter::UseInput);
    f("MovementReference", &KitCharacter::MovementReference);
    f("MaxStamina", &KitCharacter::MaxStamina);
    f("StaminaRecovery", &KitCharacter::StaminaRecovery);
    f("Stamina", &KitCharacter::Stamina);
    f("EnableFallDamage", &KitCharacter::EnableFallDamage);
    f("DamageHeight", &KitCharacter::DamageHeight);
    f("DeathHeight", &KitCharacter::DeathHeight);
    f("FallDamage", &KitCharacter::FallDamage);
    f("cameraShaker", &KitCharacter::cameraShaker);
    f("FallShakeAmount", &KitCharacter::FallShakeAmount);
    f("VehicleHitSpeed", &KitCharacter::VehicleHitSpeed);
    f("VehicleHitDamage", &KitCharacter::VehicleHitDamage);
    f("VehicleMinMass", &KitCharacter::VehicleMinMass);
    f("DeathSoundSource", &KitCharacter::DeathSoundSource);
    f("DeathSound", &KitCharacter::DeathSound);
    f("VelocityMultiplier", &KitCharacter::VelocityMultiplier);
}
CD_COMPONENT(KitCharacter);

void KitCharacter::Awake() {
    rb_ = GetComponent<Rigidbody>();
    if (!rb_) {
        rb_ = gameObject()->AddComponent<Rigidbody>();
        rb_->mass = 70;
    }
    // The body never tips over while it walks; the ragdoll lifts this.
    rb_->constraints = RigidbodyConstraints::FreezeRotation;
    // Goes before the collider lookup, since KitCapsule's Awake is what adds a missing
    // CapsuleCollider.
    if (!GetComponent<KitCapsule>()) gameObject()->AddComponent<KitCapsule>();
    capsule_ = GetComponent<CapsuleCollider>();
    animator_ = gameObject()->GetComponentInChildren<Animator>(true);
    health_ = GetComponent<KitHealth>();
    ragdoll_ = GetComponent<KitRagdoll>();
    if (health_) health_->OnDeath.Add(this, &KitCharacter::OnHealthDeath);
    Stamina = std::clamp(Stamina, 0.0f, MaxStamina);
    // Falls are measured from here until CheckGround has seen the character in the air.
    fallStartY_ = transform()->position().y;
}

void KitCharacter::Start() {
    if (!cameraShaker && CompareTag("Player"))
        cameraShaker = Engine::Get().FindObjectOfType<KitCameraShaker>();
}

void KitCharacter::OnDestroy() {
    // The health component may outlive this one, and its event would then call into a destroyed
    // object.
    if (health_) health_->OnDeath.Remove(this, &KitCharacter::OnHealthDeath);
}

// Stores a request that stays in force until the next Move, or the next input read when UseInput
// is on. Lengths up to 1 scale the gait's speed, so (0.5, 0, 0) at a walk moves at half WalkSpeed,
// and longer ones are cut to 1. A NaN or infinite direction is replaced by a stop, as it would
// otherwise end up in the body's velocity.
void KitCharacter::Move(const Vec3& worldDirection, Gait gait) {
    Vec3 d = Flat(worldDirection);
    const float len = glm::length(d);
    if (!std::isfinite(len)) {
        Log::Warning("{}: move direction is not finite; stopping", name());
        d = Vec3(0);
    } else if (len > 1) {
        d /= len;
    }
    moveDirection_ = d;
    gait_ = gait;
}

void KitCharacter::FaceTowards(const Vec3& worldPoint) {
    const Vec3 d = Flat(worldPoint - transform()->position());
    // A point straight above or below gives no heading, so the present one is kept.
    if (glm::dot(d, d) < 1e-6f) return;
    const Quat q = glm::angleAxis(std::atan2(d.x, d.z), Vec3(0, 1, 0));
    if (rb_) rb_->MoveRotation(q);
    transform()->SetRotation(q);
}

// Only records the request. FixedUpdate checks the ground again before acting on it, so true means
// accepted, not airborne.
bool KitCharacter::Jump() {
    if (!IsGrounded || !CanMove || IsDead) return false;
    jumpRequested_ = true;
    return true;
}

// A duration of 0 or less sets no timed end. The ticket is taken even then, to cancel an earlier
// timed enable: a disable for 2 s, followed one second later by one for 5 s, ends at 6 s and not
// at 2.
void KitCharacter::DisableLocomotion(float duration) {
    CanMove = false;
    const std::uint64_t ticket = ++moveTicket_;
    if (duration > 0) StartSequence(EnableMoveAfter(duration, ticket));
}

void KitCharacter::enableMove(float delay) {
    const std::uint64_t ticket = ++moveTicket_;
    if (delay <= 0) {
        if (!IsDead) CanMove = true;
        return;
    }
    StartSequence(EnableMoveAfter(delay, ticket));
}

// A later disable or enable takes a new ticket, so an older pending enable does nothing.
Sequence KitCharacter::EnableMoveAfter(float delay, std::uint64_t ticket) {
    co_await WaitForSeconds{delay};
    if (ticket == moveTicket_ && !IsDead) CanMove = true;
}

void KitCharacter::HandlePlayerMovementCheatCode(bool block) {
    BlockMovementInput = block;
    IsAiming = false;
    if (block) moveDirection_ = Vec3(0);
}

float KitCharacter::currentSpeed() const {
    return rb_ ? glm::length(Flat(rb_->velocity())) : 0.0f;
}

void KitCharacter::ReadPlayerInput() {
    KitInput* in = KitInput::Current();
    if (!in) {
        moveDirection_ = Vec3(0);
        return;
    }
    float v = in->VerticalAxis();
    float h = in->HorizontalAxis();
    if (BlockMovementInput) v = h = 0;
    Vec3 fwd(0, 0, 1), right(1, 0, 0);
    if (Transform* ref = MovementReference.get()) {
        fwd = Flat(ref->forward());
        right = Flat(ref->right());
        // A reference looking straight down has no horizontal forward. Its up axis then points to
        // the top of the screen, so pushing forward still moves that way.
        if (glm::dot(fwd, fwd) < 1e-6f) fwd = Flat(ref->up());
        fwd = glm::dot(fwd, fwd) > 1e-6f ? glm::normalize(fwd) : Vec3(0, 0, 1);
        right = glm::dot(right, right) > 1e-6f ? glm::normalize(right) : Vec3(1, 0, 0);
    }
    Vec3 dir = fwd * v + right * h;
    const float mag = std::min(1.0f, glm::length(dir));
    if (mag < 0.1f) {
        moveDirection_ = Vec3(0);
    } else {
        // The input's size picks the gait, not the speed: past the 0.1 dead zone the direction has
        // full length, so a stick at 0.4 moves at WalkSpeed and one at 0.6 at RunSpeed.
        moveDirection_ = glm::normalize(dir);
    }
    const bool runHeld = in->GetButtonHeld(KitInput::Run);
    // Latched on the press rather than read from the held button; otherwise Update's reset on
    // empty stamina would be undone here one frame later.
    if (in->GetButtonDown(KitInput::Run)) sprintWanted_ = true;
    if (!runHeld) sprintWanted_ = false;
    gait_ = (sprintWanted_ && Stamina > 0) ? Gait::Sprint : (mag > 0.5f ? Gait::Run : Gait::Walk);
    if (in->GetButtonDown(KitInput::Jump)) Jump();
    IsAiming = !BlockMovementInput && in->GetButtonHeld(KitInput::Aim);
}

void KitCharacter::Update() {
    if (IsDead) return;
    if (UseInput) ReadPlayerInput();
    const float dt = Time::deltaTime();
    // FixedUpdate sets IsSprinting only while the character really moves at a sprint, so holding
    // the button at a standstill costs nothing. The drain is 1 per second: a Stamina of 5 lasts 5
    // s.
    if (IsSprinting) {
        Stamina -= dt;
        if (Stamina <= 0) {
            Stamina = 0;
            IsSprinting = false;
            sprintWanted_ = false;  // let go of the button to sprint again
            if (gait_ == Gait::Sprint) gait_ = Gait::Run;
            OnStaminaDrained();
        }
    } else {
        Stamina = std::min(MaxStamina, Stamina + StaminaRecovery * dt);
    }
    if (Animator* a = animator_.get()) {
        a->SetFloat("Speed", currentSpeed());
        a->SetBool("Grounded", IsGrounded);
        a->SetBool("Running", IsRunning || IsSprinting);
    }
}

// Casts a ray down from inside the capsule, so a floor the feet have sunk into slightly is still
// found. With a radius of 0.3 it starts 0.35 above the feet and is 0.35 + GroundCheckDistance
// long, so it reaches GroundCheckDistance below them.
void KitCharacter::CheckGround() {
    const Vec3 pos = transform()->position();
    const float radius = capsule_ ? capsule_->radius : 0.3f;
    const float lift = radius + 0.05f;
    bool grounded = false;
    // Just after take-off the floor is still within the ray's reach and would count as a landing,
    // clearing IsJumping at once. Until the grace time is used up the character counts as
    // airborne.
    if (jumpGrace_ > 0) {
        jumpGrace_ -= Time::fixedDeltaTime();
    } else {
        const auto hits =
            Physics::RaycastAll(pos + Vec3(0, lift, 0), Vec3(0, -1, 0), lift + GroundCheckDistance,
                                GroundLayers, QueryTriggerInteraction::Ignore);
        for (const RaycastHit& hit : hits) {
            // The character's own colliders can lie in the ray's path, which is why every hit is
            // looked at and not just one.
            if (hit.collider && hit.collider->attachedRigidbody() == rb_.get()) continue;
            grounded = true;
            break;
        }
    }
    IsGrounded = grounded;
    if (!grounded) {
        // The measure restarts on leaving the ground and then follows any rise, so a fall counts
        // from its highest point: leaving at 2, peaking at 5 and landing at 0 is a fall of 5.
        if (wasGrounded_) fallStartY_ = pos.y;
        fallStartY_ = std::max(fallStartY_, pos.y);
    } else if (!wasGrounded_) {
        IsJumping = false;
        Landed(fallStartY_ - pos.y);
    }
    wasGrounded_ = grounded;
}

// Event, shake and animator respond to a hard landing even when ShouldApplyFallDamage refuses the
// damage. Only the height above DamageHeight hurts: with DamageHeight 4, FallDamage 10 and
// DeathHeight 12, a fall of 6 costs 20, and one of 13 costs the whole MaxHealth.
void KitCharacter::Landed(float fallHeight) {
    if (IsDead || fallHeight <= DamageHeight) return;
    OnHardLanding.Invoke(fallHeight);
    if (KitCameraShaker* s = cameraShaker.get()) s->Shake(FallShakeAmount, 0.4f);
    if (Animator* a = animator_.get()) a->SetFloat("LandHeight", fallHeight);
    if (!ShouldApplyFallDamage() || !health_) return;
    if (fallHeight > DeathHeight) {
        health_->DoDamage(health_->MaxHealth);
    } else {
        health_->DoDamage((fallHeight - DamageHeight) * FallDamage);
    }
}

void KitCharacter::FixedUpdate() {
    Rigidbody* rb = rb_.get();
    if (!rb) return;
    // Runs before the early return below, so ground state and fall height stay current while the
    // character cannot move.
    CheckGround();
    const bool ragdolled = ragdoll_ && ragdoll_->State != RagdollState::Animated;
    if (IsDead || ragdolled || rb->isKinematic || !CanMove) {
        IsRunning = IsSprinting = false;
        return;
    }
    const float dt = Time::fixedDeltaTime();
    const bool moving = glm::dot(moveDirection_, moveDirection_) > 1e-4f;
    float speed = WalkSpeed;
    if (gait_ == Gait::Run) speed = RunSpeed;
    // gait_ can still ask for a sprint with no stamina left, for instance when Move set it, so the
    // speed falls back to a run here.
    if (gait_ == Gait::Sprint) speed = Stamina > 0 ? SprintSpeed : RunSpeed;
    IsRunning = moving && gait_ == Gait::Run;
    IsSprinting = moving && gait_ == Gait::Sprint && Stamina > 0;
    const Vec3 desired = moveDirection_ * speed * std::max(0.0f, VelocityMultiplier);

    Vec3 v = rb->velocity();
    Vec3 horiz = Flat(v);
    if (IsGrounded) {
        horiz = desired;
    } else {
        // In the air only part of the gap to the desired velocity closes per step: AirControl 0.5
        // at a step of 0.02 s closes a tenth. The cap at 1 prevents overshooting.
        horiz += (desired - horiz) * std::min(1.0f, AirControl * dt * 10);
    }
    if (jumpRequested_) {
        // Cleared even when the jump fails, so a request that finds no ground is dropped instead
        // of firing on landing.
        jumpRequested_ = false;
        if (IsGrounded) {
            v.y = JumpSpeed;
            IsJumping = true;
            IsGrounded = false;
            // With this already false, CheckGround keeps the take-off height set below instead of
            // restarting the measure a step later, and the next ground contact counts as a
            // landing.
            wasGrounded_ = false;
            fallStartY_ = transform()->position().y;
            jumpGrace_ = 0.15f;
        }
    }
    // The vertical part passes through untouched unless a jump set it, so gravity keeps building
    // up during a fall.
    rb->SetVelocity({horiz.x, v.y, horiz.z});

    if (moving && VelocityMultiplier > 0) {
        const Quat target = glm::angleAxis(std::atan2(moveDirection_.x, moveDirection_.z), Vec3(0, 1, 0));
        // Exponential easing, so the turning rate does not depend on the length of the physics
        // step.
        const float t = 1 - std::exp(-RotationSpeed * dt);
        rb->MoveRotation(glm::slerp(rb->rotation(), target, t));
    }
}

// Bodies lighter than VehicleMinMass do no harm here, whatever their speed. Only the speed above
// the threshold counts: with VehicleHitSpeed 5 and VehicleHitDamage 10, a hit at 8 does 30 damage.
void KitCharacter::OnCollisionEnter(const Collision& collision) {
    const Rigidbody* other = collision.rigidbody;
    if (IsDead || !other || other->mass < VehicleMinMass) return;
    const float speed = glm::length(collision.relativeVelocity);
    if (speed <= VehicleHitSpeed) return;
    KitHealth* h = health_.get();
    if (!h) return;
    const Vec3 at = collision.contactCount() > 0 ? collision.GetContact(0).point : transform()->position();
    h->DoDamage((speed - VehicleHitSpeed) * VehicleHitDamage, at);
}

void KitCharacter::PlayDeathSound() {
    if (AudioSource* s = DeathSoundSource.get(); s && DeathSound) s->PlayOneShot(DeathSound);
}

void KitCharacter::KillCharacter() {
    if (IsDead) return;
    IsDead = true;
    CanMove = false;
    moveDirection_ = Vec3(0);
    IsRunning = IsSprinting = IsAiming = false;
    // If the health component is already dead, the death came from there and its event must not be
    // raised a second time. Otherwise it is brought into line with this character first.
    if (KitHealth* h = health_.get(); h && !h->IsDead) {
        h->Health = 0;
        h->IsDead = true;
        h->OnDeath.Invoke();  // comes back here and returns: this character is already dead
    }
    if (Animator* a = animator_.get()) a->SetBool("Dead", true);
    if (KitRagdoll* r = ragdoll_.get()) r->SetState(RagdollState::Ragdolled);
    PlayDeathSound();
    // Raised once flags, animator and ragdoll are set, so listeners find the character already
    // fully dead.
    OnDeath.Invoke();
    if (CompareTag("Player")) {
        OnPlayerDead.Invoke();
        return;
    }
    if (nonPlayerDeathExtension) nonPlayerDeathExtension(*this);
    OnNonPlayerDeath();
}

}  // namespace platform
