#pragma once
// One thumbnail of the modes list: its caption, its picture and the mode it starts.
#include <memory>
#include <string>

#include "frame/modes/ModeType.h"
#include "platform/ui/Sprite.h"

namespace game {

struct ModesData {
    std::string ModeName;
    std::shared_ptr<platform::Sprite> ItemSprite;
    ModeType SelectModeType = ModeType::Nothing;

    static void Fields(platform::FieldList<ModesData>& f);
};

}  // namespace game
