/*
 * Runs the remote config, storage, analytics and messaging clients against a real HTTP server on
 * the loopback address, whose routes are set up by the fixture. Requests are answered off the
 * test's thread, so a test starts a call and then ticks the engine until the result has come in.
 * The fixture points the shared backend settings at this server before each test and puts them
 * back afterwards.
 */
#include <gtest/gtest.h>
#include <algorithm>

#include <fstream>

#include "platform/core/Log.h"
#include "platform/core/Trace.h"
#include "platform/net/LoopbackServer.h"
#include "platform/sdk/Analytics.h"
#include "platform/sdk/BackendSettings.h"
#include "platform/sdk/CloudStorage.h"
#include "platform/sdk/Messaging.h"
#include "platform/sdk/RemoteConfigService.h"
#include "support/TempDataDir.h"

using namespace platform;
using testing_support::LoopbackServer;
using testing_support::TickUntil;

namespace {

class BackendServicesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The first entry is a text that itself holds JSON, and the second is a plain number.
        // Between them they show that a text comes back unescaped but unparsed, and that a number
        // can be read as the text "5".
        srv.server.Get("/remoteconfig", [this](const httplib::Request&, httplib::Response& res) {
            ++fetches;
            res.set_content(R"({"entries":{"all_Game_Data":"{\"inGameAdTime\":30}","n":5}})",
                            "application/json");
        });
        srv.server.Get("/storage/url", [this](const httplib::Request& req, httplib::Response& res) {
            const std::string path = req.get_param_value("path");
            // The space matches only if the client escapes the path in its query and the server
            // decodes it again.
            if (path == "promo/a b.png") {
                res.set_content(R"({"downloadUrl":")" + srv.Url("/o/a.png") + R"("})", "application/json");
            } else if (path == "promo/evil.png") {
                // The answer itself succeeds and is well formed, so the refusal must come from the
                // client's own check of the address.
                res.set_content(R"({"downloadUrl":"file:///etc/passwd"})", "application/json");
            } else {
                res.status = 404;
            }
        });
        srv.server.Post("/analytics", [this](const httplib::Request& req, httplib::Response& res) {
            const std::lock_guard lock(mutex);
            posted.push_back(req.body);
            res.status = 204;
        });
        srv.server.Post("/messaging/register", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(R"({"token":"secret-token-123"})", "application/json");
        });
        srv.server.Post("/messaging/poll", [](const httplib::Request& req, httplib::Response& res) {
            // Messages are handed out only to a request that carries the registered token, so
            // receiving one proves that the client sent it.
            if (req.body.find("secret-token-123") == std::string::npos) {
                res.status = 403;
                return;
            }
            res.set_content(R"({"messages":[{"from":"ops","data":{"k":"v"}},{"from":7}]})",
                            "application/json");
        });
        srv.Start();
        BackendSettings s;
        s.baseUrl = srv.Url("");
        s.timeoutSeconds = 2;
        s.messagePollSeconds = 0.05f;
        BackendSettings::Override(s);
    }
    // The override is shared by the whole process and would otherwise carry over into later tests,
    // naming a server that is gone.
    void TearDown() override { BackendSettings::ResetToFile(); }

    // Declared first, so it is in place before the engine is built and is destroyed after it.
    testing_support::TempDataDir dir;
    Engine engine;
    LoopbackServer srv;
    std::mutex mutex;
    std::vector<std::string> posted;
    int fetches = 0;
};

TEST_F(BackendServicesTest, FetchActivateAndReadWithAndWithoutCache) {
    auto& rc = RemoteConfigService::Get();
    Task<bool> fetch = rc.FetchAsync(0);
    // Checked before any tick, while the answer cannot yet have been taken in.
    EXPECT_EQ(rc.Info().lastFetchStatus, LastFetchStatus::Pending);
    ASSERT_TRUE(TickUntil(engine, [&] { return fetch.IsCompleted(); }));
    EXPECT_EQ(rc.Info().lastFetchStatus, LastFetchStatus::Success);
    EXPECT_GT(rc.Info().fetchTimeMs, 0);
    EXPECT_EQ(rc.GetString("all_Game_Data"), "");  // fetched, not yet active
    EXPECT_TRUE(rc.ActivateAsync().Result());
    EXPECT_EQ(rc.GetString("all_Game_Data"), R"({"inGameAdTime":30})");
    EXPECT_EQ(rc.GetString("n"), "5");

    // With an allowed age of 3600 s the earlier fetch is still fresh, so the task is complete on
    // return and no request goes out. An age of 0 forces a new one, which makes two requests for
    // three fetches.
    Task<bool> cached = rc.FetchAsync(3600);
    EXPECT_TRUE(cached.IsCompleted());
    Task<bool> again = rc.FetchAsync(0);
    ASSERT_TRUE(TickUntil(engine, [&] { return again.IsCompleted(); }));
    EXPECT_EQ(fetches, 2);
}

