#pragma once
// Opens the modes list from the button on its object (the title's Modes button).
#include "frame/modes/ModesUI.h"

namespace game {

class ModesUIOpenButton : public platform::Component {
public:
    platform::Ref<ModesUI> modesUI;

    void Awake() override;
    void OnDestroy() override;
    void OnClick();

    static void Fields(platform::FieldList<ModesUIOpenButton>& f);
};

}  // namespace game
