#pragma once
// The drivable train: the kit vehicle the player boards, at the controls of the railway kit's locomotive
// on the same object. Seated, the player runs its engines: forward and back on the throttle axis, the
// brake on the handbrake (jump) button, the horn on its key or on-screen button, and the emergency brake
// on its key; the HUD shows the brake icon and the horn in place of the steering. Coasting into the
// station, the locomotive stops at the platform by itself. With nobody aboard it brakes to a stand. While
// it is driven the orbit camera looks at the train from above and behind (cameraTarget), not at the driver
// inside the cab.
#include <memory>

#include "platform/input/Input.h"
#include "platform/kit/character/KitCamera.h"
#include "platform/kit/vehicle/KitVehicle.h"
#include "platform/kit/vehicle/SetBoolVariable.h"

namespace platform {
class Image;
class KitButton;
class Locomotive;
class Sprite;
}  // namespace platform

namespace game {

class TrainControllerv2 : public platform::KitVehicle, public platform::SetBoolVariable {
public:
    platform::Ref<platform::Image> brakeButton;          // the HUD brake button's picture
    platform::Ref<platform::KitButton> HormButton;       // the horn's on-screen button
    platform::Ref<platform::GameObject> SterringButton;  // the steering control, hidden on the train
    bool isPlayerOnVehicle = false;
    platform::Ref<platform::Locomotive> _locomotive;
    std::shared_ptr<platform::Sprite> brakeIcon;
    std::shared_ptr<platform::Sprite> defaultBrakeIcon;  // the brake button's own, taken at start
    bool isDone = false;
    platform::KeyCode HornKey = platform::KeyCode::Q;
    platform::KeyCode EmergencyBrakeKey = platform::KeyCode::R;
    platform::Ref<platform::Transform> cameraTarget;  // what the camera follows while the train is driven
    platform::KitCameraState trainCamera{"Train", {0, 1.5f, 0}, 18, {0, 0, 0}};

    // The player-control switch: the driver calls it as the player boards and after the player left.
    void SetBool(bool value) override { isPlayerOnVehicle = value; }

    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    static void Fields(platform::FieldList<TrainControllerv2>& f);

private:
    void ApplyInput();
    // The orbit camera onto the train (true) or back to whom it followed.
    void FollowTrain(bool on);
    platform::Ref<platform::KitCamera> camera_;
    platform::Ref<platform::Transform> cameraWasOn_;
    bool following_ = false;
};

}  // namespace game
