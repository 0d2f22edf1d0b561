/*
 * Keeps a control's pressed and selected flags and shows them as a tint on the target image.
 * Pointer and selection calls change the flags, and ApplyTransition then picks the colour. It
 * writes only the image's stateTint, so the designed colour survives.
 */
#include "platform/ui/Selectable.h"

#include "platform/core/GameObject.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"

namespace platform {

void Selectable::Fields(FieldList<Selectable>& f) {
    f("interactable", &Selectable::interactable);
    f("targetGraphic", &Selectable::targetGraphic);
    f("normalColor", &Selectable::normalColor);
    f("pressedColor", &Selectable::pressedColor);
    f("disabledColor", &Selectable::disabledColor);
    f("selectedColor", &Selectable::selectedColor);
}

bool Selectable::IsInteractable() const {
    return interactable && isActiveAndEnabled() && CanvasGroup::StateOf(*gameObject()).interactable;
}

void Selectable::Awake() {
    // A target assigned in the data is kept. If none is found either, ApplyTransition does
    // nothing.
    if (!targetGraphic) targetGraphic = GetComponent<Image>();
}

void Selectable::OnEnable() {
    ApplyTransition();
}

void Selectable::SetSelected(bool value) {
    selected_ = value;
    ApplyTransition();
}

void Selectable::OnDisable() {
    // The flags are cleared so the control does not come back pressed or selected when it is
    // enabled again.
    pressed_ = false;
    selected_ = false;
    if (Image* img = targetGraphic.get()) img->stateTint = normalColor;
}

// Interactability can change through any group above, so the state colour is refreshed every frame.
void Selectable::LateUpdate() {
    ApplyTransition();
}

void Selectable::OnPointerDown(const PointerEventData&) {
    if (!IsInteractable()) return;
    pressed_ = true;
    ApplyTransition();
}

void Selectable::OnPointerUp(const PointerEventData&) {
    // Cleared without asking IsInteractable, so a control disabled during a press does not stay
    // pressed.
    pressed_ = false;
    ApplyTransition();
}

// The order sets the priority: disabled beats pressed, and pressed beats selected.
void Selectable::ApplyTransition() {
    Image* img = targetGraphic.get();
    if (!img) return;
    if (!IsInteractable()) {
        img->stateTint = disabledColor;
    } else if (pressed_) {
        img->stateTint = pressedColor;
    } else if (selected_) {
        img->stateTint = selectedColor;
    } else {
        img->stateTint = normalColor;
    }
}

}  // namespace platform
