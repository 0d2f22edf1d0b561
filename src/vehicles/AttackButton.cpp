/*
 * Swaps the sprite shown on the attack button's image.
 */
#include "vehicles/AttackButton.h"

#include "platform/core/GameObject.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"

namespace game {

using namespace platform;

void AttackButton::Fields(FieldList<AttackButton>& f) {
    f("buttonIcon", &AttackButton::buttonIcon);
    f("defaultButtonSprite", &AttackButton::defaultButtonSprite);
}
CD_COMPONENT(AttackButton);

void AttackButton::SetShootButton(std::shared_ptr<Sprite> sprite) {
    // The sprite is stored as given, null included, with no switch to defaultButtonSprite here;
    // without a buttonIcon the call does nothing.
    if (buttonIcon) buttonIcon->sprite = std::move(sprite);
}

}  // namespace game
