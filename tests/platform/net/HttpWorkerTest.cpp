#include "platform/net/HttpWorker.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

#include "platform/net/LoopbackServer.h"
#include "platform/net/PngFixtures.h"
#include "platform/net/Texture2D.h"

using namespace platform;
using Clock = std::chrono::steady_clock;

namespace {

// A loopback port that takes connections (the kernel completes them) and never answers on them.
class SilentServer {
public:
    SilentServer() {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof(addr));
        ::listen(fd_, 4);
        socklen_t len = sizeof(addr);
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
    }
    ~SilentServer() { ::close(fd_); }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/config"; }

private:
    int fd_ = -1;
    int port_ = 0;
};

std::shared_ptr<HttpTransfer> Get(const std::string& url, bool picture = false) {
    auto t = std::make_shared<HttpTransfer>();
    t->method = "GET";
    t->url = url;
    t->timeoutSeconds = 60;
    t->maxBodyBytes = 1 << 20;
    t->decodeImage = picture;
    t->maxImageDimension = 4096;
    return t;
}

double SecondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

}  // namespace

// Quitting while a request waits on a server that never answers: the network thread is woken out of its
// wait and stops, so quitting does not wait for the request's time-out.
TEST(HttpWorkerTest, QuittingWithARequestPendingOnASilentServerReturnsAtOnce) {
    SilentServer silent;
    auto worker = std::make_unique<HttpWorker>(&Texture2D::Decode);
    auto transfer = Get(silent.Url());
    worker->Submit(transfer);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));  // connected, waiting for an answer
    ASSERT_EQ(worker->inFlight(), 1u);

    const auto start = Clock::now();
    worker.reset();
    EXPECT_LT(SecondsSince(start), HttpWorker::kShutdownWaitMs / 1000.0)
        << "the thread stopped by itself, well inside the bound";
    EXPECT_EQ(transfer.use_count(), 1) << "the thread and its state are gone";
}

// A thread held inside a transfer (a picture decoder that does not return) is waited for at most the
// bound, then left behind; it frees its share of the state once it gets free.
TEST(HttpWorkerTest, AThreadHeldInADecoderIsLeftBehindAfterTheBound) {
    testing_support::LoopbackServer srv;
    srv.server.Get("/promo.png", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(testing_support::MakePng(8, 8), "image/png");
    });
    srv.Start();
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::atomic<bool> entered{false}, left{false};
    auto worker = std::make_unique<HttpWorker>(
        [&, released](std::span<const std::uint8_t> bytes, int maxDimension, std::string& error) {
            entered = true;
            // Held until let go, or for long enough that a quit without a bound shows as one.
            released.wait_for(std::chrono::seconds(6));
            auto texture = Texture2D::Decode(bytes, maxDimension, error);
            left = true;
            return texture;
        });
    auto transfer = Get(srv.Url("/promo.png"), true);
    worker->Submit(transfer);
    const auto waitStart = Clock::now();
    while (!entered && SecondsSince(waitStart) < 10)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_TRUE(entered);

    const auto start = Clock::now();
    worker.reset();
    const double waited = SecondsSince(start);
    const double bound = HttpWorker::kShutdownWaitMs / 1000.0;
    EXPECT_GE(waited, bound - 0.05);
    EXPECT_LT(waited, bound + 1.0);

    // Let the thread go: it finishes the transfer on the state it shares, then lets go of it.
    release.set_value();
    const auto endStart = Clock::now();
    while (transfer.use_count() > 1 && SecondsSince(endStart) < 10)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_TRUE(left);
    EXPECT_EQ(transfer.use_count(), 1);
    EXPECT_TRUE(transfer->texture) << transfer->decodeError;
}
