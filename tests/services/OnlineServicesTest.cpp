/*
 * Exercises the internet probe and the advert manager without real services, using a hand-ticked
 * Engine, a loopback HTTP server and the configurable AdNetwork. Probe answers and remote configs
 * travel from the server through static events to their listeners, while adverts, the countdown
 * and input holds advance only as frames are ticked. Events, the clock, input, the log and the ad
 * network are static, so the tests unsubscribe, reset or reconfigure what they touch. Components
 * are wired on an inactive object and activated last, so their fields are set before they run.
 */
#include <gtest/gtest.h>

#include "frame/popups/OptionPopUp.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/net/LoopbackServer.h"
#include "platform/sdk/AdNetwork.h"
#include "platform/sdk/BackendSettings.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "services/AdsConst.h"
#include "services/AdsManager.h"
#include "services/InternetCheck.h"
#include "services/RemoteConfig.h"
#include "support/TempDataDir.h"

using namespace platform;
using namespace game;
using testing_support::LoopbackServer;
using testing_support::TickUntil;

namespace {

// Counts what the two static events raise during its own lifetime. The listeners hold this
// object's address, so it must stay where it was built, and the destructor has to unsubscribe them
// before that address goes stale.
struct Counts {
    int yes = 0, no = 0;
    ListenerToken a = InternetCheck::OnInternet.Add([this] { ++yes; });
    ListenerToken b = InternetCheck::OnNoInternet.Add([this] { ++no; });
    ~Counts() {
        InternetCheck::OnInternet.Remove(a);
        InternetCheck::OnNoInternet.Remove(b);
    }
};

// Members are destroyed in reverse order: the server goes first, then the engine with its objects,
// and the temporary data directory last.
class InternetCheckTest : public ::testing::Test {
protected:
    void SetUp() override {
        srv.server.Get("/ok", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("ok", "text/plain");
        });
        // The 1.5 s delay sits between 1 s and 1.9 s on purpose. A time-out of 1.9 cut to 1 s
        // expires before the reply, whereas one kept at 1.9 s would receive it and report the page
        // as online.
        srv.server.Get("/slow", [](const httplib::Request&, httplib::Response& res) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1500));
            res.set_content("late", "text/plain");
        });
        srv.Start();
    }
    testing_support::TempDataDir dir;
    Engine engine;
    LoopbackServer srv;
};

