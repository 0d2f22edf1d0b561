/*
 * Switches minimap markers singly or in groups, all through one helper that passes over empty
 * references. The groups are separate lists that may share a marker, and then the latest call
 * decides its state.
 */
#include "missions/map/MapIconManager.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/minimap/MinimapItem.h"

namespace game {

using namespace platform;

CD_COMPONENT(MapIconManager);

namespace {
void Switch(const Ref<MinimapItem>& item, bool val) {
    if (item) item->gameObject()->SetActive(val);
}
}  // namespace

void MapIconManager::Fields(FieldList<MapIconManager>& f) {
    f("mapItems", &MapIconManager::mapItems);
    f("stuntMapItems", &MapIconManager::stuntMapItems);
    f("PlayerMapItems", &MapIconManager::PlayerMapItems);
    f("PlayerHouseIcon", &MapIconManager::PlayerHouseIcon);
    f("FootBallIcon", &MapIconManager::FootBallIcon);
}

void MapIconManager::SetHouseIcon(bool val) {
    Switch(PlayerHouseIcon, val);
}

void MapIconManager::SetStuntMapItems(bool val) {
    for (const auto& item : stuntMapItems) Switch(item, val);
}

void MapIconManager::SetAllMapItems(bool val) {
    for (const auto& item : mapItems) Switch(item, val);
}

void MapIconManager::SetPlayerMapItem(bool val) {
    Switch(PlayerMapItems, val);
}

// Rebuilds the list from nothing, so repeated calls add no duplicates. The true argument takes in
// inactive markers; without it, those switched off at the time would be lost to a later
// SetAllMapItems(true).
void MapIconManager::FindIconsInScene() {
    mapItems.clear();
    for (MinimapItem* item : FindObjectsOfType<MinimapItem>(true)) mapItems.emplace_back(item);
}

}  // namespace game
