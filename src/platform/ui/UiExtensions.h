#pragma once
// The standard way the game opens and closes panels.
namespace platform {
class CanvasGroup;
}

namespace platform::ui {

// Shows the group fully (alpha 1, interactable, blocking the pointer) or hides it (alpha 0, inert and
// letting the pointer through). A null group is ignored.
void SetVisibleAndInteractable(CanvasGroup* group, bool value);

}  // namespace platform::ui
