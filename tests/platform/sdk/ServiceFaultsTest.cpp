// Backends and pictures that misbehave: every fault ends in a clear error or a recovery, never a crash,
// a hang or a service that stops for good.
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <set>

#include "DevBackend.h"
#include "platform/core/Log.h"
#include "platform/net/Connectivity.h"
#include "platform/net/LoopbackServer.h"
#include "platform/net/WebRequest.h"
#include "platform/sdk/AdNetwork.h"
#include "platform/sdk/BackendSettings.h"
#include "platform/sdk/Messaging.h"
#include "platform/sdk/RemoteConfigService.h"
#include "support/TempDataDir.h"

using namespace platform;
using testing_support::LoopbackServer;
using testing_support::TickUntil;

namespace {

// Builds balanced brackets, so Nested(3) gives "[[[]]]". The result is valid JSON at any depth
// above zero, which leaves depth as the only reason to refuse it.
std::string Nested(std::size_t depth) {
    return std::string(depth, '[') + std::string(depth, ']');
}

// Each test that needs the server adds its own routes first and then calls Point, which starts it
// and directs the settings to it.
class ServiceFaultsTest : public ::testing::Test {
protected:
    void Point(float pollSeconds = 0.05f) {
        srv.Start();
        BackendSettings s;
        s.baseUrl = srv.Url("");
        s.timeoutSeconds = 2;
        s.messagePollSeconds = pollSeconds;
        // 1 << 20 is 1048576 bytes. The deepest answer used here, Nested(120000), takes 240000
        // bytes plus a little, so it stays under the limit and is refused for its depth, not its
        // size.
        s.maxResponseBytes = 1 << 20;
        BackendSettings::Override(s);
    }
    void TearDown() override {
        BackendSettings::ResetToFile();
        // Reachability is shared by the whole process too, and the advert test changes it by hand.
        Connectivity::Reset();
    }

