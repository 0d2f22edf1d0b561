/*
 * Shows the wanted level as a row of star icons and opens a panel when the level is reset. Start
 * binds the close button and launches Subscribe, which attaches two handlers to the manager's star
 * system. Both handlers redraw the icons from the system's current count; the reset one also opens
 * the panel and starts its hide timer.
 */
#include "police/WantedLevelUI.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/kit/character/KitCharacter.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/ClickBinding.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/UiExtensions.h"
#include "police/WantedLevelManager.h"

namespace game {

using namespace platform;

CD_COMPONENT(WantedLevelUI);

void WantedLevelUI::Fields(FieldList<WantedLevelUI>& f) {
    f("_starsUI", &WantedLevelUI::_starsUI);
    f("starImage", &WantedLevelUI::starImage);
    f("outLineStarImage", &WantedLevelUI::outLineStarImage);
    f("escapedUI", &WantedLevelUI::escapedUI);
    f("characterController", &WantedLevelUI::characterController);
    f("escapedCloseButton", &WantedLevelUI::escapedCloseButton);
    f("hideEscapedAfter", &WantedLevelUI::hideEscapedAfter);
}

void WantedLevelUI::Start() {
    ui::BindClick(escapedCloseButton.get(), this, [this] { SetEscapedUI(false); });
    StartSequence(Subscribe());
}

Sequence WantedLevelUI::Subscribe() {
    if (GameObject* player = Engine::Get().FindWithTag("Player"))
        characterController = player->GetComponent<KitCharacter>();
    // The manager is looked up a frame later, giving objects that start alongside this one time to
    // come up.
    co_await NextFrame{};
    _wantedLevelManager = WantedLevelManager::instance();
    if (!_wantedLevelManager) {
        Log::Error("WantedLevelUI on '{}': no wanted level in this scene", gameObject()->name);
        co_return;
    }
    _wantedStarSystem = _wantedLevelManager->GetWantedStarSystem();
    _wantedStarSystem->OnAddWantedStar.Add(this, &WantedLevelUI::OnWantedLevelAdded);
    _wantedStarSystem->OnResetWantedStar.Add(this, &WantedLevelUI::OnResetWantedLevel);
    subscribed_ = true;
}

void WantedLevelUI::OnDestroy() {
    // False if this is destroyed during that first wait or no manager was found; then there is
    // nothing to detach.
    if (subscribed_ && _wantedStarSystem) {
        _wantedStarSystem->OnAddWantedStar.Remove(this, &WantedLevelUI::OnWantedLevelAdded);
        _wantedStarSystem->OnResetWantedStar.Remove(this, &WantedLevelUI::OnResetWantedLevel);
    }
    subscribed_ = false;
}

void WantedLevelUI::SetWantedLevelStars(int stars) {
    for (std::size_t i = 0; i < _starsUI.size(); ++i) {
        // With 2 stars, icons 0 and 1 are filled and the rest outlined; a count above the number
        // of icons fills them all.
        if (Image* img = _starsUI[i].get())
            img->sprite = static_cast<int>(i) < stars ? starImage : outLineStarImage;
    }
}

void WantedLevelUI::SetEscapedUI(bool value) {
    ui::SetVisibleAndInteractable(escapedUI.get(), value);
}

void WantedLevelUI::OnWantedLevelAdded(WantedStarSystem*, OnAddWantedStarEventArgs) {
    if (_wantedStarSystem) SetWantedLevelStars(_wantedStarSystem->GetCurrentWantedStar());
}

void WantedLevelUI::OnResetWantedLevel(WantedStarSystem*) {
    if (_wantedStarSystem) SetWantedLevelStars(_wantedStarSystem->GetCurrentWantedStar());
    SetEscapedUI(true);
    Log::Info("The escaped panel shows");
    // An older timer would close the new panel early: with a delay of 5, resets at 0 and 3 would
    // hide it at 5 instead of 8.
    StopSequence(hide_);
    // At zero or less no timer starts, and the panel stays until its button is clicked.
    if (hideEscapedAfter > 0) hide_ = StartSequence(HideEscaped(hideEscapedAfter));
}

Sequence WantedLevelUI::HideEscaped(float seconds) {
    co_await WaitForSeconds{seconds};
    SetEscapedUI(false);
}

}  // namespace game
