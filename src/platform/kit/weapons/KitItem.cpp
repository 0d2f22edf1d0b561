/*
 * Lists the item's fields by name and registers the component; IsEquiped and Owner are not listed,
 * being set while the game runs.
 */
#include "platform/kit/weapons/KitItem.h"

#include "platform/core/GameObject.h"
#include "platform/data/ComponentRegistry.h"

namespace platform {

void KitItem::Fields(FieldList<KitItem>& f) {
    f("ItemName", &KitItem::ItemName);
    f("IsLeftHandItem", &KitItem::IsLeftHandItem);
    f("Unlocked", &KitItem::Unlocked);
    f("ItemQuantity", &KitItem::ItemQuantity);
    f("BodyItem", &KitItem::BodyItem);
}
CD_COMPONENT(KitItem);

}  // namespace platform
