/*
 * Merges keys, touch buttons and axes into one snapshot per frame and answers reads from it.
 * Whichever comes first in a frame, a read or the component's own update, takes the snapshot;
 * later reads in that frame reuse it. Button edges come from comparing this snapshot with the one
 * before. Enabled layers also sit in a shared list, whose last entry is the current one.
 */
#include "platform/kit/character/KitInput.h"

#include <algorithm>
#include <vector>

#include "platform/core/Time.h"
#include "platform/data/ComponentRegistry.h"

namespace platform {

namespace {
// A static inside a function is built on first use, so the list exists whenever the first layer
// asks for it.
std::vector<Ref<KitInput>>& Enabled() {
    static std::vector<Ref<KitInput>> list;
    return list;
}
}  // namespace

void KitInput::Fields(FieldList<KitInput>& f) {
    // Key bindings are stored as key names, converted on reading and writing, and not as raw key
    // numbers.
    f.Property<std::string>(
        "JumpKey", [](const KitInput& k) { return std::string(Input::KeyName(k.JumpKey)); },
        [](KitInput& k, const std::string& v) { k.JumpKey = Input::KeyFromName(v); });
    f.Property<std::string>(
        "RunKey", [](const KitInput& k) { return std::string(Input::KeyName(k.RunKey)); },
        [](KitInput& k, const std::string& v) { k.RunKey = Input::KeyFromName(v); });
    f.Property<std::string>(
        "PickUpKey", [](const KitInput& k) { return std::string(Input::KeyName(k.PickUpKey)); },
        [](KitInput& k, const std::string& v) { k.PickUpKey = Input::KeyFromName(v); });
    f.Property<std::string>(
        "FireKey", [](const KitInput& k) { return std::string(Input::KeyName(k.FireKey)); },
        [](KitInput& k, const std::string& v) { k.FireKey = Input::KeyFromName(v); });
    f.Property<std::string>(
        "AimKey", [](const KitInput& k) { return std::string(Input::KeyName(k.AimKey)); },
        [](KitInput& k, const std::string& v) { k.AimKey = Input::KeyFromName(v); });
    f.Property<std::string>(
        "EnterVehicleKey", [](const KitInput& k) { return std::string(Input::KeyName(k.EnterVehicleKey)); },
        [](KitInput& k, const std::string& v) { k.EnterVehicleKey = Input::KeyFromName(v); });
    f("JumpTouchButton", &KitInput::JumpTouchButton);
    f("RunTouchButton", &KitInput::RunTouchButton);
    f("PickUpTouchButton", &KitInput::PickUpTouchButton);
    f("FireTouchButton", &KitInput::FireTouchButton);
    f("AimTouchButton", &KitInput::AimTouchButton);
    f("EnterVehicleTouchButton", &KitInput::EnterVehicleTouchButton);
}
CD_COMPONENT(KitInput);

KitInput* KitInput::Current() {
    auto& list = Enabled();
    // Empty references go first, so that back() is a live layer. When the newest layer is
    // disabled, the one enabled before it takes over again.
    std::erase_if(list, [](const Ref<KitInput>& r) { return !r; });
    return list.empty() ? nullptr : list.back().get();
}

void KitInput::OnEnable() {
    Enabled().emplace_back(this);
}

void KitInput::OnDisable() {
    std::erase_if(Enabled(), [this](const Ref<KitInput>& r) { return !r || r.get() == this; });
}

void KitInput::Update() {
    // Keeps the snapshots one frame apart even when nobody reads the buttons; otherwise an old
    // press could show up as a fresh edge much later.
    Refresh();
}

// One snapshot per frame, taken on the first read, so that the order of updates does not matter.
void KitInput::Refresh() const {
    const std::int64_t now = Time::frameCount();
    if (now == frame_) return;
    frame_ = now;
    // Both arrays must keep the order of the Button enum, since GetButton indexes the results by
    // it.
    const KeyCode keys[ButtonCount] = {JumpKey, RunKey, PickUpKey, FireKey, AimKey, EnterVehicleKey};
    const Ref<KitButton>* touch[ButtonCount] = {&JumpTouchButton, &RunTouchButton, &PickUpTouchButton,
                                                &FireTouchButton, &AimTouchButton, &EnterVehicleTouchButton};
    for (int i = 0; i < ButtonCount; ++i) {
        wasHeld_[i] = held_[i];
        // Mouse buttons pressed at an open panel (a phone over the running game) are the panel's.
        const bool mouse = keys[i] >= KeyCode::Mouse0 && keys[i] <= KeyCode::Mouse2;
        const bool readable = keys[i] != KeyCode::None && !(mouse && Input::pointerTakenByUi());
        bool held = readable && Input::GetKey(keys[i]);
        // A key that went down and up between two frames still counts as held for this frame.
        held = held || (readable && Input::GetKeyDown(keys[i]));
        // A touch button counts even when the key is unbound or the mouse belongs to the UI.
        if (const KitButton* b = touch[i]->get()) held = held || b->IsPressed();
        held_[i] = held;
    }
    // Stick and touch together cannot exceed full deflection: 0.8 + 0.6 gives 1.
    vertical_ = std::clamp(Input::GetAxis("Vertical") + TouchVertical, -1.0f, 1.0f);
    horizontal_ = std::clamp(Input::GetAxis("Horizontal") + TouchHorizontal, -1.0f, 1.0f);
}

float KitInput::VerticalAxis() const {
    Refresh();
    return vertical_;
}

float KitInput::HorizontalAxis() const {
    Refresh();
    return horizontal_;
}

KitButtonState KitInput::GetButton(Button b) const {
    if (b < 0 || b >= ButtonCount) return {};
    Refresh();
    // A key held in frames 10 and 11 reads down and held in 10, held alone in 11, and up in 12.
    return {held_[b] && !wasHeld_[b], held_[b], !held_[b] && wasHeld_[b]};
}

}  // namespace platform
