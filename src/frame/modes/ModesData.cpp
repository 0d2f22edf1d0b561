/*
 * Names the fields of one thumbnail entry; ModesUI reads them for each clone.
 */
#include "frame/modes/ModesData.h"

namespace game {

void ModesData::Fields(platform::FieldList<ModesData>& f) {
    f("ModeName", &ModesData::ModeName);
    f("ItemSprite", &ModesData::ItemSprite);
    f("SelectModeType", &ModesData::SelectModeType);
}

}  // namespace game
