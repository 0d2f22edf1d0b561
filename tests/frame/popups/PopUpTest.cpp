/*
 * Exercises the option dialog, the pressed-button outline and the sliding message in a live
 * engine, checking the state left after simulated input and frames. The dialog cases share a
 * fixture that builds the object tree, wires the popup's fields and hides it; each case then calls
 * InitializePopUp and presses buttons by hierarchy path. The outline and message cases build their
 * own small scenes. Game time advances only through engine.Tick in steps of 0.02 seconds, so
 * results don't depend on the speed of the machine.
 */
#include <gtest/gtest.h>

#include "frame/popups/ButtonFeedbacks.h"
#include "frame/popups/OptionPopUp.h"
#include "frame/popups/PopUpUI.h"
#include "platform/core/Log.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIService.h"
#include "support/UiObjects.h"

using namespace platform;
using namespace game;

namespace {

// A dialog wired as a designer would: a full-screen group with a label set and three buttons.
class OptionPopUpTest : public ::testing::Test {
protected:
    // The fixture's engine member already exists when this runs, so the objects made here have an
    // engine to live in. Object names matter: joined by slashes they form the paths given to
    // Press, such as "Canvas/Dialog/Ok".
    void SetUp() override {
        Log::SetConsole(false);
        GameObject* canvas = GameObject::Create("Canvas");
        canvas->AddComponent<Canvas>();
        canvas->AddComponent<RectTransform>();
        GameObject* dialog = Child(canvas, "Dialog");
        popup = dialog->AddComponent<OptionPopUp>();
        popup->canvasGroup = dialog->AddComponent<CanvasGroup>();
        auto label = [&](const char* name) { return Child(dialog, name)->AddComponent<Text>(); };
        popup->TopText = label("Top");
        popup->middleText = label("Middle");
        popup->shortDescription = label("Short");
        popup->_icon = Child(dialog, "Icon")->AddComponent<Image>();
        popup->moneyIcon = Child(dialog, "Money")->AddComponent<Image>();
        popup->ContinueButton = MakeButton(dialog, "Continue", {-300, -200});
        popup->DeclineButton = MakeButton(dialog, "Decline", {300, -200});
        popup->OkButton = MakeButton(dialog, "Ok", {0, -200});
        // Fields that differ only in their first letter hold different components of one object:
        // ContinueButton is the Button, continueButton the Image beside it. MakeButton has already
        // added that Image, so the lookup finds it.
        popup->continueButton = popup->ContinueButton->GetComponent<Image>();
        popup->declineButton = popup->DeclineButton->GetComponent<Image>();
        popup->ContinueText = Child(popup->ContinueButton->gameObject(), "Text")->AddComponent<Text>();
        popup->DeclineText = Child(popup->DeclineButton->gameObject(), "Text")->AddComponent<Text>();
        // Both fields point at the same Text, so a colour set through continueTextColor can be
        // read back through ContinueText, as the style test does.
        popup->continueTextColor = popup->ContinueText;
        popup->declineTextColor = popup->DeclineText;
        popup->defaultButtonTextColor = {1, 1, 1, 1};
        popup->VideoAdTextColor = {1, 0.5f, 0, 1};
        popup->defaultDeclineColor = {0.9f, 0.9f, 0.9f, 1};
        // The sprites have no content because the tests compare shared pointers: three separate
        // objects are enough to tell which one was assigned.
        popup->continueButtonNormalIcon = std::make_shared<Sprite>();
        popup->continueButtonVideoAdIcon = std::make_shared<Sprite>();
        popup->declineButtonIcon = std::make_shared<Sprite>();
        // Starting hidden means that a later IsShowing() of true must come from InitializePopUp.
        ui::SetVisibleAndInteractable(popup->canvasGroup.get(), false);
        engine.Tick(0.02f);
    }
    static GameObject* Child(GameObject* parent, const char* name) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetParent(parent->transform(), false);
        go->AddComponent<RectTransform>();
        return go;
    }
    // Places the buttons 300 units apart with a width of 200, which leaves a gap of 100 between
    // neighbours, so a press aimed at one cannot land on another.
    static Button* MakeButton(GameObject* parent, const char* name, Vec2 at) {
        GameObject* go = Child(parent, name);
        go->GetComponent<RectTransform>()->anchoredPosition = at;
        go->GetComponent<RectTransform>()->sizeDelta = {200, 80};
        go->AddComponent<Image>();
        return go->AddComponent<Button>();
    }
    // Keeps the result of the press, then runs one frame so that work put off to the next tick is
    // done before the caller checks the dialog. False means that no press was delivered.
    bool Press(const char* path) {
        const bool pressed = ui::PressButton(path);
        engine.Tick(0.02f);
        return pressed;
    }

    // A fresh engine comes with each test, since the framework builds a new fixture object every
    // time. The popup pointer below does not own its component.
    Engine engine;
    OptionPopUp* popup = nullptr;
};

}  // namespace

