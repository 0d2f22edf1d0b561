/*
 * Passes the player's input to the locomotive each frame and switches the camera and HUD to suit.
 * SetBool and the inherited IsOn choose between three states: nobody aboard, seated with the
 * engine off, and driving. Update settles the camera first, then the engines and brake, and
 * LateUpdate sets the HUD. Without a locomotive Update does nothing.
 */
#include "vehicles/train/TrainControllerv2.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/kit/character/KitButton.h"
#include "platform/kit/character/KitInput.h"
#include "platform/railkit/Locomotive.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"

namespace game {

using namespace platform;

namespace {
// Skips a null object and one already in the wanted state, so it can be called every frame.
void Show(GameObject* go, bool on) {
    if (go && go->activeSelf() != on) go->SetActive(on);
}
}  // namespace

void TrainControllerv2::Fields(FieldList<TrainControllerv2>& f) {
    f.Inherit<KitVehicle>();
    f("brakeButton", &TrainControllerv2::brakeButton);
    f("HormButton", &TrainControllerv2::HormButton);
    f("SterringButton", &TrainControllerv2::SterringButton);
    f("isPlayerOnVehicle", &TrainControllerv2::isPlayerOnVehicle);
    f("_locomotive", &TrainControllerv2::_locomotive);
    f("brakeIcon", &TrainControllerv2::brakeIcon);
    f("defaultBrakeIcon", &TrainControllerv2::defaultBrakeIcon);
    f("isDone", &TrainControllerv2::isDone);
    f("cameraTarget", &TrainControllerv2::cameraTarget);
    f("trainCamera", &TrainControllerv2::trainCamera);
    // Both keys are stored by name, converted through Input on the way out and in.
    f.Property<std::string>(
        "HornKey", [](const TrainControllerv2& t) { return std::string(Input::KeyName(t.HornKey)); },
        [](TrainControllerv2& t, const std::string& v) { t.HornKey = Input::KeyFromName(v); });
    f.Property<std::string>(
        "EmergencyBrakeKey",
        [](const TrainControllerv2& t) { return std::string(Input::KeyName(t.EmergencyBrakeKey)); },
        [](TrainControllerv2& t, const std::string& v) { t.EmergencyBrakeKey = Input::KeyFromName(v); });
}
CD_COMPONENT(TrainControllerv2);

void TrainControllerv2::Awake() {
    KitVehicle::Awake();
    // The driver keeps a train's driver on the seat after every frame's updates.
    isTrain = true;
}

void TrainControllerv2::Start() {
    // Taken before LateUpdate first changes the picture, as this is what the button shows again
    // while the engine is off.
    if (brakeButton) defaultBrakeIcon = brakeButton->sprite;
    if (!_locomotive) _locomotive = GetComponent<Locomotive>();
    if (!_locomotive) Log::Warning("TrainControllerv2 {}: no locomotive on the train", gameObject()->name);
}

void TrainControllerv2::Update() {
    Locomotive* loco = _locomotive.get();
    if (!loco) return;
    // Comes before the return below, so that leaving the train also gives the camera back.
    FollowTrain(isPlayerOnVehicle && IsOn);
    if (!isPlayerOnVehicle) {
        // Nobody at the controls: the engines stop and the brake holds.
        loco->EnginesOff();
        loco->SetAcceleration(0);
        loco->SetBrake(1);
        return;
    }
    if (IsOn) {
        isDone = true;
        loco->EnginesOn();
        ApplyInput();
    } else {
        // The brake is not touched here, so a train just boarded is still held by the full brake
        // set while it was empty.
        loco->EnginesOff();
        loco->SetAcceleration(0);
    }
}

void TrainControllerv2::FollowTrain(bool on) {
    // Acts only on a change. following_ is set after a camera is found, so a missing one is looked
    // for again next frame.
    if (on == following_ || !cameraTarget) return;
    if (!camera_ && Engine::Exists()) camera_ = Engine::Get().FindObjectOfType<KitCamera>();
    KitCamera* cam = camera_.get();
    if (!cam) return;
    following_ = on;
    if (on) {
        cameraWasOn_ = cam->target;
        bool known = false;
        for (const KitCameraState& st : cam->CameraStates)
            known = known || st.StateName == trainCamera.StateName;
        // Added only if no state has this name, or each new ride would append another copy.
        if (!known) cam->CameraStates.push_back(trainCamera);
        cam->SetTarget(cameraTarget.get());
        cam->SetCameraState(trainCamera.StateName);
        // From behind the train, looking the way it runs.
        const Vec3 f = transform()->forward();
        // Yaw is measured from +z towards +x: a train facing +z gives 0 degrees, one facing +x
        // gives 90.
        cam->Yaw = std::atan2(f.x, f.z) * kRad2Deg;
        cam->Pitch = 12;
        cam->headingTarget = transform();  // and round the loop
    } else {
        // Cleared only while it is still this train, so a heading set by something else stays.
        if (cam->headingTarget.get() == transform()) cam->headingTarget = nullptr;
        if (cameraWasOn_) cam->SetTarget(cameraWasOn_.get());
    }
}

// The HUD after its own per-frame layout, which shows the steering control for every vehicle.
void TrainControllerv2::LateUpdate() {
    if (!isPlayerOnVehicle) return;
    if (brakeButton) brakeButton->sprite = IsOn && brakeIcon ? brakeIcon : defaultBrakeIcon;
    Show(SterringButton.get(), !IsOn);
    Show(HormButton ? HormButton->gameObject() : nullptr, IsOn);
}

void TrainControllerv2::ApplyInput() {
    Locomotive* loco = _locomotive.get();
    KitInput* in = KitInput::Current();
    if (Input::GetKeyDown(EmergencyBrakeKey)) loco->EmergencyBrake();
    // While the emergency brakes are on, the throttle, the brake button and the horn are all
    // ignored.
    if (loco->emergencyBrakesOn()) return;
    const float v = in ? in->VerticalAxis() : 0.0f;
    // Only the axis's sign counts: 0.2 asks for the full 1, and -0.2 for -1.
    loco->SetAcceleration(v > 0 ? 1.0f : v < 0 ? -1.0f : 0.0f);
    loco->SetBrake(in && in->GetButtonHeld(KitInput::Jump) ? 1.0f : 0.0f);
    if ((HormButton && HormButton->IsPressedDown()) || Input::GetKeyDown(HornKey)) loco->Horn();
}

}  // namespace game
