#pragma once
// The zombie brain: with ShouldPlayerAttack set it runs at the object tagged "Player" and strikes once
// within AttackAtDistance; otherwise it shambles along its path, if it has one. A dead player is left
// alone.
#include "platform/kit/ai/KitCharacterAI.h"

namespace platform {

class KitZombieAI : public KitCharacterAI {
public:
    float AttackAtDistance = 1.2f;
    bool RunAtPlayer = true;  // off: walks at the player

    static void Fields(FieldList<KitZombieAI>& f);

protected:
    void Think(float dt) override;
};

}  // namespace platform
