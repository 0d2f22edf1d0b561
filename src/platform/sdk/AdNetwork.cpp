/*
 * Plays the part of an advert service with timers in place of real requests. Init checks the app
 * key and enables the ad units; load countdowns then run in OnAfterUpdate and raise the ready
 * flags. A show call uses up its flag and goes through Open, which starts the display countdown
 * and builds the panel, and Close ends it when the time runs out. Events pass through queue_,
 * which OnAfterUpdate empties as its last step, so listeners see the state after the timers have
 * moved.
 */
#include "platform/sdk/AdNetwork.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/Trace.h"
#include "platform/data/DataAsset.h"
#include "platform/data/SettingsReader.h"
#include "platform/net/Connectivity.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/ModalPanel.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiExtensions.h"

namespace platform {

// An unreadable file yields the default settings, and their empty appKey makes Init refuse to
// start.
AdNetworkSettings AdNetworkSettings::Load(const std::string& fullPath) {
    AdNetworkSettings s;
    std::string error;
    const std::optional<nlohmann::json> j = ReadJsonFileText(fullPath, error);
    if (!j) {
        Log::Error("ad network settings: {}; no adverts will load", error);
        return s;
    }
    const std::string source = "ad network settings " + fullPath;
    SettingsReader r(*j, source);
    r.Read("appKey", s.appKey);
    r.Read("loadSeconds", s.loadSeconds, 0.0f, 600.0f);
    r.Read("interstitialSeconds", s.interstitialSeconds, 0.0f, 600.0f);
    r.Read("rewardedSeconds", s.rewardedSeconds, 0.0f, 600.0f);
    r.Read("fill", s.fill);
    const nlohmann::json* p = r.Find("placements");
    if (!p) return s;
    if (!p->is_array()) {
        Log::Warning("{}: \"placements\" must be an array; no placements", source);
        return s;
    }
    for (std::size_t i = 0; i < p->size(); ++i) {
        const std::string where = source + ": placements[" + std::to_string(i) + "]";
        SettingsReader e((*p)[i], where);
        AdPlacement pl;
        e.Read("placementName", pl.placementName);
        e.Read("rewardName", pl.rewardName);
        e.Read("rewardAmount", pl.rewardAmount, 0, 1000000);
        e.Read("isDefault", pl.isDefault);
        if (pl.placementName.empty() || pl.rewardName.empty()) {
            Log::Warning("{}: a placement needs a \"placementName\" and a \"rewardName\"; left out", where);
            // Drops this entry only; the remaining placements are still read.
            continue;
        }
        s.placements.push_back(std::move(pl));
    }
    return s;
}

AdNetwork& AdNetwork::Get() {
    return Engine::Get().Service<AdNetwork>();
}

AdNetwork::AdNetwork() = default;

void AdNetwork::Configure(AdNetworkSettings settings) {
    settings_ = std::move(settings);
}

const AdNetworkSettings& AdNetwork::settings() {
    // The result is kept even when the load failed, so the file is not tried again on later calls.
    if (!settings_) settings_ = AdNetworkSettings::Load(AssetFullPath("settings/AdNetwork.json"));
    return *settings_;
}

void AdNetwork::Post(std::string name, std::function<void()> fn) {
    // The trace entry is written on delivery, just before the callback, so the trace shows the
    // order in which listeners were told and not when the event was queued.
    queue_.push_back([name = std::move(name), fn = std::move(fn)] {
        Trace::Write("ad", {{"event", name}});
        fn();
    });
}

// Only logs, and blocks nothing itself. The two warnings foretell later failures: Init rejects an
// empty key, and ShowRewardedVideo without a name reports 524 when no placement is the default.
void AdNetwork::ValidateIntegration() {
    const AdNetworkSettings& s = settings();
    bool hasDefault = false;
    for (const auto& p : s.placements) hasDefault = hasDefault || p.isDefault;
    if (s.appKey.empty()) Log::Warning("ad network integration: no app key in the settings");
    if (!hasDefault) Log::Warning("ad network integration: no default rewarded placement");
    Log::Info("ad network integration: {} placements, fill {}", s.placements.size(), s.fill ? "on" : "off");
}

void AdNetwork::SetNetworkTracking(bool on) {
    tracking_ = on;
}

bool AdNetwork::offline() const {
    return tracking_ && Connectivity::Current() == Reachability::Unreachable;
}

// After a success further calls do nothing, even with other units. A rejected key leaves
// initialized_ false, so a later call with the right key still works.
void AdNetwork::Init(const std::string& appKey, const std::vector<AdUnit>& units) {
    const AdNetworkSettings& s = settings();
    if (initialized_) return;
    if (appKey.empty() || appKey != s.appKey) {
        Log::Error("ad network: app key not recognised; adverts are off");
        return;
    }
    initialized_ = true;
    // AdUnit::Banner matches neither flag, so it is accepted without effect.
    for (AdUnit u : units) {
        rewardedUnit_ = rewardedUnit_ || u == AdUnit::RewardedVideo;
        interstitialUnit_ = interstitialUnit_ || u == AdUnit::Interstitial;
    }
    Post("initialization_completed", [this] { onInitializationCompleted.Invoke(); });
    // Rewarded videos load by themselves and report their availability.
    if (rewardedUnit_) BeginRewardedLoad();
}

void AdNetwork::BeginRewardedLoad() {
    // Zero or more means a load is running, -1 means none is; OnAfterUpdate does the counting.
    rewardedLoadLeft_ = settings().loadSeconds;
}

void AdNetwork::LoadInterstitial() {
    if (!initialized_ || !interstitialUnit_) {
        Post("interstitial_load_failed", [this] {
            onInterstitialLoadFailed.Invoke({510, "the interstitial unit is not initialised"});
        });
        return;
    }
    // A request while an interstitial is ready or loading is dropped without an event. Showing one
    // clears interstitialReady_, so the next can already load while the current one is on screen.
    if (interstitialReady_ || interstitialLoadLeft_ >= 0) return;
    interstitialLoadLeft_ = settings().loadSeconds;
}

void AdNetwork::ShowInterstitial() {
    AdInfo info;
    info.adUnit = "interstitial";
    // A refused show leaves interstitialReady_ as it was, so an interstitial that loaded behind
    // another advert can still be shown afterwards.
    if (!interstitialReady_ || showing()) {
        const AdError e{509, showing() ? "another advert is showing" : "no interstitial is loaded"};
        Post("interstitial_show_failed", [this, e, info] { onInterstitialShowFailed.Invoke(e, info); });
        return;
    }
    interstitialReady_ = false;
    Open(Showing::Interstitial, info);
}

void AdNetwork::ShowRewardedVideo() {
    // The first placement marked as default wins, and the named overload then does all the checks.
    for (const auto& p : settings().placements) {
        if (p.isDefault) {
            ShowRewardedVideo(p.placementName);
            return;
        }
    }
    Post("rewarded_show_failed", [this] { onRewardedVideoShowFailed.Invoke({524, "no default placement"}); });
}

void AdNetwork::ShowRewardedVideo(const std::string& placementName) {
    const std::optional<AdPlacement> placement = GetPlacementInfo(placementName);
    // Code 0 stands for no error. The checks stop at the first failure: while a rewarded video
    // plays, rewardedAvailable_ is already false, so a second request reports that none is
    // available, and the "another advert" text appears only over an interstitial.
    AdError e;
    if (!placement) {
        e = {524, "unknown placement '" + placementName + "'"};
    } else if (!rewardedAvailable_) {
        e = {509, "no rewarded video is available"};
    } else if (showing()) {
        e = {509, "another advert is showing"};
    }
    if (e.code) {
        Post("rewarded_show_failed", [this, e] { onRewardedVideoShowFailed.Invoke(e); });
        return;
    }
    rewardedAvailable_ = false;
    // Queued before Open adds its own event, so listeners hear that the video is used up before
    // they hear that it opened.
    Post("rewarded_availability_changed", [this] { onRewardedVideoAvailabilityChanged.Invoke(false); });
    // Must be set before Open, because BuildPanel takes the reward name from it.
    showingPlacement_ = *placement;
    AdInfo info;
    info.adUnit = "rewarded_video";
    info.placementName = placement->placementName;
    Open(Showing::Rewarded, info);
}

std::optional<AdPlacement> AdNetwork::GetPlacementInfo(const std::string& placementName) {
    for (const auto& p : settings().placements) {
        if (p.placementName == placementName) return p;
    }
    return std::nullopt;
}

void AdNetwork::OnApplicationPause(bool paused) {
    // Stops the load and display countdowns only; queued events are still delivered.
    paused_ = paused;
}

// The state is filled in before BuildPanel, which reads showing_ and showLeft_ for its texts. The
// instance number is raised for each advert, so the events of one showing share an id.
void AdNetwork::Open(Showing kind, AdInfo info) {
    info.instanceId = std::to_string(++instanceCounter_);
    showing_ = kind;
    showingInfo_ = info;
    showLeft_ = kind == Showing::Interstitial ? settings().interstitialSeconds : settings().rewardedSeconds;
    BuildPanel();
    if (kind == Showing::Interstitial) {
        Post("interstitial_opened", [this, info] { onInterstitialOpened.Invoke(info); });
        Post("interstitial_show_succeeded", [this, info] { onInterstitialShowSucceeded.Invoke(info); });
    } else {
        Post("rewarded_opened", [this, info] { onRewardedVideoOpened.Invoke(info); });
    }
}

// Runs from OnAfterUpdate before the queue is emptied, so the closing events go out in the same
// frame. By then showing() is false, and a listener may open the next advert at once.
void AdNetwork::Close() {
    const AdInfo info = showingInfo_;
    if (showing_ == Showing::Interstitial) {
        Post("interstitial_closed", [this, info] { onInterstitialClosed.Invoke(info); });
    } else {
        // Copied into the callback, since showingPlacement_ may change before it runs. The reward
        // is queued ahead of the closing event, so a listener to the latter can rely on the reward
        // having been announced.
        const AdPlacement placement = showingPlacement_;
        Post("rewarded", [this, placement, info] {
            onRewardedVideoRewardedLegacy.Invoke(placement);
            onAdRewarded.Invoke(placement, info);
        });
        Post("rewarded_closed", [this, info] { onRewardedVideoClosed.Invoke(info); });
        // The next rewarded video starts loading only once this one has closed.
        BeginRewardedLoad();
    }
    showing_ = Showing::None;
    if (panel_) Destroy(panel_.get());
    panel_.Reset();
    countdownLabel_.Reset();
}

void AdNetwork::ClickAdvert() {
    // A press on a rewarded video raises no event, and a press on either kind leaves the panel
    // open.
    if (showing_ == Showing::Interstitial) {
        const AdInfo info = showingInfo_;
        Post("interstitial_clicked", [this, info] { onInterstitialClicked.Invoke(info); });
    }
}

void AdNetwork::OnAfterUpdate() {
    if (!paused_) {
        const float dt = Time::unscaledDeltaTime();
        // Zero still counts as loading, so the load ends on the first frame below it: with 1.0
        // second and steps of 0.25 the value runs 0.75, 0.5, 0.25, 0, -0.25 and the fifth frame
        // finishes it. It is then set to -1, the idle mark that LoadInterstitial tests.
        if (interstitialLoadLeft_ >= 0 && (interstitialLoadLeft_ -= dt) < 0) {
            interstitialLoadLeft_ = -1;
            if (offline()) {
                Post("interstitial_load_failed", [this] {
                    onInterstitialLoadFailed.Invoke({520, "no internet connection"});
                });
            } else if (settings().fill) {
                interstitialReady_ = true;
                AdInfo info;
                info.adUnit = "interstitial";
                Post("interstitial_ready", [this, info] { onInterstitialReady.Invoke(info); });
            } else {
                Post("interstitial_load_failed", [this] {
                    onInterstitialLoadFailed.Invoke({509, "no fill"});
                });
            }
        }
        // Same countdown as above, but only success raises an event; being offline just restarts
        // the wait.
        if (rewardedLoadLeft_ >= 0 && (rewardedLoadLeft_ -= dt) < 0) {
            rewardedLoadLeft_ = -1;
            if (offline()) {
                // Rewarded videos keep trying by themselves, as they do on a device that comes back online.
                rewardedLoadLeft_ = kRewardedRetrySeconds;
            } else if (settings().fill) {
                rewardedAvailable_ = true;
                Post("rewarded_availability_changed",
                     [this] { onRewardedVideoAvailabilityChanged.Invoke(true); });
            }
        }
        if (showing()) {
            showLeft_ -= dt;
            if (showLeft_ <= 0) {
                Close();
            } else {
                UpdatePanel();
            }
        }
    }
    std::vector<std::function<void()>> run;
    // Callbacks may call Post. Swapping first puts their new events into the emptied queue_ for
    // the next call, whereas growing the vector being walked would invalidate the loop's
    // iterators.
    run.swap(queue_);
    for (auto& fn : run) fn();
}

namespace {

GameObject* PanelChild(GameObject* parent, const char* name, Vec2 anchorMin, Vec2 anchorMax) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetParent(parent->transform(), false);
    auto* rt = go->AddComponent<RectTransform>();
    rt->anchorMin = anchorMin;
    rt->anchorMax = anchorMax;
    // With no extra size, the two anchors alone fix the rectangle within the parent.
    rt->sizeDelta = {0, 0};
    return go;
}

Text* PanelLabel(GameObject* parent, const char* name, Vec2 anchorMin, Vec2 anchorMax, float size) {
    auto* text = PanelChild(parent, name, anchorMin, anchorMax)->AddComponent<Text>();
    text->fontSize = size;
    text->color = {1, 1, 1, 1};
    text->alignment = TextAnchor::MiddleCenter;
    return text;
}

}  // namespace

