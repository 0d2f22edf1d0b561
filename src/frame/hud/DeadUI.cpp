/*
 * Connects the three death screen buttons to their actions. Play again and main menu both end in
 * MainMenuCoroutine, which marks the press, plays the touch sound and asks for the scene change;
 * they differ only in the target scene. The modes button just shows a panel and leaves the scene
 * alone.
 */
#include "frame/hud/DeadUI.h"

#include "frame/audio/AudioManager.h"
#include "frame/scenes/SceneIndexes.h"
#include "frame/scenes/SceneTransition.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/ui/ClickBinding.h"

namespace game {

using namespace platform;

CD_COMPONENT(DeadUI);

void DeadUI::Fields(FieldList<DeadUI>& f) {
    f("isButtonPressed", &DeadUI::isButtonPressed);
    f("modesIUI", &DeadUI::modesIUI);
    f("playAgainButton", &DeadUI::playAgainButton);
    f("mainMenuButton", &DeadUI::mainMenuButton);
    f("modesButton", &DeadUI::modesButton);
}

void DeadUI::Start() {
    ui::BindClick(playAgainButton.get(), this, [this] { PlayAgain(); });
    ui::BindClick(mainMenuButton.get(), this, [this] { MainMenu(); });
    ui::BindClick(modesButton.get(), this, [this] { Modes(); });
}

void DeadUI::PlayAgain() {
    // The main game is both the current scene and the target, so playing again loads it anew.
    MainMenuCoroutine(static_cast<int>(SceneIndexes::MainGame), static_cast<int>(SceneIndexes::MainGame));
}

void DeadUI::MainMenu() {
    MainMenuCoroutine(static_cast<int>(SceneIndexes::MainGame), static_cast<int>(SceneIndexes::Title_Screen));
}

void DeadUI::Modes() {
    if (modesIUI) {
        modesIUI->SetActive(true);
    } else {
        Log::Error("DeadUI: modesIUI is not set");
    }
}

// Runs straight through in one call, despite its name. A missing audio manager costs only the
// sound, and the scene change is still requested.
void DeadUI::MainMenuCoroutine(int currentSceneIndex, int index) {
    isButtonPressed = true;
    if (AudioManager* audio = AudioManager::instance()) audio->PlayUITouchSound();
    SceneTransition::RequestOrLoadAlone(currentSceneIndex, index);
}

}  // namespace game