TEST_F(BackendServicesTest, FetchFromADeadServerFails) {
    // The settings still name the address of the stopped server, so the connection itself fails.
    srv.Stop();
    auto& rc = RemoteConfigService::Get();
    Task<bool> fetch = rc.FetchAsync(0);
    ASSERT_TRUE(TickUntil(engine, [&] { return fetch.IsCompleted(); }));
    EXPECT_TRUE(fetch.IsFaulted());
    EXPECT_EQ(rc.Info().lastFetchStatus, LastFetchStatus::Failure);
    EXPECT_FALSE(rc.Info().failureReason.empty());
}

TEST_F(BackendServicesTest, StorageAddresses) {
    struct Case {
        std::string path;
        bool ok;
        // A piece of text to look for in the address when ok is true, and in the error message
        // when it is false.
        std::string expect;
    };
    const Case cases[] = {{"promo/a b.png", true, srv.Url("/o/a.png")},
                          {"promo/missing.png", false, "does not exist"},
                          {"promo/evil.png", false, "not an http"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        auto t = CloudStorage::Get().GetReference(c.path).GetDownloadUrlAsync();
        ASSERT_TRUE(TickUntil(engine, [&] { return t.IsCompleted(); }));
        EXPECT_EQ(t.IsFaulted(), !c.ok);
        EXPECT_NE((c.ok ? t.Result() : t.Error()).find(c.expect), std::string::npos);
    }
}

TEST_F(BackendServicesTest, AnalyticsGoToTheFileAndTheServer) {
    Analytics::LogEvent("PickUp_Passenger");
    Analytics::LogEvent("Drop_Passenger");
    ASSERT_TRUE(TickUntil(engine, [&] {
        // The server's handler appends to posted from another thread, so the size is read under
        // the same mutex.
        const std::lock_guard lock(mutex);
        return posted.size() == 2;
    }));
    // The file keeps the order of the calls, one JSON object to a line, unlike the posts below.
    std::ifstream in(dir.File("analytics.jsonl"));
    std::string a, b;
    std::getline(in, a);
    std::getline(in, b);
    EXPECT_EQ(nlohmann::json::parse(a)["name"], "PickUp_Passenger");
    EXPECT_EQ(nlohmann::json::parse(b)["name"], "Drop_Passenger");
    // Posts run concurrently, so the server may take them in either order.
    std::vector<std::string> names;
    for (const auto& p : posted) names.push_back(nlohmann::json::parse(p)["name"].get<std::string>());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Drop_Passenger", "PickUp_Passenger"}));
}

TEST_F(BackendServicesTest, MessagingDeliversTokenAndMessagesAndNeverLogsTheToken) {
    // Capture must be on before registration, or trace lines written while the token arrives would
    // escape the search at the end.
    Trace::CaptureInMemory(true);
    std::string token;
    std::vector<PushMessage> got;
    Messaging::Get().TokenReceived.Add([&](const std::string& t) { token = t; });
    Messaging::Get().MessageReceived.Add([&](const PushMessage& m) { got.push_back(m); });
    Messaging::Get().Register();
    // Both messages come in one poll answer, and got[1] is read as soon as the list is not empty,
    // so this relies on them being delivered in the same tick.
    ASSERT_TRUE(TickUntil(engine, [&] { return !got.empty(); }));
    EXPECT_EQ(token, "secret-token-123");
    EXPECT_EQ(got[0].from, "ops");
    EXPECT_EQ(got[0].data.at("k"), "v");
    EXPECT_EQ(got[1].from, "");  // a sender that is not text is dropped, not thrown
    // Searches for the start of the token only, so a shortened token in a line would be found too.
    for (const auto& line : Trace::Captured()) EXPECT_EQ(line.dump().find("secret-token"), std::string::npos);
    for (const auto& line : Log::Captured()) EXPECT_EQ(line.text.find("secret-token"), std::string::npos);
    Trace::CaptureInMemory(false);
}

}  // namespace
