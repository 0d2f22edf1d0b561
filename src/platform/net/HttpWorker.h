#pragma once
// The one network thread: runs every transfer with a libcurl multi handle and hands finished transfers
// back to the main thread, which collects them once per frame. The main thread never waits on it.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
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
    static HttpWorker& Get();
    ~HttpWorker();

    void Submit(std::shared_ptr<HttpTransfer> transfer);
    void Cancel(const std::shared_ptr<HttpTransfer>& transfer);
    // Main thread: marks every transfer that finished since the last call as delivered.
    std::vector<std::shared_ptr<HttpTransfer>> CollectFinished();
    std::size_t inFlight() const { return inFlight_.load(); }

private:
    HttpWorker();
    void Run();
    void Wake();

    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::mutex mutex_;
    std::vector<std::shared_ptr<HttpTransfer>> pending_;
    std::vector<std::shared_ptr<HttpTransfer>> finished_;
    std::atomic<std::size_t> inFlight_{0};
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

}  // namespace platform
