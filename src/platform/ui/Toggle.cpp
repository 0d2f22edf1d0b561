/*
 * Holds an on/off state and keeps the graphic's enabled flag in step with it. Clicks and SetIsOn
 * raise the event, and only on a change; loading from data takes the silent setter.
 */
#include "platform/ui/Toggle.h"

#include "platform/core/GameObject.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/ui/Image.h"

namespace platform {

void Toggle::Fields(FieldList<Toggle>& f) {
    f.Inherit<Selectable>();
    f("graphic", &Toggle::graphic);
    f.Property<bool>(
        "isOn", [](const Toggle& t) { return t.isOn_; },
        [](Toggle& t, const bool& v) { t.SetIsOnWithoutNotify(v); });
}
CD_COMPONENT(Toggle);

void Toggle::SetIsOn(bool value) {
    if (value == isOn_) return;
    SetIsOnWithoutNotify(value);
    onValueChanged.Invoke(isOn_);
}

void Toggle::SetIsOnWithoutNotify(bool value) {
    isOn_ = value;
    ShowGraphic();
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    ShowGraphic();
}

void Toggle::OnPointerClick(const PointerEventData&) {
    if (!IsInteractable()) return;
    // Counted before listeners run; UIService::PressButton compares this count to tell whether its
    // press landed.
    ++clicks_;
    SetIsOn(!isOn_);
}

void Toggle::ShowGraphic() {
    if (Image* g = graphic.get()) g->SetEnabled(isOn_);
}

}  // namespace platform
