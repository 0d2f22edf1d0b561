#pragma once
// Switches groups of minimap markers on and off (the arenas clear the map while the player is inside and
// restore it on leaving). Switching a marker means (de)activating its object.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/data/Fields.h"

namespace platform {
class MinimapItem;
}

namespace game {

class MapIconManager : public platform::Component {
public:
    std::vector<platform::Ref<platform::MinimapItem>> mapItems;       // every marker of the scene
    std::vector<platform::Ref<platform::MinimapItem>> stuntMapItems;  // the stunt markers
    platform::Ref<platform::MinimapItem> PlayerMapItems;
    platform::Ref<platform::MinimapItem> PlayerHouseIcon;
    platform::Ref<platform::MinimapItem> FootBallIcon;

    void SetHouseIcon(bool val);
    void SetStuntMapItems(bool val);
    void SetAllMapItems(bool val);
    void SetPlayerMapItem(bool val);
    // mapItems = every minimap item in the loaded scenes, active or not.
    void FindIconsInScene();

    static void Fields(platform::FieldList<MapIconManager>& f);
};

}  // namespace game