    testing_support::TempDataDir dir;
    Engine engine;
    LoopbackServer srv;
};

TEST_F(ServiceFaultsTest, HostileRemoteConfigAnswersFailTheFetchWithAReason) {
    std::mutex m;
    std::string body;
    srv.server.Get("/remoteconfig", [&](const httplib::Request&, httplib::Response& res) {
        const std::lock_guard lock(m);
        res.set_content(body, "application/json");
    });
    Point();
    // Four different ways to fail: nesting too deep, a number too large for a double, an answer
    // cut short, and valid JSON that is an array where an object is needed.
    const std::pair<std::string, const char*> cases[] = {
        {R"({"entries": {"all_Game_Data": )" + Nested(120000) + "}}", "nested deeper than 64 levels"},
        {R"({"entries": {"n": 1e999}})", "number out of range"},
        {R"({"entries": {"n": 1)", "not JSON: malformed JSON"},
        {R"(["entries"])", "not a configuration object"},
    };
    for (const auto& [answer, reason] : cases) {
        SCOPED_TRACE(reason);
        {
            // The lock is held only for the assignment. The handler takes the same mutex, so
            // holding it while ticking would keep the answer from ever being sent.
            const std::lock_guard lock(m);
            body = answer;
        }
        // An age of 0 rules out a cached result, so every case really asks the server for its own
        // body.
        Task<bool> fetch = RemoteConfigService::Get().FetchAsync(0);
        ASSERT_TRUE(TickUntil(engine, [&] { return fetch.IsCompleted(); }));
        EXPECT_TRUE(fetch.IsFaulted());
        EXPECT_NE(RemoteConfigService::Get().Info().failureReason.find(reason), std::string::npos)
            << RemoteConfigService::Get().Info().failureReason;
    }
}

// A backend that fails at boot, then forgets every registration when it restarts: the game registers
// again each time, and messages keep coming; hostile poll answers are refused and polling goes on.
TEST_F(ServiceFaultsTest, PushRegistrationIsRetriedAndRenewedAfterARestart) {
    std::mutex m;
    int registrations = 0;
    std::set<std::string> known;
    bool hostile = false;
    srv.server.Post("/messaging/register", [&](const httplib::Request&, httplib::Response& res) {
        const std::lock_guard lock(m);
        // Attempts 1 and 2 fail, so the first token is "t3". The count is never reset, so the
        // registration after the restart gets "t4", which tells the two apart.
        if (++registrations <= 2) {
            res.status = 503;  // still starting
            return;
        }
        const std::string token = "t" + std::to_string(registrations);
        known.insert(token);
        res.set_content(R"({"token":")" + token + R"("})", "application/json");
    });
    srv.server.Post("/messaging/poll", [&](const httplib::Request& req, httplib::Response& res) {
        const std::lock_guard lock(m);
        const auto token = nlohmann::json::parse(req.body)["token"].get<std::string>();
        // Clearing known is all it takes to play a restart: the client still holds its old token,
        // and its next poll gets a 403.
        if (!known.count(token)) {
            res.status = 403;
            return;
        }
        if (hostile) {
            // Nested(32000) is 64000 bytes, again well below the size limit, so the depth check is
            // what refuses it.
            res.set_content(R"({"messages": [{"from": "x", "data": {"d": )" + Nested(32000) + "}}]}",
                            "application/json");
            return;
        }
        res.set_content(R"({"messages": [{"from": "ops", "messageId": "1"}]})", "application/json");
    });
    Point(1.0f);
    std::vector<std::string> tokens;
    int messages = 0;
    Messaging::Get().TokenReceived.Add([&](const std::string& t) { tokens.push_back(t); });
    Messaging::Get().MessageReceived.Add([&](const PushMessage&) { ++messages; });
    Messaging::Get().Register();
    // Game time runs fast here: the back-off waits are 5 s, then 10 s.
    ASSERT_TRUE(TickUntil(
        engine, [&] { return messages > 0; }, 20, 0.25f));
    // Exactly one token was announced, so the two failed attempts raised no event.
    EXPECT_EQ(tokens, std::vector<std::string>{"t3"});
    EXPECT_TRUE(Log::Contains("registering again in 5 s", LogLevel::Warning));
    EXPECT_TRUE(Log::Contains("registering again in 10 s", LogLevel::Warning));

    {
        const std::lock_guard lock(m);
        known.clear();  // the backend restarts
    }
    const int before = messages;
    // Waits for a message as well as the new token, since a registration that did not lead to
    // further polling would be no recovery.
    ASSERT_TRUE(TickUntil(
        engine, [&] { return messages > before && tokens.size() == 2; }, 20, 0.25f));
    EXPECT_EQ(tokens.back(), "t4");
    EXPECT_TRUE(Log::Contains("refused the registration (HTTP 403)", LogLevel::Warning));

    {
        const std::lock_guard lock(m);
        hostile = true;
    }
    // The wait below must end on a warning from this phase, not on one captured earlier.
    Log::ClearCaptured();
    const int quiet = messages;
    ASSERT_TRUE(TickUntil(
        engine, [&] { return Log::Contains("nested deeper than 64 levels", LogLevel::Warning); }, 20, 0.25f));
    // A refused answer delivers nothing, not even the message's readable sender.
    EXPECT_EQ(messages, quiet);
}

// Without a connection the local ad network fills nothing, as a real one cannot; rewarded videos come
// back by themselves once the network does.
TEST_F(ServiceFaultsTest, AdvertsLoadOnlyWhileTheNetworkIsReachable) {
    AdNetworkSettings s;
    s.appKey = "key";
    s.loadSeconds = 0.1f;
    s.placements = {{"Default", "Checkpoint_Restart", 1, true}};
    AdNetwork& ads = AdNetwork::Get();
    ads.Configure(s);
    // Makes loading depend on Connectivity, which the test then sets through Report without any
    // real network.
    ads.SetNetworkTracking(true);
    std::vector<int> failures;
    ads.onInterstitialLoadFailed.Add([&](const AdError& e) { failures.push_back(e.code); });
    Connectivity::Report(false);
    ads.Init("key", {AdUnit::RewardedVideo, AdUnit::Interstitial});
    ads.LoadInterstitial();
    // Three seconds of game time against a load time of 0.1 s, so an advert that is still missing
    // was refused and is not just late.
    for (int i = 0; i < 30; ++i) engine.Tick(0.1f);
    // One failure for one request: the interstitial is not tried again by itself, which is why it
    // has to be asked for once more below.
    EXPECT_EQ(failures, std::vector<int>{520});
    EXPECT_FALSE(ads.IsInterstitialReady());
    EXPECT_FALSE(ads.IsRewardedVideoAvailable());

    Connectivity::Report(true);
    // Allows up to 12 s of game time for the rewarded video's own retry and stops as soon as it is
    // available.
    for (int i = 0; i < 120 && !ads.IsRewardedVideoAvailable(); ++i) engine.Tick(0.1f);
    EXPECT_TRUE(ads.IsRewardedVideoAvailable());
    ads.LoadInterstitial();
    for (int i = 0; i < 5; ++i) engine.Tick(0.1f);
    EXPECT_TRUE(ads.IsInterstitialReady());
}

// A truncated picture in a format the game never uses is refused unread, and the network thread goes on
// answering.
TEST_F(ServiceFaultsTest, PicturesOtherThanPngOrJpegAreRefusedAndTheNetworkGoesOn) {
    // The first three are refused by their opening bytes. The last two open as a PNG and a JPEG do
    // but hold nothing more, so they pass that check and fail in decoding, with a different
    // message.
    const std::pair<std::string, const char*> cases[] = {
        {"#?RADIANCE\nFORMAT=32-bit_rle_rgbe\n\n-Y 4000 +X 4000\n\x02\x02", "not a PNG or JPEG picture"},
        {"GIF89a\x01\x00\x01\x00", "not a PNG or JPEG picture"},
        {"BM\x36\x00\x00\x00", "not a PNG or JPEG picture"},
        {std::string("\x89PNG\r\n\x1a\n", 8), "not a picture"},
        {std::string("\xff\xd8\xff\xe0", 4), "not a picture"},
    };
    std::mutex m;
    std::string picture;
    srv.server.Get("/picture", [&](const httplib::Request&, httplib::Response& res) {
        const std::lock_guard lock(m);
        res.set_content(picture, "application/octet-stream");
    });
    srv.server.Get(
        "/ok", [](const httplib::Request&, httplib::Response& res) { res.set_content("ok", "text/plain"); });
    Point();
    for (const auto& [bytes, error] : cases) {
        SCOPED_TRACE(error);
        {
            const std::lock_guard lock(m);
            picture = bytes;
        }
        auto r = WebRequest::GetTexture(srv.Url("/picture"));
        r->timeout = 5;
        r->SendWebRequest();
        // Sent right behind the picture, so a network thread stuck or stopped by the bad bytes
        // would leave this request unfinished and fail the wait.
        auto after = WebRequest::Get(srv.Url("/ok"));
        after->timeout = 5;
        after->SendWebRequest();
        ASSERT_TRUE(TickUntil(
            engine, [&] { return r->isDone() && after->isDone(); }, 10));
        // The transfer itself worked; it is the content that could not be used, and the result
        // tells this apart from a connection or HTTP error.
        EXPECT_EQ(r->result(), WebResult::DataProcessingError);
        EXPECT_NE(r->error().find(error), std::string::npos) << r->error();
        EXPECT_EQ(after->result(), WebResult::Success);
    }
}

TEST(SettingsFiles, UnknownKeysAndBadValuesAreNamedAndKeepTheDefaults) {
    testing_support::TempDataDir dir;
    const std::string backend = dir.File("Backend.json");
    // One good value next to a misspelt key, a number out of range and a value of the wrong type.
    // The temporary stream closes the file at the end of the statement, so it is complete before
    // Load reads it.
    std::ofstream(backend) << R"({"baseUrl": "http://127.0.0.1:9", "timeoutSecs": 3, "timeoutSeconds": -5,
        "messagePollSeconds": 1e300, "maxResponseBytes": "big"})";
    const BackendSettings b = BackendSettings::Load(backend);
    EXPECT_EQ(b.baseUrl, "http://127.0.0.1:9");
    // Compared with a freshly built object and not with fixed numbers, so the test still holds
    // when the defaults change.
    EXPECT_EQ(b.timeoutSeconds, BackendSettings{}.timeoutSeconds);
    EXPECT_EQ(b.messagePollSeconds, BackendSettings{}.messagePollSeconds);
    EXPECT_EQ(b.maxResponseBytes, BackendSettings{}.maxResponseBytes);
    const std::string ads = dir.File("AdNetwork.json");
    std::ofstream(ads)
        << R"({"appKey": "k", "fil": false, "placements": [{"placementName": "A", "rewardName": "A",
        "isDefualt": true}, {"rewardName": 5}]})";
    const AdNetworkSettings a = AdNetworkSettings::Load(ads);
    // An unknown key costs only a warning and placement A stays, but the second entry has no
    // placement name and is dropped whole.
    EXPECT_EQ(a.placements.size(), 1u);
    // The misspelt "fil" must not be taken for "fill", which keeps its default of true.
    EXPECT_TRUE(a.fill);
    for (const char* warning :
         {"unknown settings 'timeoutSecs'", "\"timeoutSeconds\" must be a number from 1 to 300, not -5",
          "\"messagePollSeconds\" must be a number from 1 to 3600",
          "\"maxResponseBytes\" must be a whole number", "unknown settings 'fil'",
          "placements[0]: unknown settings 'isDefualt'", "placements[1]: \"rewardName\" must be a string",
          "placements[1]: a placement needs"}) {
        EXPECT_TRUE(Log::Contains(warning, LogLevel::Warning)) << warning;
    }
    // Unlike the 1e300 above, which a double can hold and which is merely out of range for its
    // setting, 1e999 cannot be read as a number at all. The whole file then counts as broken, with
    // an error in place of a warning.
    std::ofstream(backend) << R"({"baseUrl": 1e999})";
    EXPECT_TRUE(BackendSettings::Load(backend).baseUrl.empty());
    EXPECT_TRUE(Log::Contains("number out of range", LogLevel::Error));
}

