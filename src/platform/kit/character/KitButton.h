#pragma once
// An on-screen touch button with went-down, held and went-up states that last one whole frame each,
// like a key. The UI's pointer routing presses and releases it; a scripted press is a Click.
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/ui/PointerHandler.h"

namespace platform {

template <class T>
class FieldList;

class KitButton : public Component, public PointerHandler {
public:
    // Went down this frame.
    bool IsPressedDown() const;
    // Held this frame.
    bool IsPressed() const;
    // Went up this frame.
    bool IsPressedUp() const;

    void PointerDown();
    void PointerUp();
    // Down for one frame, up the next.
    void Click();

    void OnPointerDown(const PointerEventData&) override { PointerDown(); }
    void OnPointerUp(const PointerEventData&) override { PointerUp(); }

    void OnDisable() override;
    static void Fields(FieldList<KitButton>& f);

private:
    void Refresh() const;
    bool touching_ = false;
    mutable bool clickPending_ = false;
    mutable bool held_ = false;
    mutable bool wasHeld_ = false;
    mutable std::int64_t frame_ = -1;
};

}  // namespace platform
