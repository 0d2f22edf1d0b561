#pragma once
// The main game's touch controls, working with the mouse and with fingers beside the keyboard and
// controller. On foot: a stick to walk, jump, run, fire, and get in (shown while a vehicle is in reach).
// In a vehicle: throttle, brake, handbrake, get out, and steering by the wheel or by left and right
// buttons as the saved control scheme says. They feed the player's input layer directly: the buttons
// become its touch buttons and the stick, pedals and steering its touch axes.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace platform {
class GameObject;
class KitButton;
class KitInput;
template <class T>
class FieldList;
}  // namespace platform

namespace game {

class DriveVehicles;
class SteeringWheel;
class TouchJoystick;

class MobileUI : public platform::Component {
public:
    // Found on the object tagged "Player" when left empty.
    platform::Ref<platform::KitInput> input;
    platform::Ref<DriveVehicles> driveVehicles;

    platform::Ref<platform::GameObject> footControls;
    platform::Ref<TouchJoystick> joystick;
    platform::Ref<platform::KitButton> jumpButton, runButton, fireButton, enterButton;

    platform::Ref<platform::GameObject> vehicleControls;
    platform::Ref<platform::KitButton> throttleButton, brakeButton, handbrakeButton, leaveButton;
    platform::Ref<SteeringWheel> steeringWheel;
    // The left and right buttons, under one object shown in their scheme.
    platform::Ref<platform::GameObject> arrowButtons;
    platform::Ref<platform::KitButton> leftButton, rightButton;

    // The saved control scheme: true steers by the wheel, false by the arrow buttons.
    bool useSteeringWheel = true;

    // Whether the player is at the controls of a vehicle of any kind.
    bool Driving() const;

    void Start() override;
    void Update() override;
    void OnDisable() override;
    static void Fields(platform::FieldList<MobileUI>& f);

private:
    void FindPlayer();
    void ShowControls(bool driving);
    void Feed(bool driving);
    void ShowPressed();
};

}  // namespace game
