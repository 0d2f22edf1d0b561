/*
 * Paints one clothes-shop slot on request: its name, its owned look and its selection highlight.
 * It keeps no shop state; ClothesManager clones a template per listed item and tells each clone
 * what to show.
 */
#include "economy/clothes/ClothSlot.h"

#include "platform/core/GameObject.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"

namespace game {

using namespace platform;

CD_COMPONENT(ClothSlot);

void ClothSlot::Fields(FieldList<ClothSlot>& f) {
    f("slot", &ClothSlot::slot);
    f("slotBar", &ClothSlot::slotBar);
    f("slotColor", &ClothSlot::slotColor);
    f("clothsText", &ClothSlot::clothsText);
    f("button", &ClothSlot::button);
    f("MoneyText", &ClothSlot::MoneyText);
    f("purchasedText", &ClothSlot::purchasedText);
    f("moneyText", &ClothSlot::moneyText);
    f("Border", &ClothSlot::Border);
}

void ClothSlot::SetClothesText(const std::string& name) {
    if (clothsText) clothsText->text = name;
}

void ClothSlot::SetPurchased() {
    if (Image* image = slot.get()) {
        // Without a slotBar the slot keeps its sprite and just takes the colour. Nothing here
        // undoes the owned look; ClothesManager gets a plain slot by cloning again.
        if (slotBar) image->sprite = slotBar;
        image->color = slotColor;
    }
    if (moneyText) moneyText->SetActive(false);
}

void ClothSlot::SetHighlighted(bool value) {
    if (Border) Border->SetActive(value);
}

}  // namespace game