// A null continue action, the second argument, selects the single-button layout, in which Ok runs
// the decline action. The last argument decides whether a press also closes the dialog.
TEST_F(OptionPopUpTest, OkOnlyDialogClosesOnOkOnlyWhenAsked) {
    int declined = 0;
    popup->InitializePopUp(
        {}, nullptr, nullptr, [&] { ++declined; }, OptionButtonType::normal, true);
    EXPECT_FALSE(popup->ContinueButton->gameObject()->activeSelf());
    EXPECT_FALSE(popup->DeclineButton->gameObject()->activeSelf());
    EXPECT_TRUE(popup->OkButton->gameObject()->activeSelf());
    EXPECT_TRUE(popup->IsShowing());
    EXPECT_FALSE(Press("Canvas/Dialog/Continue")) << "a hidden button was pressed";
    EXPECT_TRUE(Press("Canvas/Dialog/Ok"));
    EXPECT_EQ(declined, 1);
    EXPECT_FALSE(popup->IsShowing());

    // The first press closed the dialog, so this call must show it again. With no action and no
    // automatic closing, Ok still counts as pressed but changes nothing.
    popup->InitializePopUp({}, nullptr, nullptr, nullptr, OptionButtonType::normal, false);
    EXPECT_TRUE(Press("Canvas/Dialog/Ok"));
    EXPECT_TRUE(popup->IsShowing()) << "with onClickOff false the action must close the dialog itself";
}

// Only middleTextSize is given, so it alone is 50; the other labels must fall back to their own
// defaults, such as 94.1 for the top text and 69.3 for both button texts.
TEST_F(OptionPopUpTest, FontSizeDefaultsTextsAndIcon) {
    PopInfo info;
    info.TopText = "Shop";
    info.middleText = "Buy it?";
    info.middleTextSize = 50;
    popup->InitializePopUp(
        info, [] {}, nullptr, nullptr, OptionButtonType::normal, true);
    EXPECT_EQ(popup->TopText->text, "Shop");
    EXPECT_FLOAT_EQ(popup->TopText->fontSize, 94.1f);
    EXPECT_FLOAT_EQ(popup->middleText->fontSize, 50.0f);
    EXPECT_FLOAT_EQ(popup->ContinueText->fontSize, 69.3f);
    EXPECT_FLOAT_EQ(popup->DeclineText->fontSize, 69.3f);
    EXPECT_FLOAT_EQ(popup->shortDescription->fontSize, 73.7f);
    EXPECT_TRUE(popup->shortDescription->enabled());
    EXPECT_FALSE(popup->_icon->gameObject()->activeSelf());
    // The icon and the short description exclude each other. The description is switched through
    // its component's enabled flag, the icon through its whole object, hence the different checks.
    auto icon = std::make_shared<Sprite>();
    popup->InitializePopUp(
        info, [] {}, icon, nullptr, OptionButtonType::normal, true);
    EXPECT_FALSE(popup->shortDescription->enabled());
    EXPECT_TRUE(popup->_icon->gameObject()->activeSelf());
    EXPECT_EQ(popup->_icon->sprite, icon);
}

TEST_F(OptionPopUpTest, ButtonStylesAndTheMoneyIconReset) {
    popup->InitializePopUp(
        {}, [] {}, nullptr, nullptr, OptionButtonType::purchase, true);
    EXPECT_TRUE(popup->moneyIcon->gameObject()->activeSelf());
    EXPECT_EQ(popup->continueButton->sprite, popup->continueButtonNormalIcon);
    EXPECT_EQ(popup->ContinueText->color, popup->defaultButtonTextColor);
    // The reset hides the money icon left by the purchase style, so the check after the Ad call
    // also shows that this style does not turn it on.
    popup->ResetPopUp();
    EXPECT_FALSE(popup->moneyIcon->gameObject()->activeSelf());
    EXPECT_EQ(popup->declineButton->sprite, popup->declineButtonIcon);
    popup->InitializePopUp(
        {}, [] {}, nullptr, nullptr, OptionButtonType::Ad, false);
    EXPECT_FALSE(popup->moneyIcon->gameObject()->activeSelf());
    EXPECT_EQ(popup->continueButton->sprite, popup->continueButtonVideoAdIcon);
    EXPECT_EQ(popup->ContinueText->color, popup->VideoAdTextColor);
}

TEST_F(OptionPopUpTest, ANewInitializeDisarmsTheOldCallbacks) {
    int oldContinue = 0, newContinue = 0, declined = 0;
    popup->InitializePopUp(
        {}, [&] { ++oldContinue; }, nullptr, [&] { ++declined; }, OptionButtonType::normal, true);
    // Nothing is pressed or reset between the two calls. If handlers piled up, one press would
    // raise both counters; oldContinue must stay at 0.
    popup->InitializePopUp(
        {}, [&] { ++newContinue; }, nullptr, nullptr, OptionButtonType::normal, true);
    EXPECT_TRUE(Press("Canvas/Dialog/Continue"));
    EXPECT_EQ(oldContinue, 0);
    EXPECT_EQ(newContinue, 1);
    EXPECT_FALSE(popup->IsShowing());
    EXPECT_EQ(declined, 0);
}