std::string AdNetwork::PanelCountdownText() const {
    // Rounds up so that the label does not reach 0 while time remains: 4.2 seconds shows 5 and 0.3
    // shows 1. The clamp keeps a negative remainder from showing.
    const int seconds = static_cast<int>(std::ceil(std::max(showLeft_, 0.0f)));
    return (showing_ == Showing::Rewarded ? "Reward in " : "Closes in ") + std::to_string(seconds);
}

// The advert covers the whole screen above every game canvas and takes every press, so nothing of the
// game can be touched while it shows. It lives outside the scenes: a scene change must not cut it short.
void AdNetwork::BuildPanel() {
    // Removes a leftover panel first, so that panel_ refers to the only one.
    if (panel_) Destroy(panel_.get());
    GameObject* root = GameObject::Create(kPanelName);
    DontDestroyOnLoad(root);
    auto* canvas = root->AddComponent<Canvas>();
    canvas->sortingOrder = kPanelSortingOrder;
    auto* rt = root->AddComponent<RectTransform>();
    rt->anchorMin = {0, 0};
    rt->anchorMax = {1, 1};
    rt->sizeDelta = {0, 0};
    ui::SetVisibleAndInteractable(root->AddComponent<CanvasGroup>(), true);
    // It takes the pointer as any panel does; it has no button to close it early.
    root->AddComponent<ModalPanel>()->closeOnClickOutside = false;

    GameObject* advert = PanelChild(root, "Advert", {0, 0}, {1, 1});
    auto* background = advert->AddComponent<Image>();
    background->color = {0.06f, 0.07f, 0.1f, 1};
    auto* button = advert->AddComponent<Button>();
    // The handler holds a plain pointer to this service, so the panel must not outlive it.
    button->onClick.Add([this] { ClickAdvert(); });

    const bool rewarded = showing_ == Showing::Rewarded;
    PanelLabel(root, "Title", {0, 0.55f}, {1, 0.75f}, 64)->text =
        rewarded ? "Rewarded video" : "Advertisement";
    // Left blank for an interstitial, because showingPlacement_ may still hold the placement of an
    // earlier rewarded video.
    PanelLabel(root, "Placement", {0, 0.45f}, {1, 0.55f}, 32)->text =
        rewarded ? showingPlacement_.rewardName : std::string();
    countdownLabel_ = PanelLabel(root, "Countdown", {0, 0.25f}, {1, 0.4f}, 40);
    countdownLabel_->text = PanelCountdownText();
    panel_ = root;
}

void AdNetwork::UpdatePanel() {
    if (countdownLabel_) countdownLabel_->text = PanelCountdownText();
}

}  // namespace platform