// Runs one monitor per row and looks only at its first answer. A missing page counts as offline
// just as a refused connection does, so reaching a server is not enough.
TEST_F(InternetCheckTest, EachProbeRaisesItsAnswer) {
    struct Case {
        const char* what;
        std::string url;
        float timeout;
        bool online;
    };
    const Case cases[] = {
        {"page answers", srv.Url("/ok"), 8, true},
        {"404", srv.Url("/missing"), 8, false},
        {"time-out", srv.Url("/slow"), 1.9f, false},  // truncated to 1 s
        {"refused", "http://127.0.0.1:" + std::to_string(testing_support::RefusedPort()) + "/", 8, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Declared inside the loop so that both counters start from zero for every row.
        Counts counts;
        GameObject* go = GameObject::Create("InternetCheck");
        // The component must not run before its address and time-out are set, or the first probe
        // would use the defaults.
        go->SetActive(false);
        auto* check = go->AddComponent<InternetCheck>();
        check->testUrl = c.url;
        check->timeout = c.timeout;
        go->SetActive(true);
        // Waits for either event, so a wrong answer fails in the two checks below rather than by
        // running out of time.
        ASSERT_TRUE(TickUntil(
            engine, [&] { return counts.yes + counts.no > 0; }, 5));
        EXPECT_EQ(counts.yes, c.online ? 1 : 0);
        EXPECT_EQ(counts.no, c.online ? 0 : 1);
        // Removes this monitor before the next row, otherwise its repeating loop could answer into
        // the next row's counters.
        engine.DestroyImmediate(*go);
    }
}

// Disabling and enabling in one frame must leave a single loop: answers then come at least one interval of
// scaled time apart (a second loop would answer in between), and none while the clock is paused.
TEST_F(InternetCheckTest, ReEnablingLeavesOneLoopAndTheIntervalRunsOnScaledTime) {
    // Game time of every online answer. Gaps between entries are therefore scaled seconds,
    // whatever the real time spent.
    std::vector<double> answers;
    const ListenerToken t = InternetCheck::OnInternet.Add([&] { answers.push_back(Time::time()); });
    GameObject* go = GameObject::Create("InternetCheck");
    go->SetActive(false);
    auto* check = go->AddComponent<InternetCheck>();
    check->testUrl = srv.Url("/ok");
    go->SetActive(true);
    // Off and on again with no tick between, so the loop from the first activation has had no
    // frame in which to end by itself.
    go->SetActive(false);
    go->SetActive(true);
    // Disabling only the component leaves its sequences to it: the monitor itself must stop its loop.
    check->SetEnabled(false);
    check->SetEnabled(true);
    ASSERT_TRUE(TickUntil(
        engine, [&] { return answers.size() >= 3; }, 20));
    // Two loops would interleave their answers and give gaps shorter than the 2 s interval. The
    // 1e-3 allows for rounding in the summed frame times.
    for (std::size_t i = 1; i < answers.size(); ++i) EXPECT_GE(answers[i] - answers[i - 1], 2.0 - 1e-3);

    const std::size_t before = answers.size();
    Time::SetTimeScale(0);
    // The condition is never true, so this simply keeps ticking until the limit while the clock is
    // stopped.
    TickUntil(
        engine, [] { return false; }, 0.5);
    Time::SetTimeScale(1);
    EXPECT_EQ(answers.size(), before);  // paused in the wait: no probe started
    ASSERT_TRUE(TickUntil(
        engine, [&] { return answers.size() > before; }, 10));
    // The gap across the pause is still at least 2 s of game time: the wait resumes where it
    // stopped and does not fire early because real time went by.
    EXPECT_GE(answers[before] - answers[before - 1], 2.0 - 1e-3);
    InternetCheck::OnInternet.Remove(t);
}

// Builds an advert manager with its countdown panel, ring and label. Tests then steer it by
// writing currentTime, calling its handlers directly or serving a remote config.
class AdsManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        AdNetworkSettings s;
        s.appKey = "key";
        // The tick counts in the tests rest on these two durations: five ticks of 0.1 s outlast
        // the 0.2 s load, and fifteen outlast the 1 s rewarded video.
        s.loadSeconds = 0.2f;
        s.rewardedSeconds = 1.0f;
        s.placements = {{"Default", "Checkpoint_Restart", 1, true},
                        {"Repair_Car", "Repair_Car", 1, false},
                        {"MatchRestart_Mission", "MatchRestart_Mission", 1, false}};
        AdNetwork::Get().Configure(s);
        GameObject* go = GameObject::Create("AdsManager");
        go->SetActive(false);
        ads = go->AddComponent<AdsManager>();
        ads->AppKey = "key";
        popup = GameObject::Create("Countdown");
        ring = GameObject::Create("Ring")->AddComponent<Image>();
        ring->transform()->SetParent(popup->transform(), false);
        label = GameObject::Create("Text")->AddComponent<Text>();
        label->transform()->SetParent(popup->transform(), false);
        // The panel starts hidden, so a test that finds it active knows the manager showed it.
        popup->SetActive(false);
        ads->PopUp = popup;
        ads->RadicalImage = ring;
        ads->countDown = label;
        go->SetActive(true);
        // A frame of zero length lets start-up work run without taking anything off the advert
        // timer.
        engine.Tick(0.0f);
    }
    // The time scale is global and would otherwise leak into the next test when one stops early
    // while paused.
    void TearDown() override { Time::SetTimeScale(1); }

    // The config is a JSON document carried as a string inside another JSON document, so dump()
    // escapes its quotes and the client has to parse twice. Call it before Fetch, which drops the
    // backend override again when it finishes.
    std::string Serve(const std::string& value) {
        srv.server.Get("/remoteconfig", [value](const httplib::Request&, httplib::Response& res) {
            res.set_content(nlohmann::json{{"entries", {{"all_Game_Data", value}}}}.dump(),
                            "application/json");
        });
        srv.Start();
        BackendSettings s;
        s.baseUrl = srv.Url("");
        BackendSettings::Override(s);
        return s.baseUrl;
    }
    // Runs a RemoteConfig to the end of its chain; true when OnConfigLoaded was raised.
    bool Fetch() {
        int loaded = 0;
        const ListenerToken t = RemoteConfig::OnConfigLoaded.Add([&](const ConfigData&) { ++loaded; });
        GameObject::Create("RemoteConfig")->AddComponent<RemoteConfig>();
        // A refused config raises no event, so the error log is the second way out. Without it
        // every refusal would use up the whole limit.
        TickUntil(
            engine, [&] { return loaded > 0 || Log::Contains("refused", LogLevel::Error); }, 5);
        // The listener refers to the local counter and has to go before this function returns.
        RemoteConfig::OnConfigLoaded.Remove(t);
        BackendSettings::ResetToFile();
        return loaded > 0;
    }

    testing_support::TempDataDir dir;
    Engine engine;
    LoopbackServer srv;
    AdsManager* ads = nullptr;
    GameObject* popup = nullptr;
    Image* ring = nullptr;
    Text* label = nullptr;
};

