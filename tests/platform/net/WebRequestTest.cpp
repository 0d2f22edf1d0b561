/*
 * Sends real HTTP requests to a loopback server and checks the result, status, body, decoded
 * picture and trace records. The fixture registers its routes before it starts the server, and Run
 * then sends one request and ticks the engine until it reports done. The tests for abandoned and
 * lockstep requests tick by hand instead, because the number of frames is part of what they check.
 * Trace capture and lockstep are switched on through static calls, so the tests that use them
 * switch them off again.
 */
#include "platform/net/WebRequest.h"

#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/core/Trace.h"
#include "platform/net/LoopbackServer.h"
#include "platform/net/PngFixtures.h"
#include "platform/net/Texture2D.h"

using namespace platform;
using testing_support::LoopbackServer;
using testing_support::TickUntil;

namespace {

// Members are destroyed in reverse order, so srv stops and joins its listening thread while engine
// still exists.
class WebRequestTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetConsole(false);
        srv.server.Get("/ok", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("<html>ok</html>", "text/html");
        });
        // The 1.5 s delay lies between the 1 s limit of the time-out case and the 5 s and 10 s
        // limits used elsewhere, so the same route can either time out or answer.
        srv.server.Get("/slow", [](const httplib::Request&, httplib::Response& res) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1500));
            res.set_content("late", "text/plain");
        });
        // 64 * 1024 is 65,536 bytes, 64 times the cap that the body test sets.
        srv.server.Get("/big", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(64 * 1024, 'x'), "text/plain");
        });
        // Joins the received content type and body with a bar, so a single string comparison
        // checks both.
        srv.server.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(req.get_header_value("Content-Type") + "|" + req.body, "text/plain");
        });
        srv.server.Get("/pic/good.png", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(testing_support::MakePng(64, 32), "image/png");
        });
        // Half of the file keeps the PNG signature and header but loses pixel data, so its
        // dimensions look right and only decoding can show the damage.
        srv.server.Get("/pic/truncated.png", [](const httplib::Request&, httplib::Response& res) {
            const std::string png = testing_support::MakePng(64, 64);
            res.set_content(png.substr(0, png.size() / 2), "image/png");
        });
        // The data holds 8 x 8 pixels while the header claims 20,000 x 20,000, which would need
        // 1.6 billion bytes as RGBA.
        srv.server.Get("/pic/huge.png", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(testing_support::WithClaimedSize(testing_support::MakePng(8, 8), 20000, 20000),
                            "image/png");
        });
        srv.server.Get("/pic/large.png", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(testing_support::WithClaimedSize(testing_support::MakePng(8, 8), 5000, 5000),
                            "image/png");
        });
        // The answer is still status 200, so a rejection has to come from the content and not from
        // the HTTP status.
        srv.server.Get("/pic/not-a-picture.png", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("<html>not found</html>", "text/html");
        });
        srv.Start();
    }

    // Takes the request over and hands it back, finished or not, since the expectations here do
    // not end the test. It overwrites the timeout with its own argument, while other settings made
    // beforehand, such as maxBodyBytes, stay as they were.
    std::unique_ptr<WebRequest> Run(std::unique_ptr<WebRequest> r, int timeout = 5) {
        r->timeout = timeout;
        r->SendWebRequest();
        EXPECT_FALSE(r->isDone());  // never finished inside the call that sent it
        // TickUntil gives up after 10 s by default, longer than the timeouts passed to Run (1 s
        // and 5 s), so a request can report its own time-out first.
        EXPECT_TRUE(TickUntil(engine, [&] { return r->isDone(); }));
        return r;
    }

    Engine engine;
    LoopbackServer srv;
};

