#pragma once
// The local ad network: interstitials and rewarded videos with placements, read from
// assets/settings/AdNetwork.json. An advert is a full-screen panel that closes itself (an interstitial
// after a few seconds, a rewarded video after its countdown). Every callback is queued and delivered on
// the main thread after the frame's Update, never inside the call that caused it.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Event.h"

namespace platform {

class Text;

struct AdPlacement {
    std::string placementName;
    std::string rewardName;
    int rewardAmount = 1;
    bool isDefault = false;
};

struct AdInfo {
    std::string adUnit;  // "rewarded_video" or "interstitial"
    std::string adNetwork = "local";
    std::string instanceId;
    std::string placementName;
};

struct AdError {
    int code = 0;
    std::string description;
};

enum class AdUnit { RewardedVideo, Interstitial, Banner };

struct AdNetworkSettings {
    std::string appKey;
    std::vector<AdPlacement> placements;
    float loadSeconds = 1.0f;
    float interstitialSeconds = 3.0f;
    float rewardedSeconds = 5.0f;
    bool fill = true;  // false: every load fails, as with no advertiser

    static AdNetworkSettings Load(const std::string& fullPath);
};

class AdNetwork : public EngineService {
public:
    static AdNetwork& Get();
    AdNetwork();

    // The settings file is read on first use unless these were given first.
    void Configure(AdNetworkSettings settings);
    const AdNetworkSettings& settings();

    void ValidateIntegration();
    // With tracking on, adverts load only while the network is reachable (Connectivity): an interstitial
    // load then fails with code 520 and a rewarded load tries again every kRewardedRetrySeconds. Nothing
    // known yet (no request has finished) counts as reachable.
    void SetNetworkTracking(bool on);
    bool networkTracking() const { return tracking_; }
    static constexpr float kRewardedRetrySeconds = 10;
    void Init(const std::string& appKey, const std::vector<AdUnit>& units);
    bool initialized() const { return initialized_; }

    void LoadInterstitial();
    bool IsInterstitialReady() const { return interstitialReady_; }
    void ShowInterstitial();
    bool IsRewardedVideoAvailable() const { return rewardedAvailable_; }
    void ShowRewardedVideo();
    void ShowRewardedVideo(const std::string& placementName);
    std::optional<AdPlacement> GetPlacementInfo(const std::string& placementName);
    void OnApplicationPause(bool paused);

    // The advert on screen, if any.
    bool showing() const { return showing_ != Showing::None; }
    float secondsLeft() const { return showLeft_; }

    Event<> onInitializationCompleted;
    Event<bool> onRewardedVideoAvailabilityChanged;
    Event<const AdInfo&> onRewardedVideoOpened;
    Event<const AdInfo&> onRewardedVideoClosed;
    Event<const AdError&> onRewardedVideoShowFailed;
    Event<const AdPlacement&> onRewardedVideoRewardedLegacy;
    Event<const AdPlacement&, const AdInfo&> onAdRewarded;
    Event<const AdInfo&> onInterstitialReady;
    Event<const AdError&> onInterstitialLoadFailed;
    Event<const AdInfo&> onInterstitialOpened;
    Event<const AdInfo&> onInterstitialClicked;
    Event<const AdInfo&> onInterstitialShowSucceeded;
    Event<const AdError&, const AdInfo&> onInterstitialShowFailed;
    Event<const AdInfo&> onInterstitialClosed;

    void OnAfterUpdate() override;
    int Order() const override { return 30; }

    // The player's press on the advert panel.
    void ClickAdvert();

    // The panel's object (a root object kept across scene loads) while an advert shows.
    static constexpr const char* kPanelName = "AdvertPanel";
    static constexpr int kPanelSortingOrder = 1000;
    GameObject* panel() const { return panel_.get(); }

private:
    enum class Showing { None, Interstitial, Rewarded };
    void Post(std::string name, std::function<void()> fn);
    bool offline() const;
    void BeginRewardedLoad();
    void Open(Showing kind, AdInfo info);
    void Close();
    void BuildPanel();
    void UpdatePanel();
    std::string PanelCountdownText() const;

    std::optional<AdNetworkSettings> settings_;
    bool tracking_ = false;
    bool initialized_ = false;
    bool rewardedUnit_ = false;
    bool interstitialUnit_ = false;
    bool paused_ = false;
    bool interstitialReady_ = false;
    bool rewardedAvailable_ = false;
    float interstitialLoadLeft_ = -1;
    float rewardedLoadLeft_ = -1;
    Showing showing_ = Showing::None;
    float showLeft_ = 0;
    AdInfo showingInfo_;
    AdPlacement showingPlacement_;
    int instanceCounter_ = 0;
    Ref<GameObject> panel_;
    Ref<Text> countdownLabel_;
    std::vector<std::function<void()>> queue_;
};

}  // namespace platform
