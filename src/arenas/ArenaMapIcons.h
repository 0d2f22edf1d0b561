#pragma once
// Clears the minimap for an arena and puts back exactly what it cleared: the house and stunt markers,
// and every other marker shown at the time except the player's own. Restoring only what was hidden keeps
// the markers that were off before (the job points not on offer) off.
#include <vector>

#include "platform/core/Object.h"

namespace platform {
class MinimapItem;
}

namespace game {

class MapIconManager;

class ArenaMapIcons {
public:
    void Hide(MapIconManager* icons);
    void Restore(MapIconManager* icons);
    bool hidden() const { return hidden_; }

private:
    std::vector<platform::Ref<platform::MinimapItem>> items_;
    bool hidden_ = false;
};

}  // namespace game
