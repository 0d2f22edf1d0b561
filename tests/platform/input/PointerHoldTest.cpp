// The window's hold on the pointer, on the offscreen video driver: held while the player looks round with
// the mouse (the orbit camera), let go while a panel takes the pointer, while the window may not hold it
// (no focus, the developer overlay), while a vehicle's camera has the view (the HUD's buttons are the
// pointer's then) and where nothing looks round (the menus).
#include <gtest/gtest.h>

#include "../render/RenderFixture.h"
#include "../ui/UiFixture.h"
#include "platform/input/InputBindings.h"
#include "platform/input/SdlInput.h"
#include "platform/kit/character/KitCamera.h"
#include "platform/ui/ModalPanel.h"
#include "platform/ui/UiExtensions.h"

using namespace platform;

namespace {

class PointerHoldTest : public uitest::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        window = rendertest::OpenTestWindow();
        if (!window) GTEST_SKIP() << "no offscreen window";
        input = std::make_unique<SdlInput>(InputBindings::Defaults());
    }
    void TearDown() override {
        input.reset();
        window.reset();
        UiFixture::TearDown();
    }
    // One frame of the window loop: the engine's step, then the window's hold.
    bool Held(bool windowAllows = true) {
        Frame();
        input->EndEvents(window->sdl(), 1.0f / 60.0f, windowAllows);
        EXPECT_EQ(Input::pointerHeld(), input->holdingPointer());
        return input->holdingPointer();
    }
    std::unique_ptr<Window> window;
    std::unique_ptr<SdlInput> input;
};

}  // namespace

TEST_F(PointerHoldTest, HeldWhilePlayingAndLetGoWhileAPanelTakesIt) {
    Canvas* canvas = MakeCanvas();
    Image* backdrop = MakeImage("Popup", canvas->gameObject(), 0, 0, 1280, 720);
    auto* group = backdrop->gameObject()->AddComponent<CanvasGroup>();
    ui::SetVisibleAndInteractable(group, false);
    backdrop->gameObject()->AddComponent<ModalPanel>();
    EXPECT_FALSE(Held()) << "nothing looks round: the menus' pointer";

    auto* look = GameObject::Create("CameraObject")->AddComponent<KitCamera>();
    EXPECT_TRUE(Held());
    ui::SetVisibleAndInteractable(group, true);
    EXPECT_FALSE(Held()) << "a popup is open";
    ui::SetVisibleAndInteractable(group, false);
    EXPECT_TRUE(Held());
    EXPECT_FALSE(Held(false)) << "no focus, or the overlay is open";
    EXPECT_TRUE(Held());
    look->SetEnabled(false);
    EXPECT_FALSE(Held()) << "a vehicle's camera has the view";
    look->SetEnabled(true);
    look->UseInput = false;
    EXPECT_FALSE(Held()) << "a camera that does not look round with the mouse";
}

// A held pointer has no cursor to aim with: its presses are the game's, not the buttons'.
TEST_F(PointerHoldTest, PressesOfAHeldPointerDoNotReachTheButtons) {
    int clicks = 0;
    MakeButton("Button", MakeCanvas()->gameObject(), 0, 0, 1280, 720, &clicks);
    GameObject::Create("CameraObject")->AddComponent<KitCamera>();
    ASSERT_TRUE(Held());
    Tap({640, 360});
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(Held(false));
    Tap({640, 360});
    EXPECT_EQ(clicks, 1);
}

// The middle button lets go of the held pointer, so the on-screen buttons can be reached with the mouse
// alone, and takes it again; a panel opening ends the letting go.
TEST_F(PointerHoldTest, TheMiddleButtonLetsGoAndTakesItAgain) {
    Canvas* canvas = MakeCanvas();
    Image* backdrop = MakeImage("Popup", canvas->gameObject(), 0, 0, 1280, 720);
    auto* group = backdrop->gameObject()->AddComponent<CanvasGroup>();
    ui::SetVisibleAndInteractable(group, false);
    backdrop->gameObject()->AddComponent<ModalPanel>();
    GameObject::Create("CameraObject")->AddComponent<KitCamera>();
    ASSERT_TRUE(Held());
    auto middle = [&] {
        SDL_Event e{};
        e.type = SDL_MOUSEBUTTONDOWN;
        e.button.button = SDL_BUTTON_MIDDLE;
        input->Handle(e, {1, 1});
        e.type = SDL_MOUSEBUTTONUP;
        input->Handle(e, {1, 1});
    };
    middle();
    EXPECT_FALSE(Held());
    EXPECT_FALSE(Held()) << "it stays free";
    middle();
    EXPECT_TRUE(Held());
    middle();
    ui::SetVisibleAndInteractable(group, true);
    EXPECT_FALSE(Held());
    ui::SetVisibleAndInteractable(group, false);
    EXPECT_TRUE(Held()) << "closing the panel takes the pointer back";
}

// The pointer let go with the middle button is the player's pointer: moving it to an on-screen button
// moves the cursor there and leaves the view where it was; held again, the mouse looks round as before.
TEST_F(PointerHoldTest, APointerLetGoPointsWithoutTurningTheView) {
    engine->Service<InputService>();
    auto* look = GameObject::Create("CameraObject")->AddComponent<KitCamera>();
    ASSERT_TRUE(Held());
    auto move = [&](int x, int dx) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.x = x, e.motion.y = 300, e.motion.xrel = dx;
        input->Handle(e, {1, 1});
    };
    auto middle = [&] {
        SDL_Event e{};
        e.type = SDL_MOUSEBUTTONDOWN;
        e.button.button = SDL_BUTTON_MIDDLE;
        input->Handle(e, {1, 1});
    };
    float yaw = look->Yaw;
    move(700, 60);
    Held();
    EXPECT_NE(look->Yaw, yaw) << "held, the mouse looks round";
    middle();
    ASSERT_FALSE(Held());
    yaw = look->Yaw;
    move(115, -585);
    EXPECT_FALSE(Held());
    EXPECT_EQ(look->Yaw, yaw);
    EXPECT_EQ(Input::mousePosition(), Vec2(115, 300));
    middle();
    ASSERT_TRUE(Held());
    move(175, 60);
    Held();
    EXPECT_NE(look->Yaw, yaw);
}
