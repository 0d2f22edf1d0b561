#pragma once
// The game's option dialog, one per scene.
#include "frame/popups/OptionDialog.h"
#include "frame/singletons/SceneSingleton.h"

namespace game {

class OptionPopUp : public OptionDialog<SceneSingleton<OptionPopUp>> {
public:
    static void Fields(platform::FieldList<OptionPopUp>& f) { DialogFields(f); }
};

}  // namespace game