TEST_F(WebRequestTest, OutcomesOfPlainRequests) {
    struct Case {
        const char* what;
        std::string url;
        int timeout;
        WebResult expected;
        long status;
    };
    // The missing page has a status because the server did answer. The last three cases never
    // receive a response, so they expect status 0.
    const Case cases[] = {
        {"page answers", srv.Url("/ok"), 5, WebResult::Success, 200},
        {"missing page", srv.Url("/missing"), 5, WebResult::ProtocolError, 404},
        {"time-out", srv.Url("/slow"), 1, WebResult::ConnectionError, 0},
        {"refused", "http://127.0.0.1:" + std::to_string(testing_support::RefusedPort()) + "/", 5,
         WebResult::ConnectionError, 0},
        {"not http", "file:///etc/passwd", 5, WebResult::ConnectionError, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto r = Run(WebRequest::Get(c.url), c.timeout);
        EXPECT_EQ(r->result(), c.expected) << r->error();
        EXPECT_EQ(r->responseCode(), c.status);
        // The error text must be empty exactly when the result is Success, so both directions are
        // checked.
        EXPECT_EQ(r->error().empty(), c.expected == WebResult::Success);
    }
}

TEST_F(WebRequestTest, BodyAndPostAndCapAndTrace) {
    // Capture starts before the first request, so that the count at the end covers all three.
    Trace::CaptureInMemory(true);
    auto ok = Run(WebRequest::Get(srv.Url("/ok")));
    EXPECT_EQ(ok->text(), "<html>ok</html>");

    auto post = Run(WebRequest::Post(srv.Url("/echo"), R"({"name":"x"})"));
    EXPECT_EQ(post->text(), R"(application/json|{"name":"x"})");

    auto big = WebRequest::Get(srv.Url("/big"));
    big->maxBodyBytes = 1024;
    big = Run(std::move(big));
    EXPECT_EQ(big->result(), WebResult::DataProcessingError);
    // The message has to name the limit that was exceeded, here 1024.
    EXPECT_NE(big->error().find("1024"), std::string::npos);

    int http = 0;
    for (const auto& line : Trace::Captured()) {
        if (line["kind"] == "http") ++http;
    }
    // One record for each of the three Run calls: the request that failed on its body size is
    // traced too.
    EXPECT_EQ(http, 3);
    Trace::CaptureInMemory(false);
}

TEST_F(WebRequestTest, PicturesAreDecodedOrRejectedCleanly) {
    auto good = Run(WebRequest::GetTexture(srv.Url("/pic/good.png")));
    ASSERT_EQ(good->result(), WebResult::Success) << good->error();
    ASSERT_TRUE(good->texture());
    EXPECT_EQ(good->texture()->width(), 64);
    EXPECT_EQ(good->texture()->height(), 32);
    // Four bytes per pixel with no row padding: 64 * 32 * 4 = 8,192.
    EXPECT_EQ(good->texture()->pixels().size(), 64u * 32u * 4u);

    for (const char* bad : {"/pic/truncated.png", "/pic/huge.png", "/pic/not-a-picture.png"}) {
        SCOPED_TRACE(bad);
        auto r = Run(WebRequest::GetTexture(srv.Url(bad)));
        EXPECT_EQ(r->result(), WebResult::DataProcessingError);
        EXPECT_FALSE(r->texture());
        EXPECT_FALSE(r->error().empty());
    }
    // Within stb's own limit but above ours: refused before any pixel memory is taken.
    auto large = Run(WebRequest::GetTexture(srv.Url("/pic/large.png")));
    EXPECT_EQ(large->result(), WebResult::DataProcessingError);
    // The message quotes the size claimed in the header, although the file holds only 8 x 8 pixels
    // of data.
    EXPECT_NE(large->error().find("5000 x 5000"), std::string::npos) << large->error();

    auto capped = WebRequest::GetTexture(srv.Url("/pic/good.png"));
    // The picture is 64 x 32, so only its width is over 40; one side above the limit is enough to
    // refuse it.
    capped->maxImageDimension = 40;
    capped = Run(std::move(capped));
    EXPECT_EQ(capped->result(), WebResult::DataProcessingError);
}

TEST_F(WebRequestTest, AbandonedRequestStopsAndDeliversNothing) {
    {
        auto r = WebRequest::Get(srv.Url("/slow"));
        // Longer than the 5 s wait below, so the in-flight count cannot reach zero merely because
        // this request timed out.
        r->timeout = 10;
        r->SendWebRequest();
        engine.Tick(0.016f);
    }  // released while in flight
    EXPECT_TRUE(TickUntil(
        engine, [] { return WebRequest::InFlightCount() == 0; }, 5));
}

// In lockstep every request ends on the frame after it was sent, however long the server takes, and
// nothing measured in real time reaches the request or the trace.
TEST_F(WebRequestTest, LockstepEndsEachRequestOnTheNextFrame) {
    // Must be set before the sends. It is a static switch, and it is cleared straight after the
    // tick, ahead of the checks, so it does not carry over to later tests.
    WebRequest::SetLockstep(true);
    Trace::CaptureInMemory(true);
    auto slow = WebRequest::Get(srv.Url("/slow"));
    slow->timeout = 5;
    slow->SendWebRequest();
    auto refused =
        WebRequest::Get("http://127.0.0.1:" + std::to_string(testing_support::RefusedPort()) + "/");
    refused->SendWebRequest();
    // The single tick here has to finish both requests. As the slow route needs 1.5 s to answer,
    // that wait must take place inside the calls above or this one.
    engine.Tick(1.0f / 60);
    WebRequest::SetLockstep(false);
    EXPECT_TRUE(slow->isDone());
    EXPECT_EQ(slow->text(), "late");
    EXPECT_TRUE(refused->isDone());
    EXPECT_EQ(refused->result(), WebResult::ConnectionError);
    EXPECT_EQ(refused->error(), "Couldn't connect to server");
    int lines = 0;
    for (const auto& line : Trace::Captured()) {
        // value() falls back to an empty string, so records without a kind are skipped.
        if (line.value("kind", "") != "http") continue;
        const std::string url = line.value("url", "");
        // Counts just the two URLs of this test, so a record left by another request cannot change
        // the total.
        if (url != slow->url() && url != refused->url()) continue;
        ++lines;
        // A duration in real time would differ from run to run, so a lockstep record must not have
        // this field.
        EXPECT_FALSE(line.contains("ms")) << line.dump();
    }
    EXPECT_EQ(lines, 2);
    Trace::CaptureInMemory(false);
}

}  // namespace
