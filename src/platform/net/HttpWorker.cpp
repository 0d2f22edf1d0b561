#include "platform/net/HttpWorker.h"

#include <curl/curl.h>

#include <chrono>
#include <cstring>
#include <span>
#include <unordered_map>

#include "platform/net/Texture2D.h"

namespace platform {

static_assert(sizeof(HttpTransfer::curlError) >= CURL_ERROR_SIZE);

struct HttpWorker::Impl {
    CURLM* multi = nullptr;
    struct Active {
        std::shared_ptr<HttpTransfer> transfer;
        curl_slist* headers = nullptr;
        std::chrono::steady_clock::time_point started;
    };
    std::unordered_map<CURL*, Active> active;
};

namespace {

size_t WriteBody(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<HttpTransfer*>(user);
    const size_t n = size * count;
    if (t->response.size() + n > t->maxBodyBytes) {
        t->bodyTooLarge = true;
        return 0;  // makes libcurl stop with a write error
    }
    t->response.append(data, n);
    return n;
}

int Progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<HttpTransfer*>(user)->cancelled.load() ? 1 : 0;
}

}  // namespace

HttpWorker& HttpWorker::Get() {
    static HttpWorker worker;
    return worker;
}

HttpWorker::HttpWorker() : impl_(std::make_unique<Impl>()) {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    impl_->multi = curl_multi_init();
    thread_ = std::thread([this] { Run(); });
}

HttpWorker::~HttpWorker() {
    stop_ = true;
    Wake();
    if (thread_.joinable()) thread_.join();
    for (auto& [easy, a] : impl_->active) {
        curl_multi_remove_handle(impl_->multi, easy);
        curl_easy_cleanup(easy);
        curl_slist_free_all(a.headers);
    }
    curl_multi_cleanup(impl_->multi);
}

void HttpWorker::Wake() {
    if (impl_->multi) curl_multi_wakeup(impl_->multi);
}

void HttpWorker::Submit(std::shared_ptr<HttpTransfer> transfer) {
    ++inFlight_;
    {
        const std::lock_guard lock(mutex_);
        pending_.push_back(std::move(transfer));
    }
    Wake();
}

void HttpWorker::Cancel(const std::shared_ptr<HttpTransfer>& transfer) {
    transfer->cancelled = true;
    Wake();
}

std::vector<std::shared_ptr<HttpTransfer>> HttpWorker::CollectFinished() {
    std::vector<std::shared_ptr<HttpTransfer>> out;
    {
        const std::lock_guard lock(mutex_);
        out.swap(finished_);
    }
    for (auto& t : out) t->delivered = true;
    return out;
}

void HttpWorker::Run() {
    CURLM* multi = impl_->multi;
    auto finish = [&](CURL* easy, CURLcode code) {
        auto it = impl_->active.find(easy);
        if (it == impl_->active.end()) return;
        Impl::Active a = std::move(it->second);
        impl_->active.erase(it);
        HttpTransfer& t = *a.transfer;
        t.curlCode = static_cast<int>(code);
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &t.status);
        t.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - a.started).count();
        curl_multi_remove_handle(multi, easy);
        curl_easy_cleanup(easy);
        curl_slist_free_all(a.headers);
        // Pictures are decoded here so that a large one never costs the main thread a frame.
        if (code == CURLE_OK && t.decodeImage && t.status < 400 && !t.cancelled) {
            const auto* bytes = reinterpret_cast<const std::uint8_t*>(t.response.data());
            t.texture =
                Texture2D::Decode(std::span(bytes, t.response.size()), t.maxImageDimension, t.decodeError);
        }
        if (t.cancelled) {
            --inFlight_;
            return;
        }
        // Queued before it stops counting as in flight, so that a main thread that saw nothing in flight
        // collects it.
        const std::lock_guard lock(mutex_);
        finished_.push_back(std::move(a.transfer));
        --inFlight_;
    };

    while (!stop_) {
        std::vector<std::shared_ptr<HttpTransfer>> incoming;
        {
            const std::lock_guard lock(mutex_);
            incoming.swap(pending_);
        }
        for (auto& t : incoming) {
            if (t->cancelled) {
                --inFlight_;
                continue;
            }
            CURL* easy = curl_easy_init();
            Impl::Active a;
            a.transfer = t;
            a.started = std::chrono::steady_clock::now();
            curl_easy_setopt(easy, CURLOPT_URL, t->url.c_str());
            curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
            curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
            curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
            curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
            curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 5L);
            curl_easy_setopt(easy, CURLOPT_TIMEOUT, t->timeoutSeconds);
            curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, WriteBody);
            curl_easy_setopt(easy, CURLOPT_WRITEDATA, t.get());
            curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
            curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, Progress);
            curl_easy_setopt(easy, CURLOPT_XFERINFODATA, t.get());
            curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, t->curlError);
            curl_easy_setopt(easy, CURLOPT_USERAGENT, "citydrive");
            curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
            if (t->method == "POST") {
                curl_easy_setopt(easy, CURLOPT_POST, 1L);
                curl_easy_setopt(easy, CURLOPT_POSTFIELDS, t->body.data());
                curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t->body.size()));
                if (!t->contentType.empty()) {
                    a.headers = curl_slist_append(a.headers, ("Content-Type: " + t->contentType).c_str());
                }
                // Without this, curl waits a second for a "100 Continue" on larger bodies.
                a.headers = curl_slist_append(a.headers, "Expect:");
                curl_easy_setopt(easy, CURLOPT_HTTPHEADER, a.headers);
            }
            impl_->active.emplace(easy, std::move(a));
            curl_multi_add_handle(multi, easy);
        }

        int running = 0;
        curl_multi_perform(multi, &running);
        int queued = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi, &queued)) {
            if (msg->msg == CURLMSG_DONE) finish(msg->easy_handle, msg->data.result);
        }
        // Abandoned transfers stop at once, not at their next progress callback.
        std::vector<CURL*> dropped;
        for (auto& [easy, a] : impl_->active) {
            if (a.transfer->cancelled) dropped.push_back(easy);
        }
        for (CURL* easy : dropped) finish(easy, CURLE_ABORTED_BY_CALLBACK);

        curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
    }
}

}  // namespace platform
