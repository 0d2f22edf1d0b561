#pragma once
// The message popup: a short text slides in, stays a moment and slides back out. It never takes input.
#include <string>

#include "frame/singletons/SceneSingleton.h"
#include "platform/ui/Text.h"

namespace game {

class PopUpUI : public SceneSingleton<PopUpUI> {
public:
    static constexpr const char* popAnimatinId = "PopUpAnimation";

    platform::Ref<platform::GameObject> pop;
    platform::Ref<platform::Text> PopText;
    float YValue = -2;
    float duration = 2;
    float delay = 2;

    void PlayPopUp(const std::string& text);

    static void Fields(platform::FieldList<PopUpUI>& f);
};

}  // namespace game
