// The window's hold on the pointer, on the offscreen video driver: held while the player's controls are
// live, let go while a panel takes the pointer, while the window may not hold it (no focus, the
// developer overlay) and where there are no player controls (the menus).
#include <gtest/gtest.h>

#include "../render/RenderFixture.h"
#include "../ui/UiFixture.h"
#include "platform/input/InputBindings.h"
#include "platform/input/SdlInput.h"
#include "platform/kit/character/KitInput.h"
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
    EXPECT_FALSE(Held()) << "no player controls: the menus' pointer";

    auto* controls = GameObject::Create("Player")->AddComponent<KitInput>();
    EXPECT_TRUE(Held());
    ui::SetVisibleAndInteractable(group, true);
    EXPECT_FALSE(Held()) << "a popup is open";
    ui::SetVisibleAndInteractable(group, false);
    EXPECT_TRUE(Held());
    EXPECT_FALSE(Held(false)) << "no focus, or the overlay is open";
    EXPECT_TRUE(Held());
    controls->SetEnabled(false);
    EXPECT_FALSE(Held());
}

// A held pointer has no cursor to aim with: its presses are the game's, not the buttons'.
TEST_F(PointerHoldTest, PressesOfAHeldPointerDoNotReachTheButtons) {
    int clicks = 0;
    MakeButton("Button", MakeCanvas()->gameObject(), 0, 0, 1280, 720, &clicks);
    GameObject::Create("Player")->AddComponent<KitInput>();
    ASSERT_TRUE(Held());
    Tap({640, 360});
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(Held(false));
    Tap({640, 360});
    EXPECT_EQ(clicks, 1);
}
