#pragma once
// The panels every stunt shares: the offer ("Stunt" and its number, the cash it pays, accept and decline)
// and the failure panel (continue gives up, restart tries again).
#include "frame/singletons/SceneSingleton.h"
#include "platform/core/Object.h"
#include "platform/data/Fields.h"

namespace platform {
class Button;
class CanvasGroup;
class Text;
}  // namespace platform

namespace game {

class PlayableStunt;

class StuntsUI : public SceneSingleton<StuntsUI> {
public:
    platform::Ref<platform::CanvasGroup> stuntOption;
    platform::Ref<platform::Text> priceText, stuntUIText, continueWithStuntText;
    platform::Ref<platform::Button> acceptButtons, declineButton;
    // The failure panel's two buttons.
    platform::Ref<platform::Button> failContinueButton, failRestartButton;
    platform::Ref<platform::CanvasGroup> missionFailPanel;
    platform::Ref<PlayableStunt> playableStunt;

    void StartStuntPlay();
    void OnMissionFailedContinue();
    void OnMissionFailedRestart();
    void UnloadStuntUI();
    void LoadStuntUI(PlayableStunt* stunt, int stuntInt, float price);
    void OnNoVehicle(bool value);
    void OnMissionFailedUI();
    void SetStartStuntUI(bool value);
    void SetFailedStuntUi(bool value);

    void Start() override;
    static void Fields(platform::FieldList<StuntsUI>& f);

private:
    bool wired_ = false;
};

}  // namespace game
