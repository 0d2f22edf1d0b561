#pragma once
// An on/off control: a click flips isOn; the checkmark image shows while it is on.
#include <cstdint>

#include "platform/core/Event.h"
#include "platform/ui/Selectable.h"

namespace platform {

class Toggle : public Selectable {
public:
    // The checkmark, enabled while on.
    Ref<Image> graphic;
    Event<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    // Raises onValueChanged when the value changes.
    void SetIsOn(bool value);
    void SetIsOnWithoutNotify(bool value);
    std::uint64_t clickCount() const { return clicks_; }

    void OnEnable() override;
    void OnPointerClick(const PointerEventData& e) override;

    static void Fields(FieldList<Toggle>& f);

private:
    void ShowGraphic();
    bool isOn_ = true;
    std::uint64_t clicks_ = 0;
};

}  // namespace platform