// The local backend's own configuration: a malformed picture entry is left out, the rest is served.
TEST(DevBackendConfig, MalformedPictureEntriesAreLeftOutNotFatal) {
    testing_support::TempDataDir dir;
    const std::string config = dir.File("DevBackend.json");
    // Only the first entry is complete. The others lack a size, are too wide, lack a path, have a
    // text for a seed, or are not an object.
    std::ofstream(config)
        << R"({"remoteConfig": {}, "pictures": [{"path": "good.png", "width": 8, "height": 4},
        {"path": "nosize.png"}, {"path": "huge.png", "width": 100000, "height": 1}, {"width": 2, "height": 2},
        {"path": "seed.png", "width": 2, "height": 2, "seed": "x"}, 7]})";
    devbackend::Options o;
    // Port 0 lets the system choose a free port, so the client has to ask the server for the
    // number after Bind.
    o.port = 0;
    o.configPath = config;
    devbackend::DevBackend server(o);
    std::string error;
    ASSERT_TRUE(server.Prepare(error)) << error;
    ASSERT_TRUE(server.Bind());
    // Run keeps its thread until Stop is called, so it gets one of its own.
    std::thread t([&] { server.Run(); });
    // Waits at most about a second, 500 times 2 ms, for the server to start listening.
    for (int i = 0; i < 500 && !server.running(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    httplib::Client client("127.0.0.1", server.port());
    for (const auto& [path, status] : std::vector<std::pair<std::string, int>>{
             {"good.png", 200}, {"nosize.png", 404}, {"huge.png", 404}, {"seed.png", 404}}) {
        auto res = client.Get(("/storage/url?path=" + path).c_str());
        // An empty result means that no HTTP answer came at all, so it is checked before the
        // status is read.
        ASSERT_TRUE(res) << path;
        EXPECT_EQ(res->status, status) << path;
    }
    // Stop lets Run return so that join can finish. Both must come before the end of the scope, as
    // destroying a thread that is still joinable ends the program.
    server.Stop();
    t.join();
}

}  // namespace
