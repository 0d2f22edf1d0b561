#pragma once
// The walking brain of a pedestrian: walks its waypoint path from currentWaypoint to the end (or round
// a looping path). Once ShouldPlayerAttack is set it turns on the object tagged "Player": it fights
// back (chases and hits) or, with FleeWhenAttacked, runs away. A brain whose character has died switches
// itself off in its next frame. Patrol and zombie brains derive from it.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/kit/character/KitCharacter.h"

namespace platform {

class KitWaypointPath;
class KitInventory;
template <class T>
class FieldList;

class KitCharacterAI : public Component {
public:
    Ref<KitWaypointPath> waypointPath;
    int currentWaypoint = 0;
    float WaypointReachDistance = 0.7f;
    bool ShouldPlayerAttack = false;
    bool FleeWhenAttacked = false;
    float FleeDistance = 35;      // a fleeing pedestrian calms down this far from the player
    float AttackDistance = 1.4f;  // reach of a blow
    float AttackDamage = 10;
    float AttackRate = 1;  // blows per second
    float TargetCheckInterval = 0.5f;
    // Picks the female voice for the sounds this character makes.
    bool isFemale = false;

    Ref<Transform> Target;
    bool PathCompleted = false;

    KitCharacter* character() const { return character_.get(); }

    void Awake() override;
    void Update() override;
    static void Fields(FieldList<KitCharacterAI>& f);

protected:
    // The decision for this frame; called only while the character is alive.
    virtual void Think(float dt);
    // Chooses Target; called every TargetCheckInterval seconds.
    virtual void CheckTargets();
    // Whether the brain switches itself off this frame (the character is dead by default).
    virtual bool ShouldSwitchOff() const;

    void WalkPath(KitCharacter::Gait gait = KitCharacter::Gait::Walk);
    // Moves towards a world point; true once within stopDistance (then it stands still).
    bool MoveTowards(const Vec3& point, float stopDistance, KitCharacter::Gait gait);
    // One blow at the target if the attack is ready: the item in hand, or bare hands.
    bool HitTarget(Transform& target, float damage);
    float DistanceTo(const Transform& t) const;
    static Transform* FindPlayer();

    Ref<KitCharacter> character_;
    Ref<KitInventory> inventory_;
    float checkTimer_ = 0;
    double nextAttack_ = 0;
};

}  // namespace platform
