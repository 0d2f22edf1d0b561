/*
 * Shows or hides a panel at once by setting its group's three fields together, skipping dead
 * groups.
 */
#include "platform/ui/UiExtensions.h"

#include "platform/ui/CanvasGroup.h"

namespace platform::ui {

void SetVisibleAndInteractable(CanvasGroup* group, bool value) {
    if (!group || !group->IsAlive()) return;
    group->alpha = value ? 1.0f : 0.0f;
    group->interactable = value;
    group->blocksRaycasts = value;
}

}  // namespace platform::ui
