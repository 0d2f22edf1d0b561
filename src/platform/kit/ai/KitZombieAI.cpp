#include "platform/kit/ai/KitZombieAI.h"

#include "platform/core/GameObject.h"
#include "platform/data/ComponentRegistry.h"

namespace platform {

void KitZombieAI::Fields(FieldList<KitZombieAI>& f) {
    f.Inherit<KitCharacterAI>();
    f("AttackAtDistance", &KitZombieAI::AttackAtDistance);
}
CD_COMPONENT(KitZombieAI);

void KitZombieAI::Think(float) {
    Transform* target = Target.get();
    if (!ShouldPlayerAttack || !target) {
        WalkPath();
        return;
    }
    if (MoveTowards(target->position(), AttackAtDistance * 0.8f, KitCharacter::Gait::Run)) {
        character_->FaceTowards(target->position());
        const float reach = AttackDistance;
        AttackDistance = AttackAtDistance;  // blows land as far as the zombie attacks from
        HitTarget(*target, AttackDamage);
        AttackDistance = reach;
    }
}

}  // namespace platform
