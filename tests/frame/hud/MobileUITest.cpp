/*
 * Builds the touch controls over a player and checks that finger presses come out as the input
 * layer's axes and held buttons. Pointer events go in through the UI service by finger id and
 * screen position, a few frames run, and the result is read from KitInput. The driving state
 * decides whether the foot or the vehicle controls are active, and a saved setting picks the
 * steering wheel or the arrow buttons. Each test must call Build first, because the fixture's
 * pointers are null until then.
 */
#include "frame/hud/MobileUI.h"

#include <gtest/gtest.h>

#include "frame/hud/SteeringWheel.h"
#include "frame/hud/TouchJoystick.h"
#include "frame/singletons/SaveConst.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/kit/character/KitButton.h"
#include "platform/kit/character/KitInput.h"
#include "platform/storage/SaveStore.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIService.h"
#include "support/TempDataDir.h"
#include "support/UiObjects.h"
#include "vehicles/DriveVehicles.h"

using namespace platform;
using namespace game;
using namespace testing_support;

namespace {

// The main game's touch controls, laid out as in the scene, over a player with its input layer.
class MobileUITest : public ::testing::Test {
protected:
    void Build(bool steeringWheel) {
        // Stored before the MobileUI is created, so the choice of steering scheme is already in
        // place when the controls first run.
        SaveStore::Get().Save(SaveConst::steeringWheel, steeringWheel);
        GameObject* player = GameObject::Create("Player");
        player->tag = "Player";
        input = player->AddComponent<KitInput>();
        drive = player->AddComponent<DriveVehicles>();
        GameObject* canvas = UiCanvas("HUD");
        ui = canvas->AddComponent<MobileUI>();
        GameObject* foot = UiChild(canvas, "Foot", {0, 0}, {1280, 720});
        ui->footControls = foot;
        ui->joystick = UiControl<TouchJoystick>(foot, "Stick", {-450, -170}, {240, 240});
        GameObject* stick = ui->joystick->gameObject();
        ui->joystick->knob = UiChild(stick, "Knob", {0, 0}, {100, 100})->GetComponent<RectTransform>();
        ui->jumpButton = Button(foot, "Jump", {300, -250});
        ui->runButton = Button(foot, "Run", {450, -100});
        ui->fireButton = Button(foot, "Fire", {480, -250});
        ui->enterButton = Button(foot, "Enter", {300, -100});
        GameObject* vehicle = UiChild(canvas, "Vehicle", {0, 0}, {1280, 720});
        ui->vehicleControls = vehicle;
        ui->throttleButton = Button(vehicle, "Gas", {500, -200});
        ui->brakeButton = Button(vehicle, "Brake", {330, -250});
        ui->handbrakeButton = Button(vehicle, "Handbrake", {330, -80});
        ui->leaveButton = Button(vehicle, "Leave", {500, -30});
        ui->steeringWheel = UiControl<SteeringWheel>(vehicle, "Wheel", {-450, -170}, {260, 260});
        ui->arrowButtons = UiChild(vehicle, "Arrows", {0, 0}, {1280, 720});
        ui->leftButton = Button(ui->arrowButtons.get(), "Left", {-540, -200});
        ui->rightButton = Button(ui->arrowButtons.get(), "Right", {-380, -200});
        engine.Tick(0.02f);
    }
    // Within a group the buttons sit at least 150 units apart along one axis. At 120 by 120 they
    // do not overlap, so a press at one centre cannot land on a neighbour.
    static KitButton* Button(GameObject* parent, const char* name, Vec2 at) {
        return UiControl<KitButton>(parent, name, at, {120, 120});
    }
    static Vec2 Centre(Component* c) { return c->GetComponent<RectTransform>()->GetScreenRect().center(); }
    // Each id stands for one finger, so two ids can hold two controls at once. The tests run
    // frames afterwards before they read the input layer.
    void Pointer(int id, PointerEvent::Kind kind, Vec2 at) {
        engine.FindService<UIService>()->Route(id, kind, at);
    }
    void Frames(int n = 2) {
        for (int i = 0; i < n; ++i) engine.Tick(0.02f);
    }

    // Declared ahead of the engine, so the temporary directory is there before the engine starts
    // and is removed only after it is gone.
    testing_support::TempDataDir dir;
    Engine engine;
    KitInput* input = nullptr;
    DriveVehicles* drive = nullptr;
    MobileUI* ui = nullptr;
};

}  // namespace

