/*
 * Sends keys through engine ticks and checks which control a panel has selected and what Return
 * presses. The fixture builds the panel closed; a test opens it with ui::SetVisibleAndInteractable
 * and then ticks, because the selection follows the panel's state on a tick and not at the call.
 * From then on Key moves the selection, and Selected reads it back from the engine's UiKeyboard
 * service.
 */
#include "platform/ui/UiKeyboard.h"

#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/ModalPanel.h"
#include "platform/ui/PanelNavigation.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIService.h"
#include "platform/ui/UiExtensions.h"
#include "support/UiObjects.h"

using namespace platform;
using namespace testing_support;

namespace {

// A HUD button behind a panel holding four buttons in a square (A B over C D) and a selection frame.
class UiKeyboardTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetConsole(false);
        GameObject* canvas = UiCanvas("Canvas");
        behind = UiControl(canvas, "Behind", {-560, 300});
        GameObject* panel = UiChild(canvas, "Panel", {0, 0}, {800, 500});
        panel->AddComponent<Image>();
        group = panel->AddComponent<CanvasGroup>();
        panel->AddComponent<ModalPanel>();
        a = UiControl(panel, "A", {-150, 100});
        b = UiControl(panel, "B", {150, 100});
        c = UiControl(panel, "C", {-150, -100});
        d = UiControl(panel, "D", {150, -100});
        frame = UiChild(panel, "Frame", {0, 0}, {10, 10})->GetComponent<RectTransform>();
        frame->gameObject()->AddComponent<Image>();
        nav = panel->AddComponent<PanelNavigation>();
        nav->selectionFrame = frame;
        // Starts closed, with one tick to settle, so that each test decides when the panel opens
        // and can set up navigation first.
        ui::SetVisibleAndInteractable(group, false);
        engine.Tick(0.02f);
    }
    void Key(KeyCode k, bool shift = false) {
        // Shift goes down before the key and up after it, so it is held at the moment the key
        // press is seen. Press and release get a tick each; otherwise the next Key could run into
        // this one.
        if (shift) Input::QueueKey(KeyCode::LeftShift, true);
        Input::QueueKey(k, true);
        engine.Tick(0.02f);
        Input::QueueKey(k, false);
        if (shift) Input::QueueKey(KeyCode::LeftShift, false);
        engine.Tick(0.02f);
    }
    Selectable* Selected() { return engine.Service<UiKeyboard>().selected(); }

    // A plain member, so it exists before SetUp creates objects and outlives the raw pointers
    // below, which own nothing.
    Engine engine;
    Button *behind = nullptr, *a = nullptr, *b = nullptr, *c = nullptr, *d = nullptr;
    CanvasGroup* group = nullptr;
    RectTransform* frame = nullptr;
    PanelNavigation* nav = nullptr;
};

}  // namespace

TEST_F(UiKeyboardTest, ArrowsTabAndReturnWorkInsideTheOpenPanelOnly) {
    // The panel is still closed here, so neither key may select a control or press the button
    // outside it.
    Key(KeyCode::DownArrow);
    Key(KeyCode::Return);
    EXPECT_EQ(Selected(), nullptr) << "no panel open: the keys are the game's";
    EXPECT_EQ(behind->clickCount(), 0u);

    ui::SetVisibleAndInteractable(group, true);
    engine.Tick(0.02f);
    EXPECT_EQ(Selected(), a) << "the first control when nothing else is asked for";
    EXPECT_TRUE(a->isSelected());
    struct Step {
        KeyCode key;
        bool shift;
        Button* then;
    };
    // From A the arrows go round the square: B, D, C, A. A second Up has nothing above it and
    // stays on A. Tab follows the order A, B, C, D instead of the layout, and going back from A
    // wraps to D.
    const Step steps[] = {{KeyCode::RightArrow, false, b}, {KeyCode::DownArrow, false, d},
                          {KeyCode::LeftArrow, false, c},  {KeyCode::UpArrow, false, a},
                          {KeyCode::UpArrow, false, a},    {KeyCode::Tab, false, b},
                          {KeyCode::Tab, true, a},         {KeyCode::Tab, true, d}};
    for (const Step& s : steps) {
        Key(s.key, s.shift);
        EXPECT_EQ(Selected(), s.then) << Input::KeyName(s.key) << (s.shift ? " with shift" : "");
    }
    EXPECT_FALSE(a->isSelected());
    // The frame lies over the selected control.
    const UiRect f = frame->GetScreenRect(), r = d->GetComponent<RectTransform>()->GetScreenRect();
    EXPECT_NEAR(f.center().x, r.center().x, 0.5f);
    EXPECT_NEAR(f.center().y, r.center().y, 0.5f);
    // The frame was made 10 x 10, so being wider than the control shows that it is resized to fit
    // round it, not just moved.
    EXPECT_GT(f.width, r.width);

    // The last step left D selected, so Return has to click D and nothing else.
    Key(KeyCode::Return);
    EXPECT_EQ(d->clickCount(), 1u);
    EXPECT_EQ(behind->clickCount(), 0u);

    ui::SetVisibleAndInteractable(group, false);
    engine.Tick(0.02f);
    EXPECT_EQ(Selected(), nullptr);
    EXPECT_FALSE(frame->gameObject()->activeSelf() && d->isSelected());
}

TEST_F(UiKeyboardTest, OpensOnItsFirstSelectedAndSkipsWhatCannotBePressed) {
    // Set before opening, since it is on opening that the panel picks its first control; without
    // it A would be selected.
    nav->firstSelected = c;
    b->interactable = false;
    ui::SetVisibleAndInteractable(group, true);
    engine.Tick(0.02f);
    EXPECT_EQ(Selected(), c);
    // C lies directly below A, so Up selects A, the starting point for the move to the right.
    Key(KeyCode::UpArrow);
    Key(KeyCode::RightArrow);
    EXPECT_EQ(Selected(), d) << "B cannot be pressed: right from A is D";
}
