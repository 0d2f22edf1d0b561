/*
 * Runs the football ground's panels as a chain of button presses and calls from the match. An
 * offer stores the mission; accepting starts it through OnMissionAccept, and the countdown reports
 * back through OnCountDownFinish. Once the ad offer is shown, a rewarded video leads to another
 * countdown, while continuing leads to the result and then to ExitTrigger. The steps share the
 * stored mission reference and the win flag, so both have to be set before the result panel is
 * built.
 */
#include "arenas/football/BallGroundUI.h"

#include "arenas/football/FootBallMission.h"
#include "arenas/football/MatchTimer.h"
#include "frame/audio/AudioManager.h"
#include "missions/progress/OnWinEffect.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/sdk/AdNetwork.h"
#include "platform/sdk/Analytics.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiExtensions.h"
#include "services/AdsConst.h"
#include "services/AdsManager.h"
#include "services/UpdateNotification.h"

namespace game {

using namespace platform;

void BallGroundUI::Fields(FieldList<BallGroundUI>& f) {
    f("missionStartUI", &BallGroundUI::missionStartUI);
    f("missionExitUI", &BallGroundUI::missionExitUI);
    f("MobileInput", &BallGroundUI::MobileInput);
    f("FootBallMission", &BallGroundUI::FootBallMission);
    f("onWinEffect", &BallGroundUI::onWinEffect);
    f("MatchTimer", &BallGroundUI::MatchTimer);
    f("AcceptMissionButton", &BallGroundUI::AcceptMissionButton);
    f("DeclineMissionButton", &BallGroundUI::DeclineMissionButton);
    f("priceText", &BallGroundUI::priceText);
    f("NoVehicelWarning", &BallGroundUI::NoVehicelWarning);
    f("CountDownText", &BallGroundUI::CountDownText);
    f("ScoringText", &BallGroundUI::ScoringText);
    f("PlayerScore", &BallGroundUI::PlayerScore);
    f("PoliceScore", &BallGroundUI::PoliceScore);
    f("matchText", &BallGroundUI::matchText);
    f("MatchOverUI", &BallGroundUI::MatchOverUI);
    f("AdUI", &BallGroundUI::AdUI);
    f("MatchStats", &BallGroundUI::MatchStats);
    f("isFirstSession", &BallGroundUI::isFirstSession);
    f("resultText", &BallGroundUI::resultText);
    f("closeOfferButton", &BallGroundUI::closeOfferButton);
    f("exitAcceptButton", &BallGroundUI::exitAcceptButton);
    f("exitDeclineButton", &BallGroundUI::exitDeclineButton);
    f("adContinueButton", &BallGroundUI::adContinueButton);
    f("adVideoButton", &BallGroundUI::adVideoButton);
    f("matchOverOkButton", &BallGroundUI::matchOverOkButton);
}
CD_COMPONENT(BallGroundUI);

void BallGroundUI::Awake() {
    if (!listening_) {
        AdNetwork::Get().onAdRewarded.Add(this, &BallGroundUI::AdsUIAdButtonAdCheck);
        listening_ = true;
    }
}

// Called on disabling and again on destruction; the flag turns the second call into a no-op, and
// removal happens just when a matching Add was made.
void BallGroundUI::Unlisten() {
    if (!listening_) return;
    AdNetwork::Get().onAdRewarded.Remove(this, &BallGroundUI::AdsUIAdButtonAdCheck);
    listening_ = false;
}

void BallGroundUI::OnDisable() {
    Unlisten();
}

void BallGroundUI::OnDestroy() {
    Unlisten();
}

void BallGroundUI::Start() {
    SetEntryUI(false);
    SetExitUI(false);
    // These panels start hidden whatever state the scene left them in; the countdown, the ad offer
    // and the result bring them up later.
    for (const Ref<GameObject>& o : {MatchOverUI, AdUI, MatchStats})
        if (o) o->SetActive(false);
    if (CountDownText) CountDownText->gameObject()->SetActive(false);
    if (ScoringText) ScoringText->gameObject()->SetActive(false);
    // The panels above are reset on every call, but the handlers are added once: a second Add
    // could make one press run its handler twice.
    if (wired_) return;
    wired_ = true;
    if (AcceptMissionButton) AcceptMissionButton->onClick.Add(this, &BallGroundUI::AcceptEnter);
    if (DeclineMissionButton) DeclineMissionButton->onClick.Add(this, &BallGroundUI::DeclineEnter);
    if (closeOfferButton) closeOfferButton->onClick.Add(this, &BallGroundUI::DeclineEnter);
    if (exitAcceptButton) exitAcceptButton->onClick.Add(this, &BallGroundUI::AcceptExit);
    if (exitDeclineButton) exitDeclineButton->onClick.Add(this, &BallGroundUI::DeclineExit);
    if (adContinueButton) adContinueButton->onClick.Add(this, &BallGroundUI::AdUIConitinueButton);
    if (adVideoButton) adVideoButton->onClick.Add(this, &BallGroundUI::AdsUIAdButton);
    if (matchOverOkButton) matchOverOkButton->onClick.Add(this, &BallGroundUI::MatchOverOkButton);
}

// ----- entering -----

void BallGroundUI::LoadEnterStuntUI(game::FootBallMission* mission, float price) {
    // The mission is stored before the panel opens, because the accept button acts on whatever
    // mission is held at that moment.
    if (AudioManager* audio = AudioManager::instance()) audio->PlayUITouchSound();
    FootBallMission = mission;
    SetEntryUI(true);
    // The cast drops the fraction, so a price of 99.9 is shown as 99.
    if (priceText) priceText->text = "Each Goal Cash : " + std::to_string(static_cast<int>(price));
}

// Swaps the contents of the offer: with true the warning replaces the price and the accept and
// decline buttons, with false they come back. The close button is left alone, so the offer can
// still be dismissed.
void BallGroundUI::NoVehicleUI(bool value) {
    if (NoVehicelWarning) NoVehicelWarning->gameObject()->SetActive(value);
    if (priceText) priceText->gameObject()->SetActive(!value);
    if (AcceptMissionButton) AcceptMissionButton->gameObject()->SetActive(!value);
    if (DeclineMissionButton) DeclineMissionButton->gameObject()->SetActive(!value);
}

void BallGroundUI::AcceptEnter() {
    // The mission reference is kept after accepting, since the countdown, the exit question and
    // the result all read it later.
    SetEntryUI(false);
    Analytics::LogEvent("Football_Accept");
    if (game::FootBallMission* m = FootBallMission.get()) {
        m->OnMissionAccept();
    } else {
        Log::Warning("BallGroundUI: accepted with no match on offer");
    }
}

void BallGroundUI::DeclineEnter() {
    // Forgetting the mission means a later accept finds nothing to start and only logs the
    // warning.
    FootBallMission = nullptr;
    SetEntryUI(false);
}

// ----- leaving -----

void BallGroundUI::LoadExitUI(game::FootBallMission* mission) {
    if (AudioManager* audio = AudioManager::instance()) audio->PlayUITouchSound();
    FootBallMission = mission;
    SetExitUI(true);
    Time::SetTimeScale(0);  // the game stands still until the question is answered
}

void BallGroundUI::AcceptExit() {
    // Time runs again before the mission is told to exit, so its exit code does not start in a
    // frozen game. The reference is dropped last, after the call that needs it.
    Time::SetTimeScale(1);
    SetExitUI(false);
    if (game::FootBallMission* m = FootBallMission.get()) m->ExitTrigger(true);
    FootBallMission = nullptr;
}

// The match goes on, so unlike AcceptExit this keeps the mission reference.
void BallGroundUI::DeclineExit() {
    Time::SetTimeScale(1);
    SetExitUI(false);
}

void BallGroundUI::ExitUI() {
    SetExitUI(false);
}

// ----- panels -----

void BallGroundUI::SetEntryUI(bool value) {
    ui::SetVisibleAndInteractable(missionStartUI.get(), value);
}

void BallGroundUI::SetExitUI(bool value) {
    ui::SetVisibleAndInteractable(missionExitUI.get(), value);
}

void BallGroundUI::SetMobileInput(bool value) {
    ui::SetVisibleAndInteractable(MobileInput.get(), value);
}

void BallGroundUI::SetPlayerScore(int value) {
    if (PlayerScore) PlayerScore->text = std::to_string(value);
}

void BallGroundUI::SetPoliceScore(int value) {
    if (PoliceScore) PoliceScore->text = std::to_string(value);
}

// The last text set here is also read back as the first line of the result panel.
void BallGroundUI::SetMatchText(const std::string& text) {
    if (matchText) matchText->text = text;
}

void BallGroundUI::EnableAdUI() {
    if (AdUI) AdUI->SetActive(true);
    // The driving controls stay off until either the countdown for extra time ends or the result
    // is confirmed.
    SetMobileInput(false);
}

// Four steps of 0.6 seconds hold the controls back for about 2.4 seconds. The controls and the
// score return before the mission hears that the countdown is over. It serves the rewarded restart
// as well.
Sequence BallGroundUI::StartCountdown() {
    Text* text = CountDownText.get();
    if (text) text->gameObject()->SetActive(true);
    SetMobileInput(false);
    if (MatchStats) MatchStats->SetActive(false);
    if (AudioManager* audio = AudioManager::instance()) audio->PlayMissionCountDown();
    for (const char* step : {"3", "2", "1", "Go!"}) {
        if (text) text->text = step;
        co_await WaitForSeconds{0.6f};
    }
    SetMobileInput(true);
    if (MatchStats) MatchStats->SetActive(true);
    if (game::FootBallMission* m = FootBallMission.get()) m->OnCountDownFinish();
    if (text) text->gameObject()->SetActive(false);
}

// The string is taken by value so the sequence owns its copy, whatever happens to the caller's
// string while it waits.
Sequence BallGroundUI::GoalScoringText(std::string text, float delay, Color color) {
    Text* label = ScoringText.get();
    if (!label) co_return;
    label->gameObject()->SetActive(true);
    label->text = text;
    label->color = color;
    co_await WaitForSeconds{delay};
    label->gameObject()->SetActive(false);
}

// ----- after the final whistle -----

void BallGroundUI::AdsUIAdButton() {
    // This only requests the video. The extra time is granted in AdsUIAdButtonAdCheck when the
    // reward event arrives, so the offer stays open until then.
    Analytics::LogEvent("Football_TimerAd_Button");
    if (AdsManager* ads = AdsManager::instance()) ads->ShowRewardedAd(AdsConst::MatchRestart_RewardedAd);
}

void BallGroundUI::AdsUIAdButtonAdCheck(const AdPlacement& placement, const AdInfo&) {
    // The event reports rewards from other placements too, so only the match restart's reward name
    // may start extra time.
    if (placement.rewardName == AdsConst::MatchRestart_RewardedAd) AdUIButtonReward();
}

void BallGroundUI::AdUIButtonReward() {
    StartSequence(StartCountdown());
    if (AdUI) AdUI->SetActive(false);
}

void BallGroundUI::AdUIConitinueButton() {
    if (AdUI) AdUI->SetActive(false);
    if (MatchOverUI) MatchOverUI->SetActive(true);
    if (resultText) {
        const game::FootBallMission* m = FootBallMission.get();
        // With scores of 3 and 1 the second line reads "You 3 - 1 Police"; with no mission held
        // both numbers are 0.
        resultText->text = (matchText ? matchText->text : std::string()) + "\nYou " +
                           std::to_string(m ? m->PlayerScore : 0) + " - " +
                           std::to_string(m ? m->policeScore : 0) + " Police";
    }
    // SetYouWon must have been called by now: the flag picks confetti or the losing sound, and on
    // a loss the mission's music is stopped too.
    if (youWon_) {
        if (onWinEffect) onWinEffect->PlayConfetti();
    } else {
        if (AudioManager* audio = AudioManager::instance()) audio->PlayMissionLoseSound();
        if (game::FootBallMission* m = FootBallMission.get()) m->StopMusic();
    }
}

void BallGroundUI::MatchOverOkButton() {
    if (MatchOverUI) MatchOverUI->SetActive(false);
    SetMobileInput(true);
    // False is passed here after a finished match, where AcceptExit passes true for leaving early.
    if (game::FootBallMission* m = FootBallMission.get()) m->ExitTrigger(false);
    UpdateNotification* update = UpdateNotification::instance();
    // The flag is cleared only when the prompt is opened, so a lost first match leaves it for a
    // later win. The sequence is started on the notification component, so it does not depend on
    // this panel.
    if (update && isFirstSession && youWon_) {
        isFirstSession = false;
        update->StartSequence(update->OpenRatePop(0));
    }
}

}  // namespace game
