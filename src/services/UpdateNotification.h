#pragma once
// The update notice, the no-internet notice and the store rating prompt, for the whole run. Other parts
// of the game open the rating prompt after a success, optionally after a delay.
#include "frame/singletons/PersistentSingleton.h"
#include "platform/data/Fields.h"
#include "services/ConfigData.h"

namespace platform {
class Button;
class CanvasGroup;
}  // namespace platform

namespace game {

class UpdateNotification : public PersistentSingleton<UpdateNotification> {
public:
    static void Fields(platform::FieldList<UpdateNotification>& f);

    platform::Ref<platform::CanvasGroup> notificationCanvas;
    platform::Ref<platform::CanvasGroup> InternetNotification;
    bool IsTestVersion = false;
    platform::Ref<platform::CanvasGroup> RateUsPopUp;
    // The panels' buttons, wired to RateNow, RateLater and OpenLink when the service starts; each notice
    // also has a button that closes it (the one Escape presses).
    platform::Ref<platform::Button> rateNowButton;
    platform::Ref<platform::Button> rateLaterButton;
    platform::Ref<platform::Button> updateButton;
    platform::Ref<platform::Button> updateLaterButton;
    platform::Ref<platform::Button> internetOkButton;

    void Awake() override;
    void Start() override;

    platform::Sequence OpenRatePop(float delay);
    void RateNow();
    void RateLater();
    void OpenLink();
    void NotificationUI(bool value);
    void RateUsUI(bool value);
    void OnNoInterentUI(bool value);
    void OnNoInterent() { OnNoInterentUI(true); }
    void OnInterent() { OnNoInterentUI(false); }
    void checkUpdateAvailable(const ConfigData&) {}

private:
    bool awake_ = false;
};

}  // namespace game
