/*
 * Shows the offer and failure panels and passes their button presses to the stunt held in
 * playableStunt. A stunt puts itself there when it loads its offer or fails, so one set of panels
 * can serve them all. Start hides both panels and connects the buttons; from then on stunts open
 * the panels, and the button handlers close them.
 */
#include "arenas/stunts/StuntsUI.h"

#include "arenas/stunts/PlayableStunt.h"
#include "frame/audio/AudioManager.h"
#include "platform/core/GameObject.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiExtensions.h"
#include "services/AdsManager.h"

namespace game {

using namespace platform;

namespace {

void TouchSound() {
    if (AudioManager* audio = AudioManager::instance()) audio->PlayUITouchSound();
}

// Switches the component's whole object, not just the component; an unassigned reference is
// skipped.
void Show(Component* c, bool value) {
    if (c) c->gameObject()->SetActive(value);
}

}  // namespace

void StuntsUI::Fields(FieldList<StuntsUI>& f) {
    f("stuntOption", &StuntsUI::stuntOption);
    f("priceText", &StuntsUI::priceText);
    f("stuntUIText", &StuntsUI::stuntUIText);
    f("continueWithStuntText", &StuntsUI::continueWithStuntText);
    f("acceptButtons", &StuntsUI::acceptButtons);
    f("declineButton", &StuntsUI::declineButton);
    f("failContinueButton", &StuntsUI::failContinueButton);
    f("failRestartButton", &StuntsUI::failRestartButton);
    f("missionFailPanel", &StuntsUI::missionFailPanel);
    f("playableStunt", &StuntsUI::playableStunt);
}
CD_COMPONENT(StuntsUI);

void StuntsUI::Start() {
    SetStartStuntUI(false);
    SetFailedStuntUi(false);
    // The buttons are connected once only; a second subscription would run each handler twice per
    // press.
    if (wired_) return;
    wired_ = true;
    if (acceptButtons) acceptButtons->onClick.Add(this, &StuntsUI::StartStuntPlay);
    if (declineButton) declineButton->onClick.Add(this, &StuntsUI::UnloadStuntUI);
    if (failContinueButton) failContinueButton->onClick.Add(this, &StuntsUI::OnMissionFailedContinue);
    if (failRestartButton) failRestartButton->onClick.Add(this, &StuntsUI::OnMissionFailedRestart);
}

void StuntsUI::StartStuntPlay() {
    if (AdsManager* ads = AdsManager::instance()) ads->ShowInterstialAd();
    TouchSound();
    SetStartStuntUI(false);
    // The offer is closed by now, and the stunt starts without waiting for any result from the ad
    // call.
    if (PlayableStunt* stunt = playableStunt.get()) stunt->OnMissionAccept();
}

void StuntsUI::OnMissionFailedContinue() {
    TouchSound();
    // Uses the stunt that put itself here when it failed, which need not be the one offered last.
    if (PlayableStunt* stunt = playableStunt.get()) stunt->OnMissionContinue();
    SetFailedStuntUi(false);
}

void StuntsUI::OnMissionFailedRestart() {
    TouchSound();
    if (PlayableStunt* stunt = playableStunt.get()) stunt->OnMissionRestart();
    SetFailedStuntUi(false);
}

void StuntsUI::LoadStuntUI(PlayableStunt* stunt, int stuntInt, float price) {
    TouchSound();
    // Set before the offer shows, because the accept button acts on whichever stunt is stored
    // here.
    playableStunt = stunt;
    SetStartStuntUI(true);
    if (stuntUIText) stuntUIText->text = "Stunt " + std::to_string(stuntInt);
    // Converted to a whole number first: a price of 10 reads "10", where to_string on the float
    // would give "10.000000".
    if (priceText) priceText->text = "Win Cash : " + std::to_string(static_cast<long long>(price));
}

// Serves both the decline button and a player leaving the entry zone. The stored stunt is left in
// place.
void StuntsUI::UnloadStuntUI() {
    TouchSound();
    SetStartStuntUI(false);
}

// Swaps the contents of the offer: true leaves only the message, false brings back the price and
// both buttons. It does not open or close the panel itself.
void StuntsUI::OnNoVehicle(bool value) {
    Show(continueWithStuntText.get(), value);
    Show(priceText.get(), !value);
    Show(acceptButtons.get(), !value);
    Show(declineButton.get(), !value);
}

void StuntsUI::OnMissionFailedUI() {
    if (AudioManager* audio = AudioManager::instance()) audio->MissionFailed();
    SetFailedStuntUi(true);
}

void StuntsUI::SetStartStuntUI(bool value) {
    ui::SetVisibleAndInteractable(stuntOption.get(), value);
}

void StuntsUI::SetFailedStuntUi(bool value) {
    ui::SetVisibleAndInteractable(missionFailPanel.get(), value);
}

}  // namespace game
