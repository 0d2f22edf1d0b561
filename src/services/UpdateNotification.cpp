/*
 * Switches three canvas panels (update notice, internet notice, rating prompt) on and off. Awake
 * keeps the result of WakeUp, and Start wires the buttons only when that result was true. Clicks
 * then run either one of the small panel switches, a jump to the configured store address, or
 * both.
 */
#include "services/UpdateNotification.h"

#include "platform/data/ComponentRegistry.h"
#include "platform/sdk/Analytics.h"
#include "platform/sdk/AppUpdateManager.h"
#include "platform/sdk/Links.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/ClickBinding.h"
#include "platform/ui/UiExtensions.h"

namespace game {

using namespace platform;

CD_COMPONENT(UpdateNotification);

void UpdateNotification::Fields(FieldList<UpdateNotification>& f) {
    f("notificationCanvas", &UpdateNotification::notificationCanvas);
    f("InternetNotification", &UpdateNotification::InternetNotification);
    f("IsTestVersion", &UpdateNotification::IsTestVersion);
    f("RateUsPopUp", &UpdateNotification::RateUsPopUp);
    f("rateNowButton", &UpdateNotification::rateNowButton);
    f("rateLaterButton", &UpdateNotification::rateLaterButton);
    f("updateButton", &UpdateNotification::updateButton);
    f("updateLaterButton", &UpdateNotification::updateLaterButton);
    f("internetOkButton", &UpdateNotification::internetOkButton);
}

void UpdateNotification::Awake() {
    awake_ = WakeUp();
}

void UpdateNotification::Start() {
    // An instance whose WakeUp returned false stops here, so it neither hides the update notice
    // nor adds click handlers.
    if (!awake_) return;
    // Hides the update notice alone; the rating and internet panels keep whatever state they
    // already have.
    NotificationUI(false);
    if (rateNowButton) rateNowButton->onClick.Add(this, &UpdateNotification::RateNow);
    if (rateLaterButton) rateLaterButton->onClick.Add(this, &UpdateNotification::RateLater);
    if (updateButton) updateButton->onClick.Add(this, &UpdateNotification::OpenLink);
    ui::BindClick(updateLaterButton.get(), this, [this] { NotificationUI(false); });
    ui::BindClick(internetOkButton.get(), this, [this] { OnNoInterentUI(false); });
}

Sequence UpdateNotification::OpenRatePop(float delay) {
    co_await WaitForSeconds{delay};
    RateUsUI(true);
}

// Hides the prompt as well as opening the store, so it is no longer up when the player comes back
// to the game.
void UpdateNotification::RateNow() {
    Analytics::LogEvent("RATEGOAL_ACCEPT_EFFECT");
    Links::OpenURL(AppStoreSettings::Current().storeUrl);
    RateUsUI(false);
}

void UpdateNotification::RateLater() {
    RateUsUI(false);
}

// Leaves the update notice showing, unlike RateNow; the notice is closed through
// updateLaterButton.
void UpdateNotification::OpenLink() {
    Links::OpenURL(AppStoreSettings::Current().storeUrl);
}

void UpdateNotification::NotificationUI(bool value) {
    ui::SetVisibleAndInteractable(notificationCanvas.get(), value);
}

void UpdateNotification::RateUsUI(bool value) {
    ui::SetVisibleAndInteractable(RateUsPopUp.get(), value);
}

void UpdateNotification::OnNoInterentUI(bool value) {
    ui::SetVisibleAndInteractable(InternetNotification.get(), value);
}

}  // namespace game
