/*
 * Drives a PauseMenu built in code through its buttons and the back key, and checks the panel,
 * game time, the loading screen and advert requests. SetUp wires the objects under a live engine
 * and quiets the transition, so a case begins with the menu hidden and the loading screen off. The
 * cases press buttons by object path, so the names given in SetUp and the paths in the cases have
 * to agree. Time scale and trace capture are static state, which TearDown puts back for whatever
 * test runs next.
 */
#include "frame/menus/PauseMenu.h"

#include <gtest/gtest.h>

#include "frame/scenes/SceneTransition.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/Trace.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/ModalPanel.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIService.h"
#include "platform/ui/UiExtensions.h"
#include "support/AdvertsOff.h"
#include "support/UiObjects.h"

using namespace platform;
using namespace game;
using namespace testing_support;

namespace {

Button* MakeButton(GameObject* parent, const char* name, Vec2 at) {
    return UiControl(parent, name, at, {240, 80});
}

// The main game's HUD with its pause button and the pause menu over it, a scene transition in the
// Manager's place and an advert manager with adverts off (each interstitial request logs "Ads are off").
class PauseMenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetConsole(false);
        Log::ClearCaptured();
        Trace::CaptureInMemory(true);
        AdvertsOff();
        GameObject* manager = GameObject::Create("Transition");
        loading = GameObject::Create("Loading");
        manager->AddComponent<SceneTransition>()->loadingScreen = loading;

        GameObject* hud = UiCanvas("HUD");
        GameObject* controls = UiChild(hud, "Controls", {0, 0}, {1280, 720});
        controls->AddComponent<CanvasGroup>();
        menu = GameObject::Create("PauseMenu")->AddComponent<PauseMenu>();
        menu->pauseButton = MakeButton(controls, "Pause", {560, 300});
        GameObject* panel = UiChild(controls, "Menu", {0, 0}, {1280, 720});
        panel->AddComponent<Image>();
        menu->PauseMenuUI = panel->AddComponent<CanvasGroup>();
        menu->continueButton = MakeButton(panel, "Continue", {0, 150});
        menu->restartButton = MakeButton(panel, "Restart", {0, 50});
        menu->mainMenuButton = MakeButton(panel, "MainMenu", {0, -50});
        menu->modesButton = MakeButton(panel, "Modes", {0, -150});
        menu->modes = UiChild(hud, "ModesList", {0, 0}, {1280, 720});
        menu->modes->SetActive(false);
        // The components start in this tick, with all their fields already wired. The transition
        // begins its own load here too, so the clean-up has to come after the tick.
        engine.Tick(0.02f);
        // The transition's own start-up load (title screen) is not part of these cases.
        Tweens::KillAll();
        // Sequences are stopped apart from tweens, and the loading screen is then switched off by
        // hand, because the cases read its active flag as the sign that a load was asked for.
        manager->GetComponent<SceneTransition>()->StopAllSequences();
        loading->SetActive(false);
    }
    void TearDown() override {
        Time::SetTimeScale(1);
        Trace::CaptureInMemory(false);
    }
    // Press and release each get a tick of their own, so the menu sees the key go down and it is
    // up again before the next call. Two calls therefore count as two presses.
    void Escape() {
        Input::QueueKey(KeyCode::Escape, true);
        engine.Tick(0.02f);
        Input::QueueKey(KeyCode::Escape, false);
        engine.Tick(0.02f);
    }
    // The panel counts as shown only when it is fully opaque and takes input; a half-faded panel,
    // or one that lets clicks through, does not.
    bool Shown() const { return menu->PauseMenuUI->alpha == 1 && menu->PauseMenuUI->blocksRaycasts; }
    int Interstitials() { return InterstitialRequests(); }

    // As a member, the engine exists before SetUp creates the first object and lasts until after
    // TearDown. The raw pointers below own nothing.
    Engine engine;
    PauseMenu* menu = nullptr;
    GameObject* loading = nullptr;
};

}  // namespace

