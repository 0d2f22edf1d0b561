#pragma once
// The character kit's input layer: movement axes and the action buttons, each with went-down, held and
// went-up states, merged from the keyboard and mouse, game-controller sticks (through the named axes) and
// on-screen touch buttons. The scene's enabled KitInput is reached through KitInput::Current().
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/input/Input.h"
#include "platform/kit/character/KitButton.h"

namespace platform {

template <class T>
class FieldList;

struct KitButtonState {
    bool down = false;  // went down this frame
    bool held = false;
    bool up = false;  // went up this frame
};

class KitInput : public Component {
public:
    enum Button { Jump, Run, PickUp, Fire, Aim, EnterVehicleButton, ButtonCount };

    // Key bindings (mouse buttons are keys Mouse0..Mouse2).
    KeyCode JumpKey = KeyCode::Space;
    KeyCode RunKey = KeyCode::LeftShift;
    KeyCode PickUpKey = KeyCode::E;
    KeyCode FireKey = KeyCode::Mouse0;
    KeyCode AimKey = KeyCode::Mouse1;
    KeyCode EnterVehicleKey = KeyCode::F;
    // On-screen buttons; each may be empty.
    Ref<KitButton> JumpTouchButton, RunTouchButton, PickUpTouchButton, FireTouchButton, AimTouchButton,
        EnterVehicleTouchButton;
    // Set by a touch joystick; added to the named axes and clamped.
    float TouchVertical = 0;
    float TouchHorizontal = 0;

    float VerticalAxis() const;
    float HorizontalAxis() const;
    KitButtonState GetButton(Button b) const;
    bool GetButtonDown(Button b) const { return GetButton(b).down; }
    bool GetButtonHeld(Button b) const { return GetButton(b).held; }
    bool GetButtonUp(Button b) const { return GetButton(b).up; }

    // The last enabled input layer, or nullptr.
    static KitInput* Current();

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    static void Fields(FieldList<KitInput>& f);

private:
    void Refresh() const;
    mutable bool held_[ButtonCount] = {};
    mutable bool wasHeld_[ButtonCount] = {};
    mutable float vertical_ = 0, horizontal_ = 0;
    mutable std::int64_t frame_ = -1;
};

}  // namespace platform
