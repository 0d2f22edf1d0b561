/*
 * Replaces the base brain's Think with an approach-then-shoot routine, while the timer, target
 * choice and path walking stay those of KitCharacterAI. Each frame the distance to Target decides
 * between closing in and standing to fire.
 */
#include "platform/kit/ai/KitPatrolAI.h"

#include "platform/core/GameObject.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/kit/weapons/KitInventory.h"
#include "platform/kit/weapons/KitWeapon.h"

namespace platform {

void KitPatrolAI::Fields(FieldList<KitPatrolAI>& f) {
    f.Inherit<KitCharacterAI>();
    f("StartRunningAtDistance", &KitPatrolAI::StartRunningAtDistance);
    f("AttackAtDistance", &KitPatrolAI::AttackAtDistance);
    f("FieldOfViewRadius", &KitPatrolAI::FieldOfViewRadius);
    f("HasArrested", &KitPatrolAI::HasArrested);
    f("weapon", &KitPatrolAI::weapon);
    f("AimOffset", &KitPatrolAI::AimOffset);
}
CD_COMPONENT(KitPatrolAI);

// The base test must stay in: it also covers a null character_, which Think relies on.
bool KitPatrolAI::ShouldSwitchOff() const {
    return HasArrested || KitCharacterAI::ShouldSwitchOff();
}

bool KitPatrolAI::Shoot(Transform& target) {
    KitWeapon* gun = weapon.get();
    // A held item that is not a KitWeapon leaves gun null, and HitTarget then uses that item.
    if (!gun && inventory_) gun = dynamic_cast<KitWeapon*>(inventory_->ItemInUseRightHand.get());
    if (!gun) return HitTarget(target, AttackDamage);  // unarmed: blows at close range
    const Vec3 origin = transform()->position() + AimOffset;
    // AimOffset cancels out here, so it raises the origin but not the direction: from (0,0,0) to
    // (10,0,0) the aim is (10,0,0), fired from height 1.2.
    const Vec3 aim = target.position() + AimOffset - origin;
    if (!gun->Fire(origin, aim)) return false;
    ++shots_;
    return true;
}

void KitPatrolAI::Think(float) {
    Transform* target = Target.get();
    if (!target) {
        WalkPath();
        return;
    }
    const float d = DistanceTo(*target);
    // With AttackAtDistance 15 and StartRunningAtDistance 20, it runs at 25, walks at 18 and
    // stands at 15.
    if (d > AttackAtDistance) {
        character_->Move(target->position() - transform()->position(),
                         d > StartRunningAtDistance ? KitCharacter::Gait::Run : KitCharacter::Gait::Walk);
        return;
    }
    character_->Stop();
    character_->FaceTowards(target->position());
    if (d <= FieldOfViewRadius) Shoot(*target);
}

}  // namespace platform
