#pragma once
// An HTTP request that runs on the network thread and is polled by the main thread once per frame:
// create it, set the time-out, Send, then wait (frame by frame) until isDone(). Destroying a request
// that is still in flight abandons it.
#include <cstddef>
#include <memory>
#include <string>

namespace platform {

class Texture2D;
struct HttpTransfer;

enum class WebResult { InProgress, Success, ConnectionError, ProtocolError, DataProcessingError };

const char* WebResultName(WebResult r);

class WebRequest {
public:
    static constexpr std::size_t kDefaultMaxBodyBytes = 8u << 20;
    static constexpr int kDefaultMaxImageDimension = 4096;

    static std::unique_ptr<WebRequest> Get(std::string url);
    static std::unique_ptr<WebRequest> Post(std::string url, std::string body,
                                            std::string contentType = "application/json");
    // A GET whose body is decoded as a picture (on the network thread).
    static std::unique_ptr<WebRequest> GetTexture(std::string url);

    ~WebRequest();
    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;

    // Whole seconds; 0 waits for ever.
    int timeout = 0;
    std::size_t maxBodyBytes = kDefaultMaxBodyBytes;
    int maxImageDimension = kDefaultMaxImageDimension;

    void SendWebRequest();
    void Abort();

    const std::string& url() const { return url_; }
    const std::string& method() const { return method_; }
    // True from the frame on which the main thread collected the finished transfer.
    bool isDone() const;
    WebResult result() const { return result_; }
    long responseCode() const { return responseCode_; }
    // Empty on success; otherwise what went wrong, in words.
    const std::string& error() const { return error_; }
    const std::string& text() const;
    std::shared_ptr<Texture2D> texture() const { return texture_; }

    // Called by NetService once per frame on the main thread.
    static void PollAll();
    // Lockstep: each frame first waits for the transfers in flight to end, so a request always finishes on
    // the frame after it was sent, and nothing measured in real time (durations, curl's detailed messages)
    // reaches the game or the trace. Fixed-step runs use it to stay reproducible with a network.
    static void SetLockstep(bool on);
    static bool lockstep();
    static constexpr int kLockstepCapSeconds = 60;
    // Transfers still running on the network thread, abandoned ones included until they stop.
    static std::size_t InFlightCount();

private:
    WebRequest(std::string method, std::string url);
    void Complete();

    std::string method_;
    std::string url_;
    std::string body_;
    std::string contentType_;
    bool image_ = false;
    bool sent_ = false;
    WebResult result_ = WebResult::InProgress;
    long responseCode_ = 0;
    std::string error_;
    std::shared_ptr<Texture2D> texture_;
    std::shared_ptr<HttpTransfer> transfer_;
    friend class NetService;
};

}  // namespace platform
