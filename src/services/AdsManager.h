#pragma once
// Starts the ad network, runs the timed interstitial with its countdown, and offers the show calls the
// rest of the game uses. Rewarded benefits are not routed here: each requester listens to the network's
// reward event and compares the reward name itself.
#include <string>

#include "frame/singletons/PersistentSingleton.h"
#include "platform/data/Fields.h"
#include "services/ConfigData.h"

namespace platform {
class Image;
class Text;
struct AdPlacement;
struct AdInfo;
struct AdError;
}  // namespace platform

namespace game {

class AdsManager : public PersistentSingleton<AdsManager> {
public:
    static void Fields(platform::FieldList<AdsManager>& f);

    // The shortest timed-interstitial period a remote value may set: a missing or bad value (0 or less)
    // would otherwise request an interstitial every frame.
    static constexpr float kMinInGameAdTime = 30;

    bool isOn = true;
    std::string AppKey;
    std::string PlacementName;
    bool RewardedVideoAvailability = false;
    float InGameAdTimer = 125;
    float currentTime = 0;
    platform::Ref<platform::GameObject> PopUp;
    platform::Ref<platform::Image> RadicalImage;
    platform::Ref<platform::Text> countDown;
    float notifyTime = 5;
    bool isInternet = false;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;

    void ShowInterstialAd();
    void ShowRewardedAd();
    void ShowRewardedAd(const std::string& placementName);
    void ShowAd();
    void NoInternetPopUp();
    void OnRemoteDataLoaded(const ConfigData& data);
    void OnInterent() { isInternet = true; }
    void NoInternet() { isInternet = false; }

    // While an advert covers the screen the game stands still: its time stops (scale 0, the scale it had
    // comes back after) and it reads no input. Follows the network's opened and closed reports.
    bool pausedForAdvert() const { return advertPause_; }

private:
    void OnInitCompleted() {}
    void OnRewardedAvailabilityChanged(bool available) { RewardedVideoAvailability = available; }
    void OnRewardedOpened(const platform::AdInfo&) { PauseForAdvert(true); }
    void OnRewardedClosed(const platform::AdInfo&) { PauseForAdvert(false); }
    void PauseForAdvert(bool on);
    void OnRewardedRewarded(const platform::AdPlacement& placement);
    void OnInterstitialReady(const platform::AdInfo&);
    void OnInterstitialLoadFailed(const platform::AdError&);
    void OnInterstitialOpened(const platform::AdInfo&);
    void OnInterstitialClicked(const platform::AdInfo&) {}
    void OnInterstitialShowSucceeded(const platform::AdInfo&) {}
    void OnInterstitialShowFailed(const platform::AdError&, const platform::AdInfo&);
    void OnInterstitialClosed(const platform::AdInfo&);
    bool awake_ = false;
    bool advertPause_ = false;
    float scaleBeforeAdvert_ = 1;
};

}  // namespace game