// Nothing here hands the config to the manager: it must pick the period up from the event by
// itself. The 0.1 tolerance covers frames that pass between the event and the check.
TEST_F(AdsManagerTest, RemotePeriodReplacesTheTimer) {
    Serve(R"({"inGameAdTime":30,"startUpPop":["a.png"]})");
    ASSERT_TRUE(Fetch());
    EXPECT_EQ(ads->InGameAdTimer, 30);
    EXPECT_NEAR(ads->currentTime, 30, 0.1);
}

// A missing period reads as 0; taken as it is, it requested an interstitial every frame.
TEST_F(AdsManagerTest, MissingOrTooShortPeriodIsFlooredAndLogged) {
    Serve(R"({"startUpPop":[]})");
    // Zero, a negative value and a near miss: 29 is raised to the floor, while the test above
    // shows that 30 is accepted unchanged.
    for (int period : {0, -20, 29}) {
        SCOPED_TRACE(period);
        // Clears earlier warnings so that the check below can only match this period's own
        // message.
        Log::ClearCaptured();
        ConfigData data;
        data.inGameAdTime = period;
        ads->OnRemoteDataLoaded(data);
        EXPECT_EQ(ads->InGameAdTimer, AdsManager::kMinInGameAdTime);
        EXPECT_EQ(ads->currentTime, AdsManager::kMinInGameAdTime);
        EXPECT_TRUE(
            Log::Contains("remote inGameAdTime " + std::to_string(period) + " is below", LogLevel::Warning));
    }
    // Moves the timer off the floor first. Otherwise the loop's last result would satisfy the
    // final check even if the fetched config changed nothing.
    ads->InGameAdTimer = 125;
    ASSERT_TRUE(Fetch());
    EXPECT_EQ(ads->InGameAdTimer, AdsManager::kMinInGameAdTime);
}

// The rows cover text that is not JSON, a top level that is not an object, a number sent as text,
// a number beyond 32 bits, list entries that are not text, and an overlong entry. Parsing must
// return nothing and give a reason for each.
TEST_F(AdsManagerTest, BadRemoteValuesRaiseNothingAndAreLogged) {
    const std::string cases[] = {"not json {",
                                 R"(["inGameAdTime", 30])",
                                 R"({"inGameAdTime":"30"})",
                                 R"({"inGameAdTime":99999999999})",
                                 R"({"startUpPop":[1,2]})",
                                 R"({"startUpPop":[")" + std::string(20000, 'x') + R"("]})"};
    Serve("placeholder");
    for (const std::string& value : cases) {
        // Cuts the label to 40 characters, as the last row is over 20000 long.
        SCOPED_TRACE(value.substr(0, 40));
        std::string error;
        EXPECT_FALSE(ConfigData::Parse(value, error));
        EXPECT_FALSE(error.empty());
    }
    // And through the whole chain, for the malformed text the server really sends.
    ASSERT_FALSE(Fetch());
    EXPECT_TRUE(Log::Contains("\"all_Game_Data\" refused", LogLevel::Error));
    // The period keeps the 125 it starts with, so a refused config is not treated as one with a
    // missing period, which would have set the floor.
    EXPECT_EQ(ads->InGameAdTimer, 125);
}

