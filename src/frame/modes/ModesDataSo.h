#pragma once
// The shared record of the chosen mode (assets/data/Modes.json). Every reference to the file gets the same
// instance, so a choice made on the title screen is read by the main game after the scene change. Held in
// memory for the run only; nothing here is saved.
#include <vector>

#include "frame/modes/ModeType.h"
#include "frame/modes/ModesData.h"
#include "platform/data/DataAsset.h"

namespace game {

class ModesDataSo : public platform::DataAssetOf<ModesDataSo> {
public:
    // Whether the next vehicle entry may run the vehicle-advert logic.
    bool shouldPlayVehicleAd = true;
    // The mode chosen or running; Nothing for free roam.
    ModeType currentModeData = ModeType::Nothing;
    // The thumbnails, in display order.
    std::vector<ModesData> modesData;

    static void Fields(platform::FieldList<ModesDataSo>& f);
};

}  // namespace game