TEST_F(MobileUITest, OnFootTheStickWalksAndTheButtonsAreTheInputLayersWhileASecondFingerFires) {
    Build(true);
    EXPECT_TRUE(ui->footControls->activeSelf());
    EXPECT_FALSE(ui->vehicleControls->activeSelf());
    EXPECT_FALSE(ui->enterButton->gameObject()->activeSelf()) << "no vehicle in reach";
    // Compares identity, not state: the input layer's slot must refer to this very widget for a
    // press on it to count as a jump.
    EXPECT_EQ(input->JumpTouchButton.get(), ui->jumpButton.get());
    EXPECT_EQ(input->FireTouchButton.get(), ui->fireButton.get());

    // One finger pushes the stick up and to the right; another holds fire.
    const Vec2 c = Centre(ui->joystick.get());
    const float half = ui->joystick->GetComponent<RectTransform>()->GetScreenRect().width * 0.5f;
    Pointer(1, PointerEvent::Down, c);
    // Screen y grows downward, so minus half pushes the stick up. The push to the corner is (1, 1)
    // in half widths, with a length of 1.414, yet each axis reads 0.707: the stick limits its push
    // to a circle, not to a square.
    Pointer(1, PointerEvent::Move, c + Vec2(half, -half));
    Pointer(2, PointerEvent::Down, Centre(ui->fireButton.get()));
    Frames();
    EXPECT_NEAR(input->VerticalAxis(), 0.707f, 0.01f);
    EXPECT_NEAR(input->HorizontalAxis(), 0.707f, 0.01f);
    EXPECT_TRUE(input->GetButtonHeld(KitInput::Fire));
    Pointer(1, PointerEvent::Up, c + Vec2(half, -half));
    Frames();
    EXPECT_EQ(input->VerticalAxis(), 0);
    EXPECT_TRUE(input->GetButtonHeld(KitInput::Fire)) << "lifting one finger leaves the other's press";
    Pointer(2, PointerEvent::Up, Centre(ui->fireButton.get()));

    drive->VehicleDrivableNearby = true;
    Frames();
    EXPECT_TRUE(ui->enterButton->gameObject()->activeSelf());
    EXPECT_EQ(input->EnterVehicleTouchButton.get(), ui->enterButton.get());
}

TEST_F(MobileUITest, InAVehicleThePedalsHandbrakeAndWheelDrive) {
    Build(true);
    // Setting this flag is enough to switch the controls over; the test needs no vehicle object.
    drive->isTrainDriving = true;
    Frames();
    EXPECT_FALSE(ui->footControls->activeSelf());
    EXPECT_TRUE(ui->vehicleControls->activeSelf());
    EXPECT_TRUE(ui->steeringWheel->gameObject()->activeSelf());
    EXPECT_FALSE(ui->arrowButtons->activeSelf());
    // Entering and leaving share one slot in the input layer, so the button behind it has to
    // change along with the visible group.
    EXPECT_EQ(input->EnterVehicleTouchButton.get(), ui->leaveButton.get());

    Pointer(1, PointerEvent::Down, Centre(ui->throttleButton.get()));
    Frames();
    EXPECT_EQ(input->VerticalAxis(), 1);
    Pointer(1, PointerEvent::Up, Centre(ui->throttleButton.get()));
    // Finger 1 has left the throttle before it lands on the brake, so the -1 below comes from the
    // brake alone.
    Pointer(1, PointerEvent::Down, Centre(ui->brakeButton.get()));
    Pointer(2, PointerEvent::Down, Centre(ui->handbrakeButton.get()));
    Frames();
    EXPECT_EQ(input->VerticalAxis(), -1);
    EXPECT_TRUE(input->GetButtonHeld(KitInput::Jump)) << "the handbrake is the input layer's jump";
    Pointer(1, PointerEvent::Up, Centre(ui->brakeButton.get()));
    Pointer(2, PointerEvent::Up, Centre(ui->handbrakeButton.get()));

    // A quarter turn clockwise, from the wheel's top to its right.
    const Vec2 w = Centre(ui->steeringWheel.get());
    // The three points lie at 0, 45 and 90 degrees clockwise from the top. The axis is the turn
    // divided by the wheel's maxAngle, hence 90 / maxAngle.
    Pointer(3, PointerEvent::Down, w + Vec2(0, -100));
    Pointer(3, PointerEvent::Move, w + Vec2(70, -70));
    Pointer(3, PointerEvent::Move, w + Vec2(100, 0));
    Frames();
    EXPECT_NEAR(input->HorizontalAxis(), 90.0f / ui->steeringWheel->maxAngle, 0.01f);
    Pointer(3, PointerEvent::Up, w + Vec2(100, 0));
    // Thirty frames are 0.6 s, time enough for the released wheel to come to rest at exactly 0.
    Frames(30);
    EXPECT_EQ(input->HorizontalAxis(), 0) << "let go, the wheel turns back";

    drive->isTrainDriving = false;
    Frames();
    EXPECT_TRUE(ui->footControls->activeSelf());
    // While driving, the handbrake answered as jump, so this checks that the slot is handed back
    // to the jump button on foot.
    EXPECT_EQ(input->JumpTouchButton.get(), ui->jumpButton.get());
}

TEST_F(MobileUITest, TheArrowSchemeSteersByItsButtons) {
    Build(false);
    drive->isTrainDriving = true;
    Frames();
    EXPECT_FALSE(ui->steeringWheel->gameObject()->activeSelf());
    EXPECT_TRUE(ui->arrowButtons->activeSelf());
    Pointer(1, PointerEvent::Down, Centre(ui->leftButton.get()));
    Frames();
    EXPECT_EQ(input->HorizontalAxis(), -1);
    // Left is released before right is pressed, so the two directions are not held together and
    // the axis shows one button at a time.
    Pointer(1, PointerEvent::Up, Centre(ui->leftButton.get()));
    Pointer(1, PointerEvent::Down, Centre(ui->rightButton.get()));
    Frames();
    EXPECT_EQ(input->HorizontalAxis(), 1);
}
