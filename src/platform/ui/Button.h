#pragma once
// A control that raises onClick when a press is released over it.
#include <cstdint>

#include "platform/core/Event.h"
#include "platform/ui/Selectable.h"

namespace platform {

class Button : public Selectable {
public:
    ButtonClickedEvent onClick;

    // Clicks delivered so far; lets a scripted press tell whether it reached this very button.
    std::uint64_t clickCount() const { return clicks_; }

    void OnPointerClick(const PointerEventData& e) override;

    static void Fields(FieldList<Button>& f);

private:
    std::uint64_t clicks_ = 0;
};

}  // namespace platform
