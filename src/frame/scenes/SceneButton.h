#pragma once
// Wires the button on its object to a scene change through the transition, e.g. the title's Play button.
#include "platform/core/Engine.h"

namespace game {

class SceneButton : public platform::Component {
public:
    int currentUnloadScene = 0;
    int sceneIndex = 2;
    // Without a transition (a scene played on its own): load the target alone, or do nothing.
    bool loadAloneWithoutTransition = false;

    void Awake() override;
    void OnDestroy() override;
    void OnClick();

    static void Fields(platform::FieldList<SceneButton>& f);
};

}  // namespace game
