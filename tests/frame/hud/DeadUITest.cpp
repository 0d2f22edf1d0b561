/*
 * Runs the death screen's three buttons through one table and checks what each leaves behind: a
 * scene load shown by the loading screen, or the open modes list. Each case builds its own engine
 * and objects, so nothing pressed in one case carries over into the next.
 */
#include "frame/hud/DeadUI.h"

#include <gtest/gtest.h>

#include "frame/scenes/SceneTransition.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/tween/Tween.h"

using namespace platform;
using namespace game;

TEST(DeadUITest, ButtonsRestartGoHomeOrOpenTheModesList) {
    Log::SetConsole(false);
    struct Case {
        const char* button;
        void (DeadUI::*press)();
        bool loads;  // a scene change starts behind the loading screen
        bool modesOpen;
    };
    const Case cases[] = {
        {"play again", &DeadUI::PlayAgain, true, false},
        {"main menu", &DeadUI::MainMenu, true, false},
        {"modes", &DeadUI::Modes, false, true},
    };
    for (const Case& c : cases) {
        Engine engine;
        GameObject* loading = GameObject::Create("Loading");
        auto* transition = GameObject::Create("Transition")->AddComponent<SceneTransition>();
        transition->loadingScreen = loading;
        auto* dead = GameObject::Create("Dead")->AddComponent<DeadUI>();
        dead->modesIUI = GameObject::Create("Modes");
        dead->modesIUI->SetActive(false);
        engine.Tick(0.02f);
        Tweens::KillAll();
        transition->StopAllSequences();
        // The first frame may already have started a transition. With that stopped and the screen
        // hidden, a loading screen seen after the press can only come from the button.
        loading->SetActive(false);

        (dead->*c.press)();
        EXPECT_EQ(dead->modesIUI->activeSelf(), c.modesOpen) << c.button;
        EXPECT_EQ(dead->isButtonPressed, c.loads) << c.button;
        EXPECT_EQ(loading->activeSelf(), c.loads) << c.button;
    }
}
