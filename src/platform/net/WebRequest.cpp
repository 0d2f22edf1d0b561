/*
 * Hands HTTP requests to a worker and brings their results back to the polling thread.
 * SendWebRequest copies the request into an HttpTransfer shared with HttpWorker and leaves a raw
 * pointer to itself there as the owner. PollAll later collects finished transfers and calls
 * Complete on those that still have an owner. Complete boils curl's code, the HTTP status and the
 * decoding outcome down to one WebResult, and from then on isDone() is true. Abort clears the
 * owner, which is what lets a request be destroyed in flight.
 */
#include "platform/net/WebRequest.h"

#include <curl/curl.h>
#include <fmt/format.h>

#include <chrono>
#include <cmath>
#include <nlohmann/json.hpp>
#include <thread>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Trace.h"
#include "platform/net/Connectivity.h"
#include "platform/net/HttpWorker.h"
#include "platform/net/NetService.h"
#include "platform/net/Texture2D.h"

namespace platform {

namespace {
// Shared by all requests: PollAll waits when it is set, and Complete keeps measured times out of
// errors and traces.
bool g_lockstep = false;
}  // namespace

const char* WebResultName(WebResult r) {
    switch (r) {
        case WebResult::InProgress:
            return "in progress";
        case WebResult::Success:
            return "success";
        case WebResult::ConnectionError:
            return "connection error";
        case WebResult::ProtocolError:
            return "protocol error";
        case WebResult::DataProcessingError:
            return "data processing error";
    }
    return "unknown";
}

WebRequest::WebRequest(std::string method, std::string url)
    : method_(std::move(method)), url_(std::move(url)) {}

std::unique_ptr<WebRequest> WebRequest::Get(std::string url) {
    return std::unique_ptr<WebRequest>(new WebRequest("GET", std::move(url)));
}

std::unique_ptr<WebRequest> WebRequest::Post(std::string url, std::string body, std::string contentType) {
    auto r = std::unique_ptr<WebRequest>(new WebRequest("POST", std::move(url)));
    r->body_ = std::move(body);
    r->contentType_ = std::move(contentType);
    return r;
}

std::unique_ptr<WebRequest> WebRequest::GetTexture(std::string url) {
    auto r = Get(std::move(url));
    r->image_ = true;
    return r;
}

// The transfer points back here through its raw owner pointer, so it must be detached before this
// memory goes.
WebRequest::~WebRequest() {
    Abort();
}

void WebRequest::SendWebRequest() {
    // One object makes one request: sent_ is not reset, even by Abort, so another attempt needs a
    // new object.
    if (sent_) {
        Log::Warning("web request to {} was already sent", url_);
        return;
    }
    sent_ = true;
    if (Engine::Exists()) Engine::Get().Service<NetService>();
    auto t = std::make_shared<HttpTransfer>();
    t->method = method_;
    t->url = url_;
    t->body = body_;
    t->contentType = contentType_;
    t->timeoutSeconds = timeout > 0 ? timeout : 0;
    t->maxBodyBytes = maxBodyBytes;
    t->decodeImage = image_;
    t->maxImageDimension = maxImageDimension;
    t->owner = this;
    // Keeps a share of the transfer, taken before the move below: text() reads the response from
    // it and Abort needs it to cancel.
    transfer_ = t;
    HttpWorker::Get().Submit(std::move(t));
}

void WebRequest::Abort() {
    // A finished request keeps its answer; only one still in flight is abandoned.
    if (!transfer_ || isDone()) return;
    // With no owner, PollAll skips this transfer even if it finished before the cancel took
    // effect. The result stays InProgress, so isDone() remains false after an abort; don't wait on
    // it.
    transfer_->owner = nullptr;
    HttpWorker::Get().Cancel(transfer_);
    transfer_.reset();
}

bool WebRequest::isDone() const {
    return result_ != WebResult::InProgress;
}

const std::string& WebRequest::text() const {
    static const std::string empty;
    return transfer_ ? transfer_->response : empty;
}

// The first matching test decides the result, so their order matters. PollAll calls this only
// through a transfer's owner, which means transfer_ is set.
void WebRequest::Complete() {
    HttpTransfer& t = *transfer_;
    responseCode_ = t.status;
    const auto code = static_cast<CURLcode>(t.curlCode);
    // Must come before the general curl test, or an oversized body would count as a connection
    // error and be reported as a lost network.
    if (code == CURLE_WRITE_ERROR && t.bodyTooLarge) {
        result_ = WebResult::DataProcessingError;
        error_ = fmt::format("response body exceeds {} bytes", t.maxBodyBytes);
    } else if (code != CURLE_OK) {
        result_ = WebResult::ConnectionError;
        // curl's detailed message carries measured times ("after 3 ms"), which a lockstep run must not see.
        error_ =
            t.curlError[0] && !g_lockstep ? std::string(t.curlError) : std::string(curl_easy_strerror(code));
    } else if (t.status >= 400) {
        // The server did answer, so a 404 ends as ProtocolError with the text "HTTP/1.1 404" yet
        // still counts as connected below. Statuses under 400 pass on.
        result_ = WebResult::ProtocolError;
        error_ = fmt::format("HTTP/1.1 {}", t.status);
    } else if (image_ && !t.texture) {
        result_ = WebResult::DataProcessingError;
        error_ = t.decodeError.empty() ? "picture could not be decoded" : t.decodeError;
    } else {
        result_ = WebResult::Success;
        texture_ = t.texture;
    }
    // A cancelled transfer never gets here; an aborted one would say nothing about the network.
    Connectivity::Report(result_ != WebResult::ConnectionError);
    if (Trace::Enabled()) {
        nlohmann::json line{{"method", method_},
                            {"url", url_},
                            {"result", WebResultName(result_)},
                            {"status", responseCode_}};
        // Seconds to whole milliseconds: 0.0123 is written as 12.
        if (!g_lockstep) line["ms"] = std::round(t.seconds * 1000.0);
        if (!error_.empty()) line["error"] = error_;
        Trace::Write("http", std::move(line));
    }
}

void WebRequest::SetLockstep(bool on) {
    g_lockstep = on;
}

bool WebRequest::lockstep() {
    return g_lockstep;
}

void WebRequest::PollAll() {
    HttpWorker& worker = HttpWorker::Get();
    if (g_lockstep) {
        // Every transfer sent during the last frame ends before this frame goes on; the cap only guards
        // against a server that never answers a request without a time-out.
        const auto cap = std::chrono::steady_clock::now() + std::chrono::seconds(kLockstepCapSeconds);
        // Transfers still running when the cap is reached are not dropped; a later call collects
        // them.
        while (worker.inFlight() > 0 && std::chrono::steady_clock::now() < cap) {
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    }
    for (auto& t : worker.CollectFinished()) {
        if (t->owner) t->owner->Complete();
    }
}

std::size_t WebRequest::InFlightCount() {
    return HttpWorker::Get().inFlight();
}

}  // namespace platform
