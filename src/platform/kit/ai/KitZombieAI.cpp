#include "platform/kit/ai/KitZombieAI.h"

#include "platform/core/GameObject.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/kit/character/KitHealth.h"

namespace platform {

void KitZombieAI::Fields(FieldList<KitZombieAI>& f) {
    f.Inherit<KitCharacterAI>();
    f("AttackAtDistance", &KitZombieAI::AttackAtDistance);
    f("RunAtPlayer", &KitZombieAI::RunAtPlayer);
}
CD_COMPONENT(KitZombieAI);

void KitZombieAI::Think(float) {
    Transform* target = Target.get();
    if (!ShouldPlayerAttack || !target) {
        WalkPath();
        return;
    }
    // A dead player is left alone: the zombie stands over it instead of striking on.
    const KitHealth* health = target->gameObject()->GetComponentInParent<KitHealth>();
    if (health && health->IsDead) {
        character_->Stop();
        return;
    }
    const KitCharacter::Gait gait = RunAtPlayer ? KitCharacter::Gait::Run : KitCharacter::Gait::Walk;
    if (MoveTowards(target->position(), AttackAtDistance * 0.8f, gait)) {
        character_->FaceTowards(target->position());
        const float reach = AttackDistance;
        AttackDistance = AttackAtDistance;  // blows land as far as the zombie attacks from
        HitTarget(*target, AttackDamage);
        AttackDistance = reach;
    }
}

}  // namespace platform