TEST_F(PauseMenuTest, PauseStopsGameTimeAndEveryWayOutStartsItAgain) {
    EXPECT_FALSE(Shown()) << "hidden before the first frame";
    ASSERT_TRUE(ui::PressButton("HUD/Controls/Pause"));
    EXPECT_TRUE(Shown());
    EXPECT_EQ(Time::timeScale(), 0);
    // At scale 0 a tick of 0.1 s adds 0.1 * 0 = 0, so the two readings can be compared for exact
    // equality.
    const double t = Time::time();
    engine.Tick(0.1f);
    EXPECT_EQ(Time::time(), t);
    ASSERT_TRUE(ui::PressButton("HUD/Controls/Menu/Continue"));
    EXPECT_FALSE(Shown());
    EXPECT_EQ(Time::timeScale(), 1);

    // A second pause stops the clock again, so the main menu button has something to undo.
    ASSERT_TRUE(ui::PressButton("HUD/Controls/Pause"));
    ASSERT_TRUE(ui::PressButton("HUD/Controls/Menu/MainMenu"));
    EXPECT_EQ(Time::timeScale(), 1);
    EXPECT_TRUE(loading->activeSelf()) << "the way back to the title goes through the transition";
    EXPECT_EQ(Interstitials(), 0) << "going back to the title asks for no advert here";
}

TEST_F(PauseMenuTest, RestartFromThePauseLeavesTimeRunningAndAsksForAnInterstitial) {
    ASSERT_TRUE(ui::PressButton("HUD/Controls/Pause"));
    ASSERT_TRUE(ui::PressButton("HUD/Controls/Menu/Restart"));
    EXPECT_EQ(Interstitials(), 1);
    EXPECT_TRUE(loading->activeSelf());
    EXPECT_EQ(Time::timeScale(), 1);
    const double t = Time::time();
    engine.Tick(0.1f);
    EXPECT_GT(Time::time(), t) << "the loading screen's wait runs on game time";
}

TEST_F(PauseMenuTest, BackKeyPausesAndResumesButNotWhileTheInterfaceIsOff) {
    Escape();
    EXPECT_TRUE(Shown());
    EXPECT_TRUE(menu->OnMenu);
    Escape();
    EXPECT_FALSE(Shown());
    EXPECT_EQ(Time::timeScale(), 1);

    // Paused with the on-screen button, one press of the back key resumes.
    ASSERT_TRUE(ui::PressButton("HUD/Controls/Pause"));
    Escape();
    EXPECT_FALSE(Shown());

    // A scene change under way has switched the interface off: no pause over the loading screen.
    menu->PauseMenuUI->transform()->parent()->GetComponent<CanvasGroup>()->interactable = false;
    // The group just switched off belongs to Controls, the parent of both the pause button and the
    // panel, so the press must be turned down because of an ancestor's state and not the panel's
    // own.
    Escape();
    EXPECT_FALSE(Shown());
    EXPECT_EQ(Time::timeScale(), 1);
}

TEST_F(PauseMenuTest, ModesOpensTheModesList) {
    ASSERT_TRUE(ui::PressButton("HUD/Controls/Pause"));
    ASSERT_TRUE(ui::PressButton("HUD/Controls/Menu/Modes"));
    EXPECT_TRUE(menu->modes->activeSelf());
    // The flag gathers over all captured lines, so the event may stand anywhere among other trace
    // output.
    bool logged = false;
    for (const auto& l : Trace::Captured())
        logged |= l["kind"] == "analytics" && l["name"] == "PauseChallengesButton";
    EXPECT_TRUE(logged);
}

TEST_F(PauseMenuTest, BackKeyClosesAnOpenPanelFirstAndDoesNotPause) {
    GameObject* popup = UiChild(Engine::Get().Find("HUD"), "Popup", {0, 0}, {600, 400});
    popup->AddComponent<Image>();
    auto* group = popup->AddComponent<CanvasGroup>();
    Button* close = MakeButton(popup, "Close", {0, -100});
    // The lambda holds a plain pointer to the group, which is fine while the popup lives; closing
    // hides the group and does not destroy the object.
    close->onClick.Add([group] { ui::SetVisibleAndInteractable(group, false); });
    popup->AddComponent<ModalPanel>()->closeButtons.emplace_back(close);
    // The modal panel gets a tick to start before the key is pressed.
    engine.Tick(0.02f);

    Escape();
    EXPECT_EQ(group->alpha, 0) << "the popup closed";
    EXPECT_FALSE(Shown()) << "and the same press did not pause";
    // The popup object still exists with its group hidden, so this press also shows that a closed
    // panel no longer takes the back key.
    Escape();
    EXPECT_TRUE(Shown());
}
