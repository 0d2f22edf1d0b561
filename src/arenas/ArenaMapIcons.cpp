/*
 * Hide switches off the active markers and lists them, and Restore switches the listed ones back
 * on. The hidden_ flag pairs the two, so a repeated call of either does nothing.
 */
#include "arenas/ArenaMapIcons.h"

#include "missions/map/MapIconManager.h"
#include "platform/core/GameObject.h"
#include "platform/minimap/MinimapItem.h"

namespace game {

using namespace platform;

void ArenaMapIcons::Hide(MapIconManager* icons) {
    if (!icons || hidden_) return;
    hidden_ = true;
    icons->SetHouseIcon(false);
    icons->SetStuntMapItems(false);
    items_.clear();
    for (const Ref<MinimapItem>& item : icons->mapItems) {
        if (!item || item.get() == icons->PlayerMapItems.get()) continue;
        GameObject* go = item->gameObject();
        if (!go->activeSelf()) continue;
        go->SetActive(false);
        items_.push_back(item);
    }
}

void ArenaMapIcons::Restore(MapIconManager* icons) {
    if (!hidden_) return;
    hidden_ = false;
    if (icons) {
        icons->SetHouseIcon(true);
        icons->SetStuntMapItems(true);
    }
    // Runs even without a manager, since the list is enough; markers destroyed in the meantime are
    // skipped.
    for (const Ref<MinimapItem>& item : items_)
        if (item) item->gameObject()->SetActive(true);
    items_.clear();
}

}  // namespace game
