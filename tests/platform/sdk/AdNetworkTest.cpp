/*
 * Takes the ad network singleton through loading, showing, pausing and closing adverts, with game
 * time moved on only by engine ticks. The fixture sets short durations and hooks handlers that
 * each append a word to events, so a test can compare the whole list and check order as well as
 * content. Callbacks are queued and arrive on a later tick, so a test has to tick the engine
 * before it looks at the list.
 */
#include "platform/sdk/AdNetwork.h"

#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIService.h"

using namespace platform;

namespace {

// The default placement's reward is named differently from the placement itself, so a test that
// expects "rewarded Checkpoint_Restart via Default" would notice if the two names were swapped.
AdNetworkSettings TestSettings() {
    AdNetworkSettings s;
    s.appKey = "key";
    s.loadSeconds = 0.5f;
    s.interstitialSeconds = 1.0f;
    s.rewardedSeconds = 2.0f;
    s.placements = {{"Default", "Checkpoint_Restart", 1, true},
                    {"Repair_Car", "Repair_Car", 1, false},
                    {"MatchRestart_Mission", "MatchRestart_Mission", 1, false}};
    return s;
}

class AdNetworkTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetConsole(false);
        ads.Configure(TestSettings());
        ads.onInterstitialReady.Add([&](const AdInfo&) { events.push_back("ready"); });
        ads.onInterstitialLoadFailed.Add([&](const AdError&) { events.push_back("load failed"); });
        ads.onInterstitialOpened.Add([&](const AdInfo&) { events.push_back("opened"); });
        ads.onInterstitialShowFailed.Add(
            [&](const AdError&, const AdInfo&) { events.push_back("show failed"); });
        ads.onInterstitialClosed.Add([&](const AdInfo&) { events.push_back("closed"); });
        ads.onRewardedVideoAvailabilityChanged.Add(
            [&](bool a) { events.push_back(a ? "available" : "unavailable"); });
        ads.onAdRewarded.Add([&](const AdPlacement& p, const AdInfo& i) {
            events.push_back("rewarded " + p.rewardName + " via " + i.placementName);
        });
    }
    // Ticks in whole steps of 0.1 s, so the time is rounded up: Run(0.55f) makes six ticks, 0.6 s.
    // Callers leave a margin past each duration, such as 0.7 s for a 0.5 s load.
    void Run(float seconds) {
        for (float t = 0; t < seconds; t += 0.1f) engine.Tick(0.1f);
    }
    // Declared before ads, so the engine already exists when AdNetwork::Get() first runs for this
    // fixture.
    Engine engine;
    AdNetwork& ads = AdNetwork::Get();
    std::vector<std::string> events;
};

TEST_F(AdNetworkTest, InterstitialLifecycleAndCallbacksComeAfterTheCall) {
    ads.Init("key", {AdUnit::RewardedVideo, AdUnit::Interstitial});
    // Nothing has been loaded yet, so this show fails; its callback is still the first in the list
    // checked at the end.
    ads.ShowInterstitial();
    EXPECT_TRUE(events.empty());  // queued, not delivered inside the call
    ads.LoadInterstitial();
    Run(0.7f);
    ads.ShowInterstitial();
    EXPECT_TRUE(ads.showing());
    Run(1.2f);
    EXPECT_FALSE(ads.showing());
    EXPECT_EQ(events, (std::vector<std::string>{"show failed", "ready", "available", "opened", "closed"}));
}

TEST_F(AdNetworkTest, WrongKeyLoadsNothing) {
    ads.Init("other", {AdUnit::Interstitial});
    ads.LoadInterstitial();
    Run(1);
    // A load asked for after a refused key is answered with one failure, not with silence.
    EXPECT_FALSE(ads.initialized());
    EXPECT_EQ(events, std::vector<std::string>{"load failed"});
    EXPECT_TRUE(Log::Contains("app key not recognised", LogLevel::Error));
}

