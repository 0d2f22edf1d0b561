#pragma once
// The death screen's buttons: play again, back to the title screen, and the modes list.
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace platform {
class Button;
class GameObject;
template <class T>
class FieldList;
}  // namespace platform

namespace game {

class DeadUI : public platform::Component {
public:
    bool isButtonPressed = false;
    // The modes list.
    platform::Ref<platform::GameObject> modesIUI;
    platform::Ref<platform::Button> playAgainButton, mainMenuButton, modesButton;

    void PlayAgain();
    void MainMenu();
    void Modes();
    void MainMenuCoroutine(int currentSceneIndex, int index);

    void Start() override;
    static void Fields(platform::FieldList<DeadUI>& f);
};

}  // namespace game
