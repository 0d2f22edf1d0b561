#pragma once
// The football ground's panels: the offer with the cash per goal, the exit question, the countdown, the
// score and clock, the goal text, the extra-time offer after the final whistle and the result. The
// buttons are wired when the panel starts; the extra-time reward is listened to while it is enabled.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Sequence.h"
#include "platform/data/Fields.h"

namespace platform {
class Button;
class CanvasGroup;
class Text;
struct AdInfo;
struct AdPlacement;
}  // namespace platform

namespace game {

class FootBallMission;
class MatchTimer;
class OnWinEffect;

class BallGroundUI : public platform::Component {
public:
    platform::Ref<platform::CanvasGroup> missionStartUI;
    platform::Ref<platform::CanvasGroup> missionExitUI;
    platform::Ref<platform::CanvasGroup> MobileInput;  // the on-screen driving controls
    platform::Ref<game::FootBallMission> FootBallMission;
    platform::Ref<game::OnWinEffect> onWinEffect;
    platform::Ref<game::MatchTimer> MatchTimer;
    platform::Ref<platform::Button> AcceptMissionButton;
    platform::Ref<platform::Button> DeclineMissionButton;
    platform::Ref<platform::Text> priceText;
    platform::Ref<platform::Text> NoVehicelWarning;
    platform::Ref<platform::Text> CountDownText;
    platform::Ref<platform::Text> ScoringText;
    platform::Ref<platform::Text> PlayerScore;
    platform::Ref<platform::Text> PoliceScore;
    platform::Ref<platform::Text> matchText;
    platform::Ref<platform::GameObject> MatchOverUI;
    platform::Ref<platform::GameObject> AdUI;
    platform::Ref<platform::GameObject> MatchStats;
    bool isFirstSession = true;
    platform::Ref<platform::Text> resultText;  // the result panel's line: the outcome and the score
    // The other buttons of the panels above.
    platform::Ref<platform::Button> closeOfferButton, exitAcceptButton, exitDeclineButton, adContinueButton,
        adVideoButton, matchOverOkButton;

    bool youWon() const { return youWon_; }
    void SetYouWon(bool value) { youWon_ = value; }

    void AcceptEnter();
    void DeclineEnter();
    void AcceptExit();
    void DeclineExit();
    void AdUIConitinueButton();
    void AdsUIAdButton();
    void MatchOverOkButton();
    void LoadEnterStuntUI(game::FootBallMission* mission, float price);
    void LoadExitUI(game::FootBallMission* mission);
    void ExitUI();
    void NoVehicleUI(bool value);
    void SetMobileInput(bool value);
    void SetPlayerScore(int value);
    void SetPoliceScore(int value);
    void SetMatchText(const std::string& text);
    void SetEntryUI(bool value);
    void SetExitUI(bool value);
    void EnableAdUI();
    void AdUIButtonReward();
    void AdsUIAdButtonAdCheck(const platform::AdPlacement& placement, const platform::AdInfo& info);
    platform::Sequence StartCountdown();
    platform::Sequence GoalScoringText(std::string text, float delay, platform::Color color);

    void Awake() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;
    static void Fields(platform::FieldList<BallGroundUI>& f);

private:
    void Unlisten();
    bool youWon_ = false;
    bool wired_ = false;
    bool listening_ = false;
    platform::SequenceHandle scoring_{};
};

}  // namespace game
