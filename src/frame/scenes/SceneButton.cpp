/*
 * Turns a click on the Button of the same object into a scene change. Awake subscribes OnClick and
 * OnDestroy removes the same pair, so the button keeps no handler to a destroyed component.
 */
#include "frame/scenes/SceneButton.h"

#include "frame/scenes/SceneTransition.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/ui/Button.h"

namespace game {

using namespace platform;

CD_COMPONENT(SceneButton);

void SceneButton::Fields(FieldList<SceneButton>& f) {
    f("currentUnloadScene", &SceneButton::currentUnloadScene);
    f("sceneIndex", &SceneButton::sceneIndex);
    f("loadAloneWithoutTransition", &SceneButton::loadAloneWithoutTransition);
}

void SceneButton::Awake() {
    if (auto* b = GetComponent<Button>()) {
        b->onClick.Add(this, &SceneButton::OnClick);
    } else {
        Log::Warning("SceneButton on '{}' has no Button", gameObject()->name);
    }
}

void SceneButton::OnDestroy() {
    if (auto* b = GetComponent<Button>()) b->onClick.Remove(this, &SceneButton::OnClick);
}

void SceneButton::OnClick() {
    // A live transition takes the request whatever loadAloneWithoutTransition says; the flag
    // counts only when there is none.
    if (SceneTransition* st = SceneTransition::instance()) {
        st->LoadScene(currentUnloadScene, sceneIndex);
    } else if (loadAloneWithoutTransition) {
        Engine::Get().LoadScene(sceneIndex);
    }
}

}  // namespace game
