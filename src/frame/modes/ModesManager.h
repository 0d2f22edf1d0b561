#pragma once
// Puts the player at the start point of the mode chosen before the main game loaded (or of the arena that
// was running when the scene restarted), then marks the choice consumed. Free roam leaves the player where
// the scene placed it.
#include <memory>
#include <vector>

#include "frame/modes/ModeSpawn.h"
#include "frame/modes/ModesDataSo.h"
#include "platform/core/Component.h"

namespace game {

class ModesManager : public platform::Component {
public:
    std::shared_ptr<ModesDataSo> modes;
    platform::Ref<platform::Transform> player;
    std::vector<platform::Ref<ModeSpawn>> modeSpawns;

    void Start() override;

    // The first spawn point of the current mode, or null.
    ModeSpawn* CheckAvailableMode() const;
    void OnModeButtonClicked(ModeSpawn* modeSpawn);
    void SetPlayerAndVehicleRotation(ModeSpawn* modeSpawn);

    static void Fields(platform::FieldList<ModesManager>& f);
};

}  // namespace game
