/*
 * Names the fields of the shared record that ModesUI writes and ModesManager consumes.
 */
#include "frame/modes/ModesDataSo.h"

namespace game {

void ModesDataSo::Fields(platform::FieldList<ModesDataSo>& f) {
    f("shouldPlayVehicleAd", &ModesDataSo::shouldPlayVehicleAd);
    f("currentModeData", &ModesDataSo::currentModeData);
    f("modesData", &ModesDataSo::modesData);
}

}  // namespace game
