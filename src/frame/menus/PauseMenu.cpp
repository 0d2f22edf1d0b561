/*
 * Pauses and resumes the main game and leads out of it. PauseGame and ContinueGame change three
 * things together: the panel's visibility, OnMenu and the time scale; code that changes one must
 * keep the others in step. The pause button and the Escape key both ask CanPause first, while
 * Restart and MainMenu leave the scene and restore only the time scale.
 */
#include "frame/menus/PauseMenu.h"

#include "frame/audio/AudioManager.h"
#include "frame/hud/InGameUi.h"
#include "frame/scenes/SceneIndexes.h"
#include "frame/scenes/SceneTransition.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/input/Input.h"
#include "platform/sdk/Analytics.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/ClickBinding.h"
#include "platform/ui/ModalPanel.h"
#include "platform/ui/UiExtensions.h"
#include "services/AdsManager.h"

namespace game {

using namespace platform;

CD_COMPONENT(PauseMenu);

namespace {
void TouchSound() {
    if (AudioManager* audio = AudioManager::instance()) audio->PlayUITouchSound();
}
constexpr int kMainGame = static_cast<int>(SceneIndexes::MainGame);
constexpr int kTitle = static_cast<int>(SceneIndexes::Title_Screen);
}  // namespace

void PauseMenu::Fields(FieldList<PauseMenu>& f) {
    f("PauseMenuUI", &PauseMenu::PauseMenuUI);
    f("modes", &PauseMenu::modes);
    f("OnMenu", &PauseMenu::OnMenu);
    f("inGameUi", &PauseMenu::inGameUi);
    f("pauseButton", &PauseMenu::pauseButton);
    f("continueButton", &PauseMenu::continueButton);
    f("restartButton", &PauseMenu::restartButton);
    f("mainMenuButton", &PauseMenu::mainMenuButton);
    f("modesButton", &PauseMenu::modesButton);
}

void PauseMenu::Start() {
    ui::BindClick(pauseButton.get(), this, [this] {
        // PauseGame makes no check of its own, so its callers have to ask CanPause.
        if (CanPause()) PauseGame();
    });
    ui::BindClick(continueButton.get(), this, [this] { ContinueGame(); });
    ui::BindClick(restartButton.get(), this, [this] { Restart(); });
    ui::BindClick(mainMenuButton.get(), this, [this] { MainMenu(); });
    ui::BindClick(modesButton.get(), this, [this] { Modes(); });
    // Hidden directly and not through ContinueGame, which would also play the touch sound and set
    // the time scale.
    ui::SetVisibleAndInteractable(PauseMenuUI.get(), false);
    OnMenu = false;
}

bool PauseMenu::CanPause() const {
    if (inGameUi && inGameUi->isDead) return false;
    // The menu's own group is hidden during play and would always refuse, so the state is read
    // from its parent. With no panel or no parent there is nothing to ask, and pausing is allowed.
    const Transform* parent = PauseMenuUI ? PauseMenuUI->transform()->parent() : nullptr;
    if (!parent) return true;
    const GroupState s = CanvasGroup::StateOf(*parent->gameObject());
    return s.interactable && s.alpha > 0;
}

void PauseMenu::Update() {
    // An open panel (this menu included, or the modes list over it) takes the back key first.
    if (!Input::GetKeyDown(KeyCode::Escape) || ModalPanel::EscapeTaken()) return;
    // Reached only when no panel has taken the key, so one press cannot both close a panel and
    // pause or resume.
    if (OnMenu) {
        ContinueGame();
    } else if (CanPause()) {
        PauseGame();
    }
}

void PauseMenu::PauseGame() {
    TouchSound();
    ui::SetVisibleAndInteractable(PauseMenuUI.get(), true);
    OnMenu = true;
    // Game time stands still from here, so anything that must move while paused needs unscaled
    // time.
    Time::SetTimeScale(0);
}

void PauseMenu::ContinueGame() {
    TouchSound();
    ui::SetVisibleAndInteractable(PauseMenuUI.get(), false);
    OnMenu = false;
    Time::SetTimeScale(1);
}

void PauseMenu::Restart() {
    TouchSound();
    // ContinueGame is not called on this way out, so the time scale set by PauseGame is put back
    // here.
    Time::SetTimeScale(1);
    if (AdsManager* ads = AdsManager::instance()) ads->ShowInterstialAd();
    // The main game is both the scene left and the scene loaded, which starts it afresh.
    SceneTransition::RequestOrLoadAlone(kMainGame, kMainGame);
}

void PauseMenu::MainMenu() {
    // As in Restart, time must run again before the scene change is requested.
    Time::SetTimeScale(1);
    SceneTransition::RequestOrLoadAlone(kMainGame, kTitle);
}

void PauseMenu::Modes() {
    Analytics::LogEvent("PauseChallengesButton");
    if (modes) {
        // OnMenu and the time scale are left alone, so the game stays paused under the list.
        modes->SetActive(true);
    } else {
        Log::Error("PauseMenu: modes is not set");
    }
    TouchSound();
}

}  // namespace game
