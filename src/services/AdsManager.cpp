/*
 * Connects the game to the ad network and counts down to a timed interstitial. Start subscribes to
 * connectivity, network and remote-config events; Update then runs the countdown, shows its panel
 * near the end and requests the advert. Opened and closed reports pass through PauseForAdvert,
 * which stops and restores game time and input, and Update ends a pause whose closing report never
 * came. An interstitial is loaded ahead in Start and again after one closes. Start, Update and
 * OnDestroy do nothing unless Awake has set awake_.
 */
#include "services/AdsManager.h"

#include <cmath>

#include "frame/popups/OptionPopUp.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/input/Input.h"
#include "platform/sdk/AdNetwork.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "services/InternetCheck.h"
#include "services/RemoteConfig.h"

namespace game {

using namespace platform;

CD_COMPONENT(AdsManager);

void AdsManager::Fields(FieldList<AdsManager>& f) {
    f("isOn", &AdsManager::isOn);
    f("AppKey", &AdsManager::AppKey);
    f("PlacementName", &AdsManager::PlacementName);
    f("InGameAdTimer", &AdsManager::InGameAdTimer);
    f("PopUp", &AdsManager::PopUp);
    f("RadicalImage", &AdsManager::RadicalImage);
    f("countDown", &AdsManager::countDown);
    f("notifyTime", &AdsManager::notifyTime);
}

void AdsManager::Awake() {
    if (!WakeUp()) return;
    awake_ = true;
}

void AdsManager::Start() {
    if (!awake_) return;
    InternetCheck::OnInternet.Add(this, &AdsManager::OnInterent);
    InternetCheck::OnNoInternet.Add(this, &AdsManager::NoInternet);

    AdNetwork& ads = AdNetwork::Get();
    ads.ValidateIntegration();
    ads.SetNetworkTracking(true);
    ads.Init(AppKey, {AdUnit::RewardedVideo, AdUnit::Interstitial, AdUnit::Banner});

    ads.onInitializationCompleted.Add(this, &AdsManager::OnInitCompleted);
    ads.onRewardedVideoAvailabilityChanged.Add(this, &AdsManager::OnRewardedAvailabilityChanged);
    ads.onRewardedVideoOpened.Add(this, &AdsManager::OnRewardedOpened);
    ads.onRewardedVideoClosed.Add(this, &AdsManager::OnRewardedClosed);
    ads.onRewardedVideoRewardedLegacy.Add(this, &AdsManager::OnRewardedRewarded);

    ads.LoadInterstitial();
    ads.onInterstitialReady.Add(this, &AdsManager::OnInterstitialReady);
    ads.onInterstitialLoadFailed.Add(this, &AdsManager::OnInterstitialLoadFailed);
    ads.onInterstitialOpened.Add(this, &AdsManager::OnInterstitialOpened);
    ads.onInterstitialClicked.Add(this, &AdsManager::OnInterstitialClicked);
    ads.onInterstitialShowSucceeded.Add(this, &AdsManager::OnInterstitialShowSucceeded);
    ads.onInterstitialShowFailed.Add(this, &AdsManager::OnInterstitialShowFailed);
    ads.onInterstitialClosed.Add(this, &AdsManager::OnInterstitialClosed);

    RemoteConfig::OnConfigLoaded.Add(this, &AdsManager::OnRemoteDataLoaded);
    // A full period runs from here; OnRemoteDataLoaded starts it over with the fetched length.
    currentTime = InGameAdTimer;
}

void AdsManager::OnDestroy() {
    if (!awake_) return;
    // Ends a pause still in force, since with this object gone no later Update would restore the
    // time scale or release the input.
    PauseForAdvert(false);
    InternetCheck::OnInternet.Remove(this, &AdsManager::OnInterent);
    InternetCheck::OnNoInternet.Remove(this, &AdsManager::NoInternet);
    RemoteConfig::OnConfigLoaded.Remove(this, &AdsManager::OnRemoteDataLoaded);
}

void AdsManager::Update() {
    if (!awake_) return;
    // However an advert went (a report lost with a scene change), play does not stay stopped after it.
    if (advertPause_ && !AdNetwork::Get().showing()) PauseForAdvert(false);
    // While switched off, the countdown keeps its value and later resumes from it; the pause check
    // above still runs.
    if (!isOn) return;
    // The timer drops below zero at the end of one frame and the advert is requested in the next.
    // It restarts whether or not an advert appears.
    if (currentTime < 0) {
        if (PopUp) PopUp->SetActive(false);
        currentTime = InGameAdTimer;
        ShowAd();
        return;
    }
    currentTime -= Time::deltaTime();
    if (currentTime > notifyTime) return;
    if (PopUp) PopUp->SetActive(true);
    // The fill is the time left divided by 5, so 2.5 s gives 0.5. The last frame can leave
    // currentTime slightly negative, which the max turns into 0.
    if (RadicalImage) RadicalImage->fillAmount = std::max(currentTime / 5.0f, 0.0f);
    // nearbyint rounds halves to the even neighbour under the default rounding mode.
    if (countDown) {
        // At 2.5 s the text says 2, at 3.5 s it says 4.
        countDown->text =
            "Coming in " + std::to_string(static_cast<long>(std::nearbyint(currentTime))) + "...";
    }
}

void AdsManager::OnApplicationPause(bool paused) {
    AdNetwork::Get().OnApplicationPause(paused);
}

void AdsManager::ShowInterstialAd() {
    if (!isOn) {
        Log::Info("Ads are off");
        return;
    }
    AdNetwork::Get().ShowInterstitial();
}

void AdsManager::ShowRewardedAd() {
    if (!isOn) {
        Log::Info("Ads are off");
        return;
    }
    // isInternet starts false and follows the latest probe, so a request made before the first
    // successful probe gets the popup instead of a video.
    if (isInternet) {
        AdNetwork::Get().ShowRewardedVideo();
    } else {
        NoInternetPopUp();
    }
}

void AdsManager::ShowRewardedAd(const std::string& placementName) {
    if (!isOn) {
        Log::Info("Ads are off");
        return;
    }
    if (isInternet) {
        AdNetwork::Get().ShowRewardedVideo(placementName);
    } else {
        NoInternetPopUp();
    }
}

void AdsManager::ShowAd() {
    Log::Info("InGameAd");
    ShowInterstialAd();
}

void AdsManager::NoInternetPopUp() {
    // The option popup belongs to the loaded scene; between scenes there is none and nothing is shown.
    OptionPopUp* popUp = OptionPopUp::instance();
    if (!popUp) return;
    PopInfo info;
    info.middleText = "\n NEED INTERNET TO WATCH AD";
    info.middleTextSize = 120;
    popUp->InitializePopUp(info, nullptr, nullptr, nullptr, OptionButtonType::normal, true);
}

void AdsManager::OnRemoteDataLoaded(const ConfigData& data) {
    InGameAdTimer = static_cast<float>(data.inGameAdTime);
    // An inGameAdTime of 0, the default when the remote value lacks it, becomes 30; 200 stays 200.
    if (InGameAdTimer < kMinInGameAdTime) {
        Log::Warning("remote inGameAdTime {} is below the {:g} s minimum; the interstitial period is {:g} s",
                     data.inGameAdTime, kMinInGameAdTime, kMinInGameAdTime);
        InGameAdTimer = kMinInGameAdTime;
    }
    // Time already counted is dropped: the new period starts in full.
    currentTime = InGameAdTimer;
}

void AdsManager::OnRewardedRewarded(const AdPlacement& placement) {
    if (auto record = AdNetwork::Get().GetPlacementInfo(PlacementName)) PlacementName = record->placementName;
    (void)placement;
}

void AdsManager::OnInterstitialReady(const AdInfo&) {
    Log::Info("success to load");
}
void AdsManager::OnInterstitialLoadFailed(const AdError&) {
    Log::Info("faled to load");
}
void AdsManager::OnInterstitialOpened(const AdInfo&) {
    Log::Info("success to open");
    PauseForAdvert(true);
}

void AdsManager::PauseForAdvert(bool on) {
    // Repeated reports are ignored. A second opened report would otherwise save the stopped scale
    // 0, and closing would then leave the game frozen.
    if (on == advertPause_) return;
    advertPause_ = on;
    if (on) {
        // A scale of 0.5, for example, is saved here and set again on closing if the scale is
        // still 0 then.
        scaleBeforeAdvert_ = Time::timeScale();
        Time::SetTimeScale(0);
    } else if (Time::timeScale() == 0) {
        // Something else that set a scale meanwhile (a menu) keeps its own.
        Time::SetTimeScale(scaleBeforeAdvert_);
    }
    Input::HoldGameInput(this, on);
}
void AdsManager::OnInterstitialShowFailed(const AdError&, const AdInfo&) {
    Log::Info("faled to show");
}
void AdsManager::OnInterstitialClosed(const AdInfo&) {
    PauseForAdvert(false);
    // Loads the next interstitial now, so that it has the coming period to arrive before the
    // countdown requests it.
    AdNetwork::Get().LoadInterstitial();
}

}  // namespace game
