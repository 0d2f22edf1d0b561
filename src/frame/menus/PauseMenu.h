#pragma once
// The main game's pause menu: stops and resumes game time, restarts the scene, goes back to the title
// screen and opens the modes list. The back key (Escape) pauses when no other panel is open; while the
// menu shows, the back key resumes through the menu's own panel (its close button is Continue).
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace platform {
class Button;
class CanvasGroup;
class GameObject;
template <class T>
class FieldList;
}  // namespace platform

namespace game {

class InGameUi;

class PauseMenu : public platform::Component {
public:
    platform::Ref<platform::CanvasGroup> PauseMenuUI;
    // The modes list, opened over the menu.
    platform::Ref<platform::GameObject> modes;
    // Whether the menu shows.
    bool OnMenu = false;
    // While its game-over screen runs, the game cannot be paused (that would stop the screen half-way).
    platform::Ref<InGameUi> inGameUi;
    // The HUD's pause button and the menu's buttons.
    platform::Ref<platform::Button> pauseButton, continueButton, restartButton, mainMenuButton, modesButton;

    void PauseGame();
    void ContinueGame();
    void Restart();
    void MainMenu();
    void Modes();

    void Start() override;
    void Update() override;
    static void Fields(platform::FieldList<PauseMenu>& f);

private:
    // False while the scene's interface is switched off (a scene change is under way) or the player is
    // dead or arrested.
    bool CanPause() const;
};

}  // namespace game