// The ring shows the share left of five seconds, for example 4.6 / 5 = 0.92. The text shows the
// rounded number with exact halves going to the even neighbour: 4.5 gives 4 and 0.5 gives 0, where
// rounding halves up would give 5 and 1.
TEST_F(AdsManagerTest, CountdownTextFillAndPause) {
    struct Case {
        float left;
        const char* text;
        float fill;
    };
    const Case cases[] = {
        {4.6f, "Coming in 5...", 0.92f}, {4.5f, "Coming in 4...", 0.9f}, {0.5f, "Coming in 0...", 0.1f}};
    for (const Case& c : cases) {
        // The tick below takes 0.1 s off before the text is written, so that much is added in
        // advance.
        ads->currentTime = c.left + 0.1f;
        engine.Tick(0.1f);
        EXPECT_EQ(label->text, c.text);
        EXPECT_NEAR(ring->fillAmount, c.fill, 1e-4);
        EXPECT_TRUE(popup->activeSelf());
    }
    Time::SetTimeScale(0);
    const float frozen = ads->currentTime;
    // Three seconds of frames against the half second left: if the timer ignored the time scale,
    // the advert would be requested here.
    for (int i = 0; i < 30; ++i) engine.Tick(0.1f);
    EXPECT_EQ(ads->currentTime, frozen);
    Time::SetTimeScale(1);
    // About five ticks use up the remaining 0.5 s. Stopping as soon as the panel hides lets the
    // timer be read just after it restarted at 125.
    for (int i = 0; i < 8 && popup->activeSelf(); ++i) engine.Tick(0.1f);
    EXPECT_FALSE(popup->activeSelf());  // hidden only when the interstitial is requested
    EXPECT_NEAR(ads->currentTime, 125, 0.01);
    EXPECT_TRUE(Log::Contains("InGameAd", LogLevel::Info));
}

// A remote period arriving while the countdown shows restarts the timer but leaves the panel up with its
// last text until the next timed interstitial.
TEST_F(AdsManagerTest, RemotePeriodDuringTheCountdownLeavesThePanelUp) {
    // One tick brings this to 3.0, inside the countdown, so the panel opens with a 3 in its text.
    ads->currentTime = 3.1f;
    engine.Tick(0.1f);
    ASSERT_TRUE(popup->activeSelf());
    ConfigData data;
    data.inGameAdTime = 30;
    ads->OnRemoteDataLoaded(data);
    // One second of frames takes the new period from 30 to 29. That is outside the countdown, so
    // the text is not rewritten and keeps its 3.
    for (int i = 0; i < 10; ++i) engine.Tick(0.1f);
    EXPECT_TRUE(popup->activeSelf());
    EXPECT_EQ(label->text, "Coming in 3...");
    EXPECT_NEAR(ads->currentTime, 29, 0.01);
    // Around 290 ticks finish the period; 300 is the upper bound. The panel goes down with the
    // timed interstitial, and the timer restarts at the remote 30.
    for (int i = 0; i < 300 && popup->activeSelf(); ++i) engine.Tick(0.1f);
    EXPECT_FALSE(popup->activeSelf());
    EXPECT_NEAR(ads->currentTime, 30, 0.01);
}

