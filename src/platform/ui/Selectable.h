#pragma once
// Base of the controls (Button, Toggle, Slider): the interactable switch and the colour transition shown
// on a target image for the normal, pressed and disabled states.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/ui/PointerHandler.h"

namespace platform {

template <class T>
class FieldList;
class Image;

class Selectable : public Component, public PointerHandler {
public:
    bool interactable = true;
    // The image tinted by the state; the Image on the same object when left empty.
    Ref<Image> targetGraphic;
    Color normalColor{1, 1, 1, 1};
    Color pressedColor{0.784f, 0.784f, 0.784f, 1};
    Color disabledColor{0.784f, 0.784f, 0.784f, 0.5f};
    // While the keyboard has it selected (see UiKeyboard).
    Color selectedColor{1, 0.88f, 0.55f, 1};

    // Interactable itself, active and enabled, and allowed by every canvas group above it.
    bool IsInteractable() const;
    bool isPressed() const { return pressed_; }
    bool isSelected() const { return selected_; }
    void SetSelected(bool value);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;
    void OnPointerDown(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e) override;

    static void Fields(FieldList<Selectable>& f);

protected:
    // Puts the colour of the current state on the target image.
    void ApplyTransition();

private:
    bool pressed_ = false;
    bool selected_ = false;
};

}  // namespace platform
