/*
 * Drives a character frame by frame: Update first checks that the brain may go on, then refreshes
 * Target on a timer and lets Think choose between chasing, fleeing and walking the path. Movement
 * and blows go through character_ and inventory_, which Awake looks up. ShouldSwitchOff has to be
 * true while character_ is null, because Think and its helpers use it unchecked.
 */
#include "platform/kit/ai/KitCharacterAI.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/kit/ai/KitWaypointPath.h"
#include "platform/kit/character/KitHealth.h"
#include "platform/kit/weapons/KitInventory.h"

namespace platform {

// Target and PathCompleted are not listed: the brain sets both as it runs.
void KitCharacterAI::Fields(FieldList<KitCharacterAI>& f) {
    f("waypointPath", &KitCharacterAI::waypointPath);
    f("currentWaypoint", &KitCharacterAI::currentWaypoint);
    f("WaypointReachDistance", &KitCharacterAI::WaypointReachDistance);
    f("ShouldPlayerAttack", &KitCharacterAI::ShouldPlayerAttack);
    f("FleeWhenAttacked", &KitCharacterAI::FleeWhenAttacked);
    f("isFemale", &KitCharacterAI::isFemale);
    f("FleeDistance", &KitCharacterAI::FleeDistance);
    f("AttackDistance", &KitCharacterAI::AttackDistance);
    f("AttackDamage", &KitCharacterAI::AttackDamage);
    f("AttackRate", &KitCharacterAI::AttackRate);
    f("TargetCheckInterval", &KitCharacterAI::TargetCheckInterval);
}
CD_COMPONENT(KitCharacterAI);

// The first check is delayed by one of seven steps: id 10 gives 10 % 7 = 3, so 0.5 s * 3 / 7,
// about 0.21 s.
void KitCharacterAI::Awake() {
    character_ = GetComponentInParent<KitCharacter>();
    inventory_ = GetComponentInParent<KitInventory>();
    // Brains do not all think on the same frame.
    checkTimer_ = TargetCheckInterval * static_cast<float>(GetInstanceID() % 7) / 7.0f;
}

Transform* KitCharacterAI::FindPlayer() {
    GameObject* p = Engine::Get().FindWithTag("Player");
    return p ? p->transform() : nullptr;
}

float KitCharacterAI::DistanceTo(const Transform& t) const {
    return glm::length(t.position() - transform()->position());
}

bool KitCharacterAI::ShouldSwitchOff() const {
    return !character_ || character_->IsDead;
}

void KitCharacterAI::Update() {
    if (ShouldSwitchOff()) {
        if (KitCharacter* c = character_.get()) c->Stop();
        SetEnabled(false);
        return;
    }
    const float dt = Time::deltaTime();
    checkTimer_ -= dt;
    if (checkTimer_ <= 0) {
        checkTimer_ += TargetCheckInterval > 0 ? TargetCheckInterval : dt;
        // After a long frame the missed checks are dropped, not caught up: 0.1 s left, a 0.8 s
        // frame and a 0.5 s interval give -0.2, which becomes 0.5. An interval of 0 checks every
        // frame.
        if (checkTimer_ <= 0) checkTimer_ = TargetCheckInterval;
        CheckTargets();
    }
    Think(dt);
}

void KitCharacterAI::CheckTargets() {
    Target = ShouldPlayerAttack ? FindPlayer() : nullptr;
}

void KitCharacterAI::Think(float) {
    Transform* target = Target.get();
    // Target can be one interval old, so the flag is tested again: clearing it ends the chase at
    // once.
    if (target && ShouldPlayerAttack) {
        const float d = DistanceTo(*target);
        if (FleeWhenAttacked) {
            if (d < FleeDistance) {
                character_->Move(transform()->position() - target->position(), KitCharacter::Gait::Run);
                return;
            }
            // Far enough: back to the path from wherever it is.
            if (KitWaypointPath* p = waypointPath.get())
                currentWaypoint = p->GetClosestWaypoint(transform()->position());
            PathCompleted = false;
        } else {
            // Stopping at 0.8 of the reach leaves room for height, which MoveTowards ignores but
            // HitTarget measures: at 1.12 of 1.4, a bare-handed blow still lands up to 0.84 higher
            // or lower.
            if (MoveTowards(target->position(), AttackDistance * 0.8f, KitCharacter::Gait::Run)) {
                character_->FaceTowards(target->position());
                HitTarget(*target, AttackDamage);
            }
            return;
        }
    }
    WalkPath();
}

void KitCharacterAI::WalkPath(KitCharacter::Gait gait) {
    KitWaypointPath* path = waypointPath.get();
    if (!path || path->WaypointCount() == 0 || PathCompleted) {
        character_->Stop();
        return;
    }
    if (currentWaypoint < 0 || currentWaypoint >= path->WaypointCount()) {
        // The path has at least one waypoint here, so the range is valid: index 12 on a path of 5
        // becomes 4.
        currentWaypoint = std::clamp(currentWaypoint, 0, path->WaypointCount() - 1);
    }
    const Vec3 goal = path->waypointPositions[static_cast<std::size_t>(currentWaypoint)];
    Vec3 d = goal - transform()->position();
    d.y = 0;
    if (glm::dot(d, d) <= WaypointReachDistance * WaypointReachDistance) {
        const int next = path->NextIndex(currentWaypoint);
        if (next < 0) {
            // NextIndex is negative at the end of an open path. The flag keeps later calls
            // standing still until something clears it.
            PathCompleted = true;
            character_->Stop();
            return;
        }
        currentWaypoint = next;
    }
    character_->Move(d, gait);
}

bool KitCharacterAI::MoveTowards(const Vec3& point, float stopDistance, KitCharacter::Gait gait) {
    Vec3 d = point - transform()->position();
    d.y = 0;
    if (glm::dot(d, d) <= stopDistance * stopDistance) {
        character_->Stop();
        return true;
    }
    character_->Move(d, gait);
    return false;
}

bool KitCharacterAI::HitTarget(Transform& target, float damage) {
    if (Time::time() < nextAttack_) return false;
    // A rate of 2 allows an attempt every 0.5 s; zero or less sets no wait.
    nextAttack_ = Time::time() + (AttackRate > 0 ? 1.0 / AttackRate : 0.0);
    // A held item decides the outcome itself; damage and AttackDistance count only for bare hands.
    if (KitInventory* inv = inventory_.get(); inv && inv->ItemInUseRightHand) return inv->UseItemInHand();
    KitHealth* h = target.gameObject()->GetComponentInParent<KitHealth>();
    if (!h || DistanceTo(target) > AttackDistance) return false;
    h->DoDamage(damage, target.position() + Vec3(0, 1, 0));
    return true;
}

}  // namespace platform
