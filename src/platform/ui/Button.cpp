#include "platform/ui/Button.h"

#include "platform/core/GameObject.h"
#include "platform/data/ComponentRegistry.h"

namespace platform {

void Button::Fields(FieldList<Button>& f) {
    f.Inherit<Selectable>();
}
CD_COMPONENT(Button);

void Button::OnPointerClick(const PointerEventData&) {
    // Checked again at release: the panel may have been closed while the finger was down.
    if (!IsInteractable()) return;
    ++clicks_;
    onClick.Invoke();
}

}  // namespace platform
