#pragma once
// The parts of the main game's interface that follow the player's fate and money: the cash label, the
// panel saying the cash is not enough, and the game-over sequence when the player dies or is arrested
// (the touch controls fade out, the death screen fades in with the cause's message, the failure sound
// plays, and once the screen is fully shown an interstitial is asked for).
#include <cstdint>
#include <string>
#include <vector>

#include "frame/hud/GameText.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Sequence.h"

namespace platform {
class Button;
class CanvasGroup;
class GameObject;
class KitCharacter;
class Text;
template <class T>
class FieldList;
}  // namespace platform

namespace game {

class InGameUi : public platform::Component {
public:
    // Entry 0: the death message; entry 1: the arrest message.
    std::vector<GameText> gameTexts;
    platform::Ref<platform::CanvasGroup> OnDeadUI;
    platform::Ref<platform::CanvasGroup> MobileUI;
    platform::Ref<platform::Text> deadTextUI;
    float FadeDuration = 0.5f;
    platform::Ref<platform::GameObject> NoCashUI;
    platform::Ref<platform::Text> cashText;
    platform::Ref<platform::KitCharacter> characterController;
    bool isDead = false;
    // The no-cash panel's OK button.
    platform::Ref<platform::Button> noCashOkButton;

    // ": " followed by the amount.
    static std::string CashLabel(std::int32_t cash);
    void SetCashUI(std::int32_t cash);
    void SetNoCashAvailable();
    void OkNoCashAvailable();
    void SetUIDeadMenu();
    void OnArrestUI();
    void GameOutUI(const std::string& text, float size);

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    static void Fields(platform::FieldList<InGameUi>& f);

private:
    platform::Sequence GameOver(std::string text, float size);
    void RunGameOver(std::size_t textIndex);
    void Subscribe();
    void Unsubscribe();
    bool started_ = false;
    bool subscribed_ = false;
    platform::Ref<platform::KitCharacter> listened_;
};

}  // namespace game