TEST_F(AdsManagerTest, RewardReachesOnlyTheListenerWithItsRewardName) {
    int repairs = 0, extraTime = 0;
    // Every listener hears all rewards and filters by name itself. The counter is captured by
    // reference, so it must outlive the subscription.
    auto listen = [](const char* name, int& count) {
        return AdNetwork::Get().onAdRewarded.Add([name, &count](const AdPlacement& p, const AdInfo&) {
            if (p.rewardName == name) ++count;
        });
    };
    const ListenerToken a = listen(AdsConst::RepairCar_RewardedAd, repairs);
    const ListenerToken b = listen(AdsConst::MatchRestart_RewardedAd, extraTime);
    ads->ShowRewardedAd(AdsConst::RepairCar_RewardedAd);  // offline: no advert
    // Reports the connection as up by calling the handler directly, with no probe involved.
    ads->OnInterent();
    for (int i = 0; i < 5; ++i) engine.Tick(0.1f);
    ads->ShowRewardedAd(AdsConst::RepairCar_RewardedAd);
    for (int i = 0; i < 15; ++i) engine.Tick(0.1f);
    // One reward from two requests: the offline one was dropped and not kept for later.
    EXPECT_EQ(repairs, 1);
    EXPECT_EQ(extraTime, 0);
    AdNetwork::Get().onAdRewarded.Remove(a);
    AdNetwork::Get().onAdRewarded.Remove(b);
}

// Offline, a rewarded video is refused with the option popup's single OK button; OK closes it. Without a
// popup in the scene nothing is shown and nothing breaks. Adverts off: nothing at all.
TEST_F(AdsManagerTest, NoInternetShowsTheOptionPopUpWhenThereIsOne) {
    ads->ShowRewardedAd();  // no popup yet
    engine.Tick(0.1f);
    EXPECT_FALSE(AdNetwork::Get().showing());

    GameObject* go = GameObject::Create("OptionPopUp");
    // Kept inactive until the text and button fields are filled in, since activation registers the
    // instance that the manager looks up.
    go->SetActive(false);
    auto* popUp = go->AddComponent<OptionPopUp>();
    popUp->canvasGroup = go->AddComponent<CanvasGroup>();
    auto child = [&](const char* name) {
        GameObject* c = GameObject::Create(name);
        c->transform()->SetParent(go->transform(), false);
        return c;
    };
    popUp->middleText = child("MiddleText")->AddComponent<Text>();
    popUp->TopText = child("TopText")->AddComponent<Text>();
    popUp->OkButton = child("Ok")->AddComponent<Button>();
    popUp->ContinueButton = child("Continue")->AddComponent<Button>();
    popUp->DeclineButton = child("Decline")->AddComponent<Button>();
    go->SetActive(true);
    // The popup is hidden through its canvas group while its object stays active, so the instance
    // remains available.
    ui::SetVisibleAndInteractable(popUp->canvasGroup.get(), false);
    ASSERT_EQ(OptionPopUp::instance(), popUp);

    // With the video ready, the missing connection is the only reason left to refuse it.
    for (int i = 0; i < 5; ++i) engine.Tick(0.1f);  // the rewarded video has loaded
    ads->ShowRewardedAd(AdsConst::RepairCar_RewardedAd);
    EXPECT_TRUE(popUp->IsShowing());
    EXPECT_EQ(popUp->middleText->text, "\n NEED INTERNET TO WATCH AD");
    EXPECT_EQ(popUp->middleText->fontSize, 120);
    EXPECT_EQ(popUp->TopText->text, "");
    EXPECT_TRUE(popUp->OkButton->gameObject()->activeSelf());
    EXPECT_FALSE(popUp->ContinueButton->gameObject()->activeSelf());
    popUp->OkButton->onClick.Invoke();
    EXPECT_FALSE(popUp->IsShowing());
    // Gives an advert a frame to appear, so the check would notice one requested behind the popup.
    engine.Tick(0.1f);
    EXPECT_FALSE(AdNetwork::Get().showing());

    // The connection is reported as up here, so the switch alone has to stop both kinds of advert,
    // and it does so without opening the popup.
    ads->isOn = false;
    ads->OnInterent();
    ads->ShowRewardedAd();
    ads->ShowInterstialAd();
    engine.Tick(0.1f);
    EXPECT_FALSE(popUp->IsShowing());
    EXPECT_FALSE(AdNetwork::Get().showing());
    EXPECT_TRUE(Log::Contains("Ads are off", LogLevel::Info));
}

}  // namespace

