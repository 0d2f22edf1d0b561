#pragma once
// The one network thread: runs every transfer with a libcurl multi handle and hands finished transfers
// back to the main thread, which collects them once per frame. The main thread never waits on it.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <thread>
#include <vector>

namespace platform {

class Texture2D;

// One request's data, shared by the main thread and the worker. The worker writes the outcome fields
// before it queues the transfer as finished; the main thread reads them only after collecting it.
struct HttpTransfer {
    // Set before sending, then read-only.
    std::string method;
    std::string url;
    std::string body;
    std::string contentType;
    long timeoutSeconds = 0;
    std::size_t maxBodyBytes = 0;
    bool decodeImage = false;
    int maxImageDimension = 0;

    std::atomic<bool> cancelled{false};
    std::uint64_t sequence = 0;  // order of submission

    // Written by the worker.
    int curlCode = 0;
    long status = 0;
    bool bodyTooLarge = false;
    std::string response;
    char curlError[256] = {};  // libcurl's detailed message (CURL_ERROR_SIZE)
    std::string decodeError;
    std::shared_ptr<Texture2D> texture;
    double seconds = 0;

    // Main thread only.
    bool delivered = false;
    class WebRequest* owner = nullptr;
};

class HttpWorker {
public:
    // How long quitting waits for the network thread to stop before leaving it behind.
    static constexpr int kShutdownWaitMs = 2000;

    // Turns a downloaded picture's bytes into a texture, on the network thread.
    using Decoder = std::function<std::shared_ptr<Texture2D>(std::span<const std::uint8_t> bytes,
                                                             int maxDimension, std::string& error)>;

    // The game's one worker.
    static HttpWorker& Get();
    // A worker of its own, with its own thread (tests).
    explicit HttpWorker(Decoder decode);
    ~HttpWorker();
    HttpWorker(const HttpWorker&) = delete;
    HttpWorker& operator=(const HttpWorker&) = delete;

    void Submit(std::shared_ptr<HttpTransfer> transfer);
    void Cancel(const std::shared_ptr<HttpTransfer>& transfer);
    // Main thread: marks every transfer that finished since the last call as delivered.
    std::vector<std::shared_ptr<HttpTransfer>> CollectFinished();
    std::size_t inFlight() const;

    // Everything the network thread touches, owned jointly by the thread and the worker, so that a
    // thread left behind at shutdown never reads freed memory.
    struct State;

private:
    std::shared_ptr<State> state_;
    std::thread thread_;
};

}  // namespace platform
