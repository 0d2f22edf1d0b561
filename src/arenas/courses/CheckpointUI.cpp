/*
 * Switches off the button's whole object once, in Start, so other code can show it later; an
 * unassigned button is skipped.
 */
#include "arenas/courses/CheckpointUI.h"

#include "platform/core/GameObject.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/ui/Button.h"

namespace game {

using namespace platform;

void CheckpointUI::Fields(FieldList<CheckpointUI>& f) {
    f("button", &CheckpointUI::button);
}
CD_COMPONENT(CheckpointUI);

void CheckpointUI::Start() {
    if (button) button->gameObject()->SetActive(false);
}

}  // namespace game
