#pragma once
// Marks a panel (menu, dialog, popup) as one that takes the player's attention. It is open while its
// object is active and the canvas groups on and above it show it (alpha above 0) and let it take the
// pointer (interactable, blocking raycasts). While any such panel is open the window lets go of the
// pointer, so the player can point at it. Escape presses the close button of the topmost open one, and
// a press on the panel's own backdrop (its object itself, not what lies on it) does too when
// closeOnClickOutside is set.
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/RunningSet.h"
#include "platform/ui/PointerHandler.h"

namespace platform {

class Button;
template <class T>
class FieldList;

class ModalPanel : public RunningComponent<ModalPanel>, public PointerHandler {
public:
    // Escape (and a press outside) presses the first of these that can be pressed: decline before OK.
    std::vector<Ref<Button>> closeButtons;
    bool closeOnClickOutside = true;

    bool IsOpen() const;
    // Presses the first close button that can be pressed; false when none can.
    bool Close();

    // Whether any panel is open, and the one drawn on top of the others.
    static bool AnyOpen();
    static ModalPanel* TopmostOpen();
    // Escape this frame: the topmost open panel closes. Called by the UI service once per frame.
    static void HandleEscape();
    // Whether this frame's Escape went to an open panel (closed or not: a panel without a close button
    // still holds it), so the game's own use of the key (the pause menu) leaves it alone.
    static bool EscapeTaken();
    // Writes a "ui" trace line for each panel that opened or closed since the last call (with the trace
    // on); called by the UI service once per frame.
    static void TraceChanges();

    void OnPointerClick(const PointerEventData& e) override;
    void OnDisable() override;
    static void Fields(FieldList<ModalPanel>& f);

private:
    bool tracedOpen_ = false;
};

}  // namespace platform
