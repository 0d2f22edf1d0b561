#pragma once
// The player's character: the kit's character whose falls do no damage while the no-fall-damage cheat is
// on. The landing still shakes the camera and rolls the character; only the damage is skipped.
#include "platform/kit/character/KitCharacter.h"

namespace game {

class PlayerCharacter : public platform::KitCharacter {
public:
    static void Fields(platform::FieldList<PlayerCharacter>& f);

protected:
    bool ShouldApplyFallDamage() const override;
};

}  // namespace game
