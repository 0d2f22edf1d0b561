/*
 * Feeds keys, axes, touch buttons and pointer events into the input system and checks what
 * KitInput makes of them after each tick. Queued events take effect on the next tick, so the tests
 * alternate between queueing, ticking once and reading. KitInput merges the sources of a button
 * into one down, held and up state, in which down and up last a single frame.
 */
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/kit/character/KitButton.h"
#include "platform/kit/character/KitInput.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIService.h"

using namespace platform;

namespace {
struct KitInputFixture : ::testing::Test {
    void SetUp() override {
        // Input is static state that outlives the fixture, so it is cleared before and after each
        // test; a key left down would otherwise leak into the next one.
        Input::Reset();
        engine.Service<InputService>();
        input = GameObject::Create("Input")->AddComponent<KitInput>();
        button = GameObject::Create("JumpButton")->AddComponent<KitButton>();
        input->JumpTouchButton = button;
    }
    void TearDown() override { Input::Reset(); }
    // Packs the three flags into one string, so that a single comparison also catches a flag that
    // should be off: "DH-" is the frame of the press, "-H-" holding, "--U" the release.
    std::string States(KitInput::Button b) {
        const KitButtonState s = input->GetButton(b);
        return std::string(s.down ? "D" : "-") + (s.held ? "H" : "-") + (s.up ? "U" : "-");
    }
    Engine engine;
    KitInput* input = nullptr;
    KitButton* button = nullptr;
};
}  // namespace

TEST_F(KitInputFixture, KeysGoDownHeldAndUpOverFrames) {
    engine.Tick(0.02f);
    EXPECT_EQ(KitInput::Current(), input);
    Input::QueueKey(KeyCode::F, true);
    engine.Tick(0.02f);
    EXPECT_EQ(States(KitInput::EnterVehicleButton), "DH-");
    EXPECT_EQ(States(KitInput::Jump), "---");
    engine.Tick(0.02f);
    EXPECT_EQ(States(KitInput::EnterVehicleButton), "-H-");
    Input::QueueKey(KeyCode::F, false);
    engine.Tick(0.02f);
    EXPECT_EQ(States(KitInput::EnterVehicleButton), "--U");
    engine.Tick(0.02f);
    EXPECT_EQ(States(KitInput::EnterVehicleButton), "---");
}

// The button goes down with the first source and up with the last. Letting go of the touch while
// Space is held therefore gives no up.
TEST_F(KitInputFixture, TouchButtonsAndKeysShareOneButton) {
    engine.Tick(0.02f);
    button->PointerDown();
    engine.Tick(0.02f);
    EXPECT_TRUE(button->IsPressedDown());
    EXPECT_EQ(States(KitInput::Jump), "DH-");
    Input::QueueKey(KeyCode::Space, true);  // the key joins while the touch is held: no second down
    engine.Tick(0.02f);
    EXPECT_EQ(States(KitInput::Jump), "-H-");
    button->PointerUp();
    engine.Tick(0.02f);
    EXPECT_EQ(States(KitInput::Jump), "-H-");  // still held by the key
    Input::QueueKey(KeyCode::Space, false);
    engine.Tick(0.02f);
    EXPECT_EQ(States(KitInput::Jump), "--U");

    // A tap between two frames lasts one frame.
    button->PointerDown();
    // Both calls fall before the same tick. The press must still be seen, so the release is
    // reported one frame later.
    button->PointerUp();
    engine.Tick(0.02f);
    EXPECT_EQ(States(KitInput::Jump), "DH-");
    engine.Tick(0.02f);
    EXPECT_EQ(States(KitInput::Jump), "--U");
    EXPECT_TRUE(button->IsPressedUp());
}

TEST_F(KitInputFixture, AxesMergeKeysSticksAndTheTouchJoystick) {
    Input::QueueAxis("Vertical", 0.75f);
    // Out of range on purpose: the touch value is limited to -1.
    input->TouchHorizontal = -2;
    engine.Tick(0.02f);
    EXPECT_FLOAT_EQ(input->VerticalAxis(), 0.75f);
    EXPECT_FLOAT_EQ(input->HorizontalAxis(), -1.0f);
    // An inactive input no longer counts as the current one.
    input->gameObject()->SetActive(false);
    EXPECT_EQ(KitInput::Current(), nullptr);
}

TEST_F(KitInputFixture, AnOnScreenButtonIsHeldThroughThePointerRouting) {
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    canvas->AddComponent<RectTransform>();
    GameObject* go = GameObject::Create("Fire");
    go->transform()->SetParent(canvas->transform(), false);
    auto* rt = go->AddComponent<RectTransform>();
    rt->sizeDelta = {200, 200};
    go->AddComponent<Image>();
    auto* fire = go->AddComponent<KitButton>();
    input->FireTouchButton = fire;
    input->FireKey = KeyCode::None;  // the mouse button would hold Fire by itself
    engine.Tick(0.02f);
    // A point on the button; the last press below lands at (20, 20), off it, and must leave Fire
    // alone.
    const Vec2 centre{640, 360};
    Input::QueuePointer({PointerEvent::Down, centre, 0});
    engine.Tick(0.02f);
    EXPECT_EQ(States(KitInput::Fire), "DH-");
    // No new pointer event is queued here: the button stays held until the Up arrives.
    engine.Tick(0.02f);
    EXPECT_EQ(States(KitInput::Fire), "-H-");
    Input::QueuePointer({PointerEvent::Up, centre, 0});
    engine.Tick(0.02f);
    EXPECT_EQ(States(KitInput::Fire), "--U");
    Input::QueuePointer({PointerEvent::Down, {20, 20}, 0});  // outside the button
    engine.Tick(0.02f);
    EXPECT_EQ(States(KitInput::Fire), "---");
}

// A click at an open panel (a phone's key) does not fire: mouse buttons are then the panel's.
TEST_F(KitInputFixture, MouseButtonsAreThePanelsWhileOneTakesThePointer) {
    bool panelOpen = false;
    Input::pointerTakenHandler() = [&] { return panelOpen; };
    for (const bool open : {false, true}) {
        panelOpen = open;
        Input::QueuePointer({PointerEvent::Down, {10, 10}, 0});
        engine.Tick(0.02f);
        EXPECT_EQ(input->GetButton(KitInput::Fire).held, !open) << (open ? "panel open" : "no panel");
        // Released in each pass, so that the press from the pass without a panel is not still held
        // when the panel opens.
        Input::QueuePointer({PointerEvent::Up, {10, 10}, 0});
        engine.Tick(0.02f);
    }
    // The handler is static and refers to the local flag, so it must go before the flag does.
    Input::pointerTakenHandler() = nullptr;
}