TEST_F(OptionPopUpTest, DeclineRunsItsActionAndClosesOnlyWhenAsked) {
    int continued = 0, declined = 0;
    popup->InitializePopUp(
        {}, [&] { ++continued; }, nullptr, [&] { ++declined; }, OptionButtonType::normal, true);
    EXPECT_FALSE(popup->OkButton->gameObject()->activeSelf());
    EXPECT_TRUE(Press("Canvas/Dialog/Decline"));
    EXPECT_EQ(declined, 1);
    EXPECT_EQ(continued, 0);
    EXPECT_FALSE(popup->IsShowing());

    // The counter carries on from 1. One live handler brings it to 2, while a handler left over
    // from the first call would make it 3.
    popup->InitializePopUp(
        {}, [&] { ++continued; }, nullptr, [&] { ++declined; }, OptionButtonType::Ad, false);
    EXPECT_TRUE(Press("Canvas/Dialog/Decline"));
    EXPECT_EQ(declined, 2);
    EXPECT_TRUE(popup->IsShowing()) << "with onClickOff false the decline action must close the dialog";
    // An empty decline action: the button still closes the dialog when asked to.
    popup->InitializePopUp(
        {}, [&] { ++continued; }, nullptr, nullptr, OptionButtonType::normal, true);
    EXPECT_TRUE(Press("Canvas/Dialog/Decline"));
    EXPECT_FALSE(popup->IsShowing());
    EXPECT_EQ(continued, 0);
}

// Sends raw pointer events to the centre of the button's screen rectangle, since a complete press
// would leave no moment to look at the outline while it is held.
TEST(ButtonFeedbacksTest, OutlineShowsWhilePressedAndNeverComesBackStuck) {
    Log::SetConsole(false);
    Engine engine;
    GameObject* go =
        testing_support::UiControl(testing_support::UiCanvas("Canvas"), "Button", {0, 0})->gameObject();
    auto* feedback = go->AddComponent<ButtonFeedbacks>();
    feedback->outLine = GameObject::Create("Outline");
    feedback->outLine->SetActive(false);
    engine.Tick(0.02f);
    auto* routing = engine.FindService<UIService>();
    const Vec2 at = go->GetComponent<RectTransform>()->GetScreenRect().center();

    routing->Route(UIService::kScriptedPointer, PointerEvent::Down, at);
    EXPECT_TRUE(feedback->outLine->activeSelf());
    routing->Route(UIService::kScriptedPointer, PointerEvent::Up, at);
    EXPECT_FALSE(feedback->outLine->activeSelf());

    // Hidden while pressed, the button never hears the release.
    routing->Route(UIService::kScriptedPointer, PointerEvent::Down, at);
    // The outline is a separate root object, so hiding the button does not hide it. The feedback
    // component has to clear it without ever receiving the Up event.
    go->SetActive(false);
    routing->Route(UIService::kScriptedPointer, PointerEvent::Up, at);
    go->SetActive(true);
    EXPECT_FALSE(feedback->outLine->activeSelf());
}

TEST(PopUpUITest, SecondMessageStartsFromWhereTheFirstStoppedAndEndsThere) {
    Log::SetConsole(false);
    Engine engine;
    GameObject* go = GameObject::Create("Popups");
    auto* popups = go->AddComponent<PopUpUI>();
    GameObject* pop = GameObject::Create("Pop");
    pop->SetActive(false);
    popups->pop = pop;
    popups->PopText = GameObject::Create("PopText")->AddComponent<Text>();
    // Adding 0.5 before the cast rounds to the nearest frame count, so a quotient just under a
    // whole number doesn't lose a frame: 1.0 second gives 50 ticks and 2.1 seconds give 105.
    auto run = [&](float seconds) {
        for (int i = 0, n = static_cast<int>(seconds / 0.02f + 0.5f); i < n; ++i) engine.Tick(0.02f);
    };
    popups->PlayPopUp("Checkpoint Reached");
    EXPECT_TRUE(pop->activeSelf());
    // One second stops the first message partway through its drop of 2 units, so the second starts
    // from a height that is neither end of the movement.
    run(1.0f);
    const float stoppedAt = pop->transform()->position().y;
    EXPECT_LT(stoppedAt, -0.5f);
    EXPECT_GT(stoppedAt, -2.0f);
    popups->PlayPopUp("Vehicle Repaired");
    EXPECT_EQ(popups->PopText->text, "Vehicle Repaired");
    // The second message drops for 2 seconds, holds for 2 and returns in 2. The checks fall after
    // 2, 4 and 6.1 seconds, the extra 0.1 leaving room for the last frames of the return.
    run(2.0f);
    EXPECT_NEAR(pop->transform()->position().y, stoppedAt - 2.0f, 1e-3f);
    run(2.0f);
    EXPECT_NEAR(pop->transform()->position().y, stoppedAt - 2.0f, 1e-3f) << "held during the delay";
    run(2.1f);
    EXPECT_NEAR(pop->transform()->position().y, stoppedAt, 1e-3f);
    EXPECT_FALSE(pop->activeSelf());
}
