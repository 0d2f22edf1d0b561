// The train at the player's controls: the throttle axis drives it both ways, the handbrake button brakes,
// the horn and emergency-brake keys work, the HUD swaps the brake icon and shows the horn for the
// steering; the emergency brake shuts the controls out until it lets go; left alone it brakes to a stand.
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/kit/character/KitButton.h"
#include "platform/kit/character/KitInput.h"
#include "platform/railkit/Locomotive.h"
#include "platform/railkit/RailPath.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"
#include "vehicles/train/TrainControllerv2.h"

using namespace platform;
using game::TrainControllerv2;

namespace {

class TrainControlsTest : public ::testing::Test {
protected:
    Engine engine;
    TrainControllerv2* train = nullptr;
    Locomotive* loco = nullptr;
    Image* brakeImage = nullptr;
    GameObject* steering = nullptr;
    KitButton* horn = nullptr;
    std::shared_ptr<Sprite> handbrakeSprite = std::make_shared<Sprite>(),
                            brakeSprite = std::make_shared<Sprite>();

    void SetUp() override {
        Log::SetConsole(false);
        Input::Reset();
        engine.Service<InputService>();
        GameObject::Create("Player")->AddComponent<KitInput>();
        auto* rail = GameObject::Create("Rail")->AddComponent<RailPath>();
        rail->loop = true;
        rail->points = {{0, 0, 0}, {0, 0, 500}, {200, 0, 500}, {200, 0, 0}};
        GameObject* go = GameObject::Create("Train");
        loco = go->AddComponent<Locomotive>();
        loco->rail = rail;
        train = go->AddComponent<TrainControllerv2>();
        brakeImage = GameObject::Create("BrakeIcon")->AddComponent<Image>();
        brakeImage->sprite = handbrakeSprite;
        steering = GameObject::Create("Wheel");
        horn = GameObject::Create("Horn")->AddComponent<KitButton>();
        horn->gameObject()->SetActive(false);
        train->brakeButton = brakeImage;
        train->SterringButton = steering;
        train->HormButton = horn;
        train->brakeIcon = brakeSprite;
        Steps(1);
    }
    void TearDown() override { Input::Reset(); }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) engine.Tick(0.02f);
    }
    void Board() {
        train->SetBool(true);
        train->IsOn = true;  // seated: the driver switches the engine on
    }
};

}  // namespace

TEST_F(TrainControlsTest, ThePlayerDrivesBrakesAndSoundsTheHornFromTheBindings) {
    EXPECT_TRUE(train->isTrain);
    EXPECT_EQ(train->_locomotive.get(), loco);
    Board();
    Input::QueueAxis("Vertical", 1);
    Steps(250);
    EXPECT_TRUE(loco->enginesOn());
    EXPECT_NEAR(loco->speed(), 5 * (loco->tractionAcceleration - loco->rollingResistance), 0.3f);
    EXPECT_TRUE(train->isDone);
    // The HUD: the brake icon on the handbrake button, the horn in place of the steering.
    EXPECT_EQ(brakeImage->sprite, brakeSprite);
    EXPECT_FALSE(steering->activeSelf());
    EXPECT_TRUE(horn->gameObject()->activeSelf());

    Input::QueueAxis("Vertical", 0);
    Input::QueueKey(KeyCode::Space, true);
    Steps(2);
    EXPECT_FLOAT_EQ(loco->brakeInput(), 1);
    const float v = loco->speed();
    Steps(25);
    EXPECT_NEAR(loco->speed(), v - 0.5f * (loco->brakeDeceleration + loco->rollingResistance), 0.1f);
    Input::QueueKey(KeyCode::Space, false);

    Input::QueueKey(KeyCode::Q, true);
    Steps(1);
    Input::QueueKey(KeyCode::Q, false);
    Steps(1);
    horn->Click();
    Steps(2);
    EXPECT_EQ(loco->hornCount(), 2) << "once for the key press, once for the button";

    // Back: the other way along the track.
    Input::QueueAxis("Vertical", -1);
    Steps(400);
    EXPECT_LT(loco->speed(), -1);
    Input::QueueAxis("Vertical", 0);
}

TEST_F(TrainControlsTest, TheEmergencyBrakeShutsTheControlsOutUntilItLetsGo) {
    Board();
    Input::QueueAxis("Vertical", 1);
    Steps(500);
    ASSERT_GT(loco->speed(), 10);
    Input::QueueKey(KeyCode::R, true);
    Steps(1);
    Input::QueueKey(KeyCode::R, false);
    EXPECT_TRUE(loco->emergencyBrakesOn());
    Steps(150);  // the throttle still held
    EXPECT_EQ(loco->speed(), 0);
    EXPECT_TRUE(loco->emergencyBrakesOn());
    Steps(static_cast<int>(loco->emergencyReleaseDelay / 0.02f) + 5);
    EXPECT_FALSE(loco->emergencyBrakesOn());
    Steps(50);
    EXPECT_GT(loco->speed(), 0.5f) << "the controls are back";
}

TEST_F(TrainControlsTest, OffItsEngineTheHudIsPutBackAndLeftAloneItBrakesToAStand) {
    Board();
    Input::QueueAxis("Vertical", 1);
    Steps(400);
    // Getting out: the engine goes off first, then the control switch.
    train->IsOn = false;
    Steps(1);
    EXPECT_FALSE(loco->enginesOn());
    EXPECT_EQ(brakeImage->sprite, handbrakeSprite);
    EXPECT_TRUE(steering->activeSelf());
    EXPECT_FALSE(horn->gameObject()->activeSelf());
    train->SetBool(false);
    const float v = loco->speed();
    ASSERT_GT(v, 5);
    Steps(static_cast<int>(v / (loco->brakeDeceleration + loco->rollingResistance) / 0.02f) + 10);
    EXPECT_EQ(loco->speed(), 0);
}
