#pragma once
// The patrol brain of an armed officer. With ShouldPlayerAttack set it takes the object tagged "Player"
// as its target whenever it checks its targets (every TargetCheckInterval, 0.5 s), runs towards it from
// beyond StartRunningAtDistance, walks closer until AttackAtDistance and then shoots while the target is
// within FieldOfViewRadius. It switches itself off once HasArrested is set or its character is dead.
// Without a target it walks its waypoint path.
// Extension points: Start (subscribe to game events), CheckTargets, ShouldSwitchOff.
#include "platform/kit/ai/KitCharacterAI.h"

namespace platform {

class KitWeapon;

class KitPatrolAI : public KitCharacterAI {
public:
    float StartRunningAtDistance = 10;
    float AttackAtDistance = 15;
    float FieldOfViewRadius = 30;
    bool HasArrested = false;
    // The gun; the inventory's item in hand when empty.
    Ref<KitWeapon> weapon;
    Vec3 AimOffset{0, 1.2f, 0};  // aim at the chest

    int shotsFired() const { return shots_; }

    static void Fields(FieldList<KitPatrolAI>& f);

protected:
    void Think(float dt) override;
    bool ShouldSwitchOff() const override;
    bool Shoot(Transform& target);

private:
    int shots_ = 0;
};

}  // namespace platform
