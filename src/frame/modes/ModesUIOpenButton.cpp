/*
 * Connects the Button on its own object to the modes list: Awake adds the click handler, OnDestroy
 * removes it, and a click calls Open on the referenced panel.
 */
#include "frame/modes/ModesUIOpenButton.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/ui/Button.h"

namespace game {

using namespace platform;

CD_COMPONENT(ModesUIOpenButton);

void ModesUIOpenButton::Fields(FieldList<ModesUIOpenButton>& f) {
    f("modesUI", &ModesUIOpenButton::modesUI);
}

void ModesUIOpenButton::Awake() {
    if (auto* b = GetComponent<Button>()) {
        b->onClick.Add(this, &ModesUIOpenButton::OnClick);
    } else {
        Log::Warning("ModesUIOpenButton on '{}' has no Button", gameObject()->name);
    }
}

void ModesUIOpenButton::OnDestroy() {
    // Looked up again because no pointer is kept; an object without a Button has nothing to
    // unbind.
    if (auto* b = GetComponent<Button>()) b->onClick.Remove(this, &ModesUIOpenButton::OnClick);
}

void ModesUIOpenButton::OnClick() {
    if (!modesUI) {
        Log::Error("ModesUIOpenButton on '{}': modesUI is not set", gameObject()->name);
        return;
    }
    modesUI->Open();
}

}  // namespace game
