/*
 * Switches a character between animated control and a free physics tumble. SetState does the work
 * of each change: it frees or restores the body, turns locomotion off or on, tells the animator
 * and then raises the event. The fixed update drives the way back, timing first how long the body
 * lies still and then the getting up. Without a rigid body these timers do not run.
 */
#include "platform/kit/character/KitRagdoll.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/kit/character/Animator.h"
#include "platform/kit/character/KitCapsule.h"
#include "platform/kit/character/KitCharacter.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"

namespace platform {

void KitRagdoll::Fields(FieldList<KitRagdoll>& f) {
    f("State", &KitRagdoll::State);
    f("RestSpeed", &KitRagdoll::RestSpeed);
    f("RestAngularSpeed", &KitRagdoll::RestAngularSpeed);
    f("RestTime", &KitRagdoll::RestTime);
    f("GetUpTime", &KitRagdoll::GetUpTime);
}
CD_COMPONENT(KitRagdoll);

void KitRagdoll::Awake() {
    rb_ = GetComponent<Rigidbody>();
    character_ = GetComponent<KitCharacter>();
    capsule_ = GetComponent<KitCapsule>();
    if (!rb_) Log::Warning("{}: KitRagdoll needs a Rigidbody on its object", name());
}

void KitRagdoll::SetState(RagdollState state) {
    if (state == State) return;
    Rigidbody* rb = rb_.get();
    const RagdollState old = State;
    State = state;
    if (state == RagdollState::Ragdolled) {
        rest_ = 0;
        if (rb) {
            // Saved only when leaving Animated, so that falling again while getting up keeps the
            // constraints first saved.
            if (old == RagdollState::Animated) savedConstraints_ = rb->constraints;
            rb->constraints = RigidbodyConstraints::None;
            rb->isKinematic = false;
            rb->useGravity = true;
            rb->WakeUp();
        }
        if (KitCapsule* c = capsule_.get()) c->SetNoSlip();  // friction lets the tumble come to rest
        if (KitCharacter* ch = character_.get()) ch->DisableLocomotion(0);
    } else if (state == RagdollState::BlendToAnim) {
        GetUp();
        getUp_ = 0;
    } else {
        // Coming from BlendToAnim the body already stands, so it is not placed a second time.
        if (old == RagdollState::Ragdolled) GetUp();
        if (KitCharacter* ch = character_.get()) ch->enableMove(0);
    }
    if (KitCharacter* ch = character_.get()) {
        if (Animator* a = ch->animator()) a->SetBool("Ragdolled", state == RagdollState::Ragdolled);
    }
    OnStateChanged.Invoke(state);
}

void KitRagdoll::Ragdoll(const Vec3& impulse) {
    // The state changes first, because a kinematic body would not respond to the impulse. On a
    // body already tumbling that call does nothing and the push is simply added.
    SetState(RagdollState::Ragdolled);
    if (Rigidbody* rb = rb_.get()) rb->AddForce(impulse, ForceMode::Impulse);
}

// Stands the capsule up where it lies: upright, facing where it was heading, feet on the ground below.
void KitRagdoll::GetUp() {
    Rigidbody* rb = rb_.get();
    if (!rb) return;
    const Quat q = rb->rotation();
    Vec3 fwd = q * Vec3(0, 0, 1);
    fwd.y = 0;
    if (glm::dot(fwd, fwd) < 1e-4f) {
        fwd = q * Vec3(0, 1, 0);  // lying along its forward axis: use where its head points
        fwd.y = 0;
    }
    // Yaw is measured from +Z towards +X: a heading of (1, 0, 0) gives 90 degrees.
    const float yaw = glm::dot(fwd, fwd) > 1e-6f ? std::atan2(fwd.x, fwd.z) : 0.0f;
    const Quat upright = glm::angleAxis(yaw, Vec3(0, 1, 0));
    Vec3 centre = rb->worldCenterOfMass();
    Vec3 feet = centre;
    // The ray starts half a metre above the centre of mass and so reaches 4.5 m below it. The
    // body's own colliders are skipped; with no other hit the feet go to the centre of mass.
    for (const RaycastHit& hit :
         Physics::RaycastAll(centre + Vec3(0, 0.5f, 0), Vec3(0, -1, 0), 5.0f, Physics::kDefaultRaycastLayers,
                             QueryTriggerInteraction::Ignore)) {
        if (hit.collider && hit.collider->attachedRigidbody() == rb) continue;
        feet = hit.point;
        break;
    }
    // Clears what is left of the tumble, so that the upright body does not slide or spin on.
    rb->SetVelocity(Vec3(0));
    rb->SetAngularVelocity(Vec3(0));
    transform()->SetPositionAndRotation(feet, upright);
    rb->constraints = savedConstraints_;
    if (KitCapsule* c = capsule_.get()) c->SetSlip();
}

void KitRagdoll::FixedUpdate() {
    Rigidbody* rb = rb_.get();
    if (!rb) return;
    const float dt = Time::fixedDeltaTime();
    if (State == RagdollState::Ragdolled) {
        const KitCharacter* ch = character_.get();
        if (ch && ch->IsDead) return;  // the dead stay down
        const bool still =
            glm::length(rb->velocity()) < RestSpeed && glm::length(rb->angularVelocity()) < RestAngularSpeed;
        // One step at or above either speed limit starts the count again. With 0.02 s steps, a
        // RestTime of 1 takes about 50 still steps in a row.
        rest_ = still ? rest_ + dt : 0;
        if (rest_ >= RestTime) SetState(RagdollState::BlendToAnim);
    } else if (State == RagdollState::BlendToAnim) {
        getUp_ += dt;
        // Locomotion stays off through the blend and returns with this change.
        if (getUp_ >= GetUpTime) SetState(RagdollState::Animated);
    }
}

}  // namespace platform