// An advert covers the screen: game time stands still and the game reads no keys until it closes;
// a key pressed during it is not a press afterwards, one still held is held again.
TEST_F(AdsManagerTest, GameTimeAndInputStandStillWhileAnAdvertShows) {
    TickUntil(
        engine, [] { return AdNetwork::Get().IsInterstitialReady(); }, 5);
    ASSERT_TRUE(AdNetwork::Get().IsInterstitialReady());
    Input::Reset();
    // W goes down and gets a full frame before the advert, making it a key already held; F below
    // is pressed while the advert covers the game.
    Input::QueueKey(KeyCode::W, true);
    engine.Tick(0.1f);
    ads->ShowInterstialAd();
    engine.Tick(0.1f);
    ASSERT_TRUE(AdNetwork::Get().showing());
    EXPECT_TRUE(ads->pausedForAdvert());
    // Snapshots taken with the advert already up; ten frames later both must be exactly equal, not
    // merely close.
    const double time = Time::time();
    const float timer = ads->currentTime;
    Input::QueueKey(KeyCode::F, true);
    for (int i = 0; i < 10; ++i) {
        engine.Tick(0.1f);
        EXPECT_FALSE(Input::GetKey(KeyCode::W));
        EXPECT_FALSE(Input::GetKeyDown(KeyCode::F));
    }
    EXPECT_EQ(Time::time(), time);
    EXPECT_EQ(ads->currentTime, timer);
    EXPECT_EQ(Time::timeScale(), 0);

    TickUntil(
        engine, [] { return !AdNetwork::Get().showing(); }, 10);
    // The manager gets a frame after the advert closes to let go of its hold and restore the time
    // scale; the next tick is the first whose time is expected to count.
    engine.Tick(0.1f);
    EXPECT_FALSE(ads->pausedForAdvert());
    EXPECT_EQ(Time::timeScale(), 1);
    engine.Tick(0.1f);
    EXPECT_GT(Time::time(), time);
    EXPECT_TRUE(Input::GetKey(KeyCode::W));
    EXPECT_TRUE(Input::GetKey(KeyCode::F));
    // F went down unseen during the advert, so it reads as held but never as newly pressed.
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::F));
    Input::Reset();
}

// Another hold (the controls page waiting for a key) taken before an advert outlasts it: the advert's
// end lets go of its own hold only.
TEST_F(AdsManagerTest, AnAdvertEndingLeavesAnotherHoldOfInputInPlace) {
    TickUntil(
        engine, [] { return AdNetwork::Get().IsInterstitialReady(); }, 5);
    ASSERT_TRUE(AdNetwork::Get().IsInterstitialReady());
    Input::Reset();
    // Only the address matters: it identifies who is holding the input, so the release below must
    // pass the same variable.
    const int controlsPage = 0;
    Input::HoldGameInput(&controlsPage, true);
    Input::QueueKey(KeyCode::Escape, true);
    ads->ShowInterstialAd();
    engine.Tick(0.1f);
    ASSERT_TRUE(ads->pausedForAdvert());
    TickUntil(
        engine, [] { return !AdNetwork::Get().showing(); }, 10);
    engine.Tick(0.1f);
    ASSERT_FALSE(ads->pausedForAdvert());
    // Input stays held although the advert has ended, because the hold taken under the other
    // address is still there.
    EXPECT_TRUE(Input::gameInputHeld());
    EXPECT_FALSE(Input::GetKey(KeyCode::Escape));

    Input::HoldGameInput(&controlsPage, false);
    // The key state is read after a new frame; Escape, down since before the advert, then shows as
    // held.
    engine.Tick(0.1f);
    EXPECT_FALSE(Input::gameInputHeld());
    EXPECT_TRUE(Input::GetKey(KeyCode::Escape));
    Input::Reset();
}
