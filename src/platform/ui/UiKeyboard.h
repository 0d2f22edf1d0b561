#pragma once
// The keyboard (and a controller's d-pad, through the bindings) in the UI: inside the topmost open
// ModalPanel the arrow keys move the selection to the nearest control that way, Tab and Shift+Tab step
// through the controls in order, and Return presses the selected one through the pointer routing (so it
// clicks exactly as a tap would). Escape is the panel's own (it closes it). Controls count when they are
// interactable and a press at their centre would reach them. Nothing here acts while no panel is open,
// so the same keys drive the game then.
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/ui/UiRect.h"

namespace platform {

class ModalPanel;
class Selectable;

class UiKeyboard : public EngineService {
public:
    static constexpr int kKeyboardPointer = -3;

    void OnFrameBegin() override;
    int Order() const override { return -49; }  // after UIService (-50) has routed this frame's pointer

    ModalPanel* openPanel() const { return panel_.get(); }
    Selectable* selected() const { return selected_.get(); }
    // Selects a control of the open panel (ignored for one it does not hold or that cannot be reached).
    void Select(Selectable* control);

private:
    struct Control {
        Selectable* control;
        UiRect rect;
    };
    std::vector<Control> Controls() const;
    bool Reachable(const Selectable& s) const;
    void Move(Vec2 direction);
    void Step(int by);
    void Press(Selectable& s);
    void SetSelected(Selectable* control);
    void PlaceFrame();

    Ref<ModalPanel> panel_;
    Ref<Selectable> selected_;
};

}  // namespace platform
