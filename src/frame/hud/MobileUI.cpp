/*
 * Chooses which touch controls are on screen and passes their state to the player's input
 * component. Each Update looks for the player if needed, works out whether a vehicle is being
 * driven, shows the matching group, feeds the input and tints the held buttons. Showing comes
 * before feeding because hidden controls count as released. The driving flag is read once per
 * pass, so both steps agree on it.
 */
#include "frame/hud/MobileUI.h"

#include <algorithm>

#include "frame/hud/SteeringWheel.h"
#include "frame/hud/TouchJoystick.h"
#include "frame/singletons/SaveConst.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/kit/character/KitButton.h"
#include "platform/kit/character/KitInput.h"
#include "platform/storage/SaveStore.h"
#include "platform/ui/Image.h"
#include "vehicles/DriveVehicles.h"

namespace game {

using namespace platform;

CD_COMPONENT(MobileUI);

namespace {
void SetActive(GameObject* go, bool value) {
    // Acts only on a real change, as this is called for several objects in every frame.
    if (go && go->activeSelf() != value) go->SetActive(value);
}
float Held(const KitButton* b) {
    // A missing, hidden or disabled button reads as 0, so a finger that was on it when it vanished
    // has no further effect.
    return b && b->isActiveAndEnabled() && b->IsPressed() ? 1.0f : 0.0f;
}
}  // namespace

void MobileUI::Fields(FieldList<MobileUI>& f) {
    f("input", &MobileUI::input);
    f("driveVehicles", &MobileUI::driveVehicles);
    f("footControls", &MobileUI::footControls);
    f("joystick", &MobileUI::joystick);
    f("jumpButton", &MobileUI::jumpButton);
    f("runButton", &MobileUI::runButton);
    f("fireButton", &MobileUI::fireButton);
    f("enterButton", &MobileUI::enterButton);
    f("vehicleControls", &MobileUI::vehicleControls);
    f("throttleButton", &MobileUI::throttleButton);
    f("brakeButton", &MobileUI::brakeButton);
    f("handbrakeButton", &MobileUI::handbrakeButton);
    f("leaveButton", &MobileUI::leaveButton);
    f("steeringWheel", &MobileUI::steeringWheel);
    f("arrowButtons", &MobileUI::arrowButtons);
    f("leftButton", &MobileUI::leftButton);
    f("rightButton", &MobileUI::rightButton);
    f("useSteeringWheel", &MobileUI::useSteeringWheel);
}

void MobileUI::Start() {
    FindPlayer();
    // The saved choice replaces the value from the scene data; without a saved one the wheel is
    // used. It is read only here, so a later change in the store does not reach this component by
    // itself.
    useSteeringWheel = SaveStore::Get().Load(SaveConst::steeringWheel, true);
    const bool driving = Driving();
    // Doing this once in Start puts the right controls up before the first Update.
    ShowControls(driving);
    Feed(driving);
}

void MobileUI::FindPlayer() {
    // Returns at once when both parts are known. Otherwise only the missing one is filled in, so a
    // reference set in the scene is kept, and the search repeats in the next Update until both are
    // found.
    if (input && driveVehicles) return;
    GameObject* player = Engine::Get().FindWithTag("Player");
    if (!player) return;
    if (!input) input = player->GetComponent<KitInput>();
    if (!driveVehicles) driveVehicles = player->GetComponent<DriveVehicles>();
}

bool MobileUI::Driving() const {
    const DriveVehicles* d = driveVehicles.get();
    // Without a vehicle component the player counts as being on foot.
    return d && (d->IsDriving || d->IsBikeDriving || d->isTrainDriving);
}

void MobileUI::Update() {
    FindPlayer();
    const bool driving = Driving();
    ShowControls(driving);
    Feed(driving);
    ShowPressed();
}

void MobileUI::OnDisable() {
    // Nothing held on screen may keep steering the player.
    if (KitInput* in = input.get()) in->TouchVertical = in->TouchHorizontal = 0;
}

void MobileUI::ShowControls(bool driving) {
    SetActive(footControls.get(), !driving);
    SetActive(vehicleControls.get(), driving);
    if (enterButton) {
        const DriveVehicles* d = driveVehicles.get();
        // The enter button needs a drivable vehicle close by and goes away once the player is
        // driving.
        SetActive(enterButton->gameObject(), !driving && d && d->VehicleDrivableNearby);
    }
    // The wheel and the arrow buttons exclude each other, and Feed reads the steering from the
    // same choice.
    if (steeringWheel) SetActive(steeringWheel->gameObject(), useSteeringWheel);
    SetActive(arrowButtons.get(), !useSteeringWheel);
}

void MobileUI::Feed(bool driving) {
    KitInput* in = input.get();
    if (!in) return;
    // Jump and the handbrake are the same action of the input layer, as are getting in and out.
    in->JumpTouchButton = driving ? handbrakeButton : jumpButton;
    in->EnterVehicleTouchButton = driving ? leaveButton : enterButton;
    // An empty reference takes the button away from the input while driving, so running and firing
    // cannot be triggered by touch there.
    in->RunTouchButton = driving ? Ref<KitButton>() : runButton;
    in->FireTouchButton = driving ? Ref<KitButton>() : fireButton;
    if (driving) {
        // Throttle alone gives 1, brake alone gives -1, and both together cancel to 0. The arrow
        // buttons work the same way, with right as 1 and left as -1.
        in->TouchVertical = Held(throttleButton.get()) - Held(brakeButton.get());
        const SteeringWheel* wheel = steeringWheel.get();
        in->TouchHorizontal = useSteeringWheel
                                  ? (wheel && wheel->isActiveAndEnabled() ? wheel->value() : 0.0f)
                                  : Held(rightButton.get()) - Held(leftButton.get());
    } else {
        const TouchJoystick* stick = joystick.get();
        // A hidden or missing joystick gives zero, which stops the movement instead of leaving the
        // last values in the input.
        const Vec2 v = stick && stick->isActiveAndEnabled() ? stick->value() : Vec2(0, 0);
        in->TouchVertical = v.y;
        in->TouchHorizontal = v.x;
    }
}

void MobileUI::ShowPressed() {
    // A held on-screen button darkens like a pressed UI button.
    for (const Ref<KitButton>* b :
         {&jumpButton, &runButton, &fireButton, &enterButton, &throttleButton, &brakeButton, &handbrakeButton,
          &leaveButton, &leftButton, &rightButton}) {
        const KitButton* button = b->get();
        // Hidden buttons keep their last tint, which is set again in the first Update that finds
        // them active.
        if (!button || !button->isActiveAndEnabled()) continue;
        if (Image* img = button->GetComponent<Image>()) {
            img->stateTint = button->IsPressed() ? Color{0.7f, 0.7f, 0.7f, 1} : Color{1, 1, 1, 1};
        }
    }
}

}  // namespace game
