#pragma once
// Hides its scene's interface while a scene transition runs and shows it when the transition ends.
#include <vector>

#include "frame/singletons/SceneSingleton.h"
#include "platform/ui/CanvasGroup.h"

namespace game {

class UITurnOnOff : public SceneSingleton<UITurnOnOff> {
public:
    std::vector<platform::Ref<platform::CanvasGroup>> canvasGroups;

    // Every panel group visible and interactable (true) or invisible and inert (false).
    void CanvasGroups(bool value);

    void Start() override;

    static void Fields(platform::FieldList<UITurnOnOff>& f);
};

}  // namespace game