TEST_F(AdNetworkTest, RewardedCarriesThePlacementRecordAndPauseFreezesTheAdvert) {
    ads.Init("key", {AdUnit::RewardedVideo});
    Run(0.7f);
    ads.ShowRewardedVideo("Repair_Car");
    Run(1.0f);
    ads.OnApplicationPause(true);
    // Five seconds would outlast the whole 2 s advert if paused time counted. Only the 1.0 s
    // before the pause and the 1.2 s after it do, 2.2 s in all.
    Run(5.0f);
    EXPECT_TRUE(ads.showing());
    ads.OnApplicationPause(false);
    Run(1.2f);
    EXPECT_FALSE(ads.showing());
    // No load is asked for here: the next rewarded video loads by itself, which gives the second
    // "available".
    Run(0.7f);
    ads.ShowRewardedVideo();
    Run(2.2f);
    EXPECT_EQ(events, (std::vector<std::string>{"available", "unavailable",
                                                "rewarded Repair_Car via Repair_Car", "available",
                                                "unavailable", "rewarded Checkpoint_Restart via Default"}));
    ASSERT_TRUE(ads.GetPlacementInfo("MatchRestart_Mission"));
    EXPECT_FALSE(ads.GetPlacementInfo("nope"));
}

// The advert covers the game: a game button under it cannot be pressed, a press lands on the advert, and
// the panel counts down and goes away by itself, with the callbacks after it on later frames.
TEST_F(AdNetworkTest, AdvertPanelCoversTheGameCountsDownAndCloses) {
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    canvas->AddComponent<RectTransform>();
    GameObject* play = GameObject::Create("Play");
    play->transform()->SetParent(canvas->transform(), false);
    play->AddComponent<RectTransform>()->sizeDelta = {300, 120};
    play->AddComponent<Image>();
    auto* playButton = play->AddComponent<Button>();
    int clicked = 0;
    ads.onInterstitialClicked.Add([&](const AdInfo&) { ++clicked; });
    engine.Tick(0.1f);
    // Shows that the button can be pressed before any advert, so the later refusal is due to the
    // panel. It also brings the click count to 1, where it must stay while the advert is up.
    ASSERT_TRUE(ui::PressButton("Canvas/Play"));

    ads.Init("key", {AdUnit::RewardedVideo, AdUnit::Interstitial});
    ads.LoadInterstitial();
    Run(0.7f);
    ads.ShowInterstitial();
    GameObject* panel = ads.panel();
    ASSERT_NE(panel, nullptr);
    // A tick of zero length runs a frame without using up advert time, so the countdown still
    // stands at its full second.
    engine.Tick(0.0f);
    EXPECT_EQ(panel->scene(), &engine.persistentScene());  // a scene change does not cut it short
    auto countdown = [&] { return engine.Find("AdvertPanel/Countdown")->GetComponent<Text>()->text; };
    EXPECT_EQ(countdown(), "Closes in 1");
    EXPECT_FALSE(ui::PressButton("Canvas/Play"));
    EXPECT_TRUE(ui::PressButton("AdvertPanel/Advert"));
    engine.Tick(0.0f);
    EXPECT_EQ(clicked, 1);
    EXPECT_EQ(playButton->clickCount(), 1u);
    Run(1.2f);
    EXPECT_EQ(ads.panel(), nullptr);
    EXPECT_EQ(engine.Find(AdNetwork::kPanelName), nullptr);
    EXPECT_TRUE(ui::PressButton("Canvas/Play"));

    ads.ShowRewardedVideo("Repair_Car");
    ASSERT_NE(ads.panel(), nullptr);
    EXPECT_EQ(engine.Find("AdvertPanel/Placement")->GetComponent<Text>()->text, "Repair_Car");
    // Six ticks leave about 1.4 s of the 2 s, and the countdown rounds up to 2. Ten more leave
    // about 0.4 s, shown as 1.
    Run(0.55f);
    EXPECT_EQ(countdown(), "Reward in 2");
    Run(1.0f);
    EXPECT_EQ(countdown(), "Reward in 1");
    // Marks the end of the list so far, so the reward must be the first event after the advert
    // runs out.
    const std::size_t before = events.size();
    Run(0.6f);
    EXPECT_EQ(ads.panel(), nullptr);
    ASSERT_GT(events.size(), before);
    EXPECT_EQ(events[before], "rewarded Repair_Car via Repair_Car");
}

}  // namespace
