#include "platform/kit/character/KitButton.h"

#include "platform/core/Time.h"
#include "platform/data/ComponentRegistry.h"

namespace platform {

void KitButton::Fields(FieldList<KitButton>&) {}
CD_COMPONENT(KitButton);

// The state for a frame is taken on its first read, so every reader in a frame agrees.
void KitButton::Refresh() const {
    const std::int64_t now = Time::frameCount();
    if (now == frame_) return;
    wasHeld_ = held_;
    held_ = touching_ || clickPending_;
    clickPending_ = false;
    frame_ = now;
}

bool KitButton::IsPressedDown() const {
    Refresh();
    return held_ && !wasHeld_;
}
bool KitButton::IsPressed() const {
    Refresh();
    return held_;
}
bool KitButton::IsPressedUp() const {
    Refresh();
    return !held_ && wasHeld_;
}

// Changes count from the next first read, which for the UI's routing at the start of a frame is that
// same frame.
void KitButton::PointerDown() {
    touching_ = true;
    clickPending_ = true;  // a tap shorter than a frame still counts as one frame held
}
void KitButton::PointerUp() {
    touching_ = false;
}
void KitButton::Click() {
    clickPending_ = true;
}

void KitButton::OnDisable() {
    // A hidden button cannot stay held.
    touching_ = false;
    clickPending_ = false;
}

}  // namespace platform
