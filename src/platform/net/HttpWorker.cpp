#include "platform/net/HttpWorker.h"

#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <future>
#include <mutex>
#include <span>
#include <unordered_map>

#include "platform/net/Texture2D.h"

namespace platform {

static_assert(sizeof(HttpTransfer::curlError) >= CURL_ERROR_SIZE);

struct HttpWorker::State {
    CURLM* multi = nullptr;
    struct Active {
        std::shared_ptr<HttpTransfer> transfer;
        curl_slist* headers = nullptr;
        std::chrono::steady_clock::time_point started;
    };
    std::unordered_map<CURL*, Active> active;
    std::mutex mutex;
    std::vector<std::shared_ptr<HttpTransfer>> pending;
    std::vector<std::shared_ptr<HttpTransfer>> finished;
    std::atomic<std::size_t> inFlight{0};
    std::uint64_t submitted = 0;  // main thread only
    std::atomic<bool> stop{false};
    std::promise<void> stopped;
    HttpWorker::Decoder decode;

    // Whichever of the worker and its thread lets go of the state last frees the transfers' handles.
    ~State() {
        for (auto& [easy, a] : active) {
            curl_multi_remove_handle(multi, easy);
            curl_easy_cleanup(easy);
            curl_slist_free_all(a.headers);
        }
        if (multi) curl_multi_cleanup(multi);
    }
    void Wake() { curl_multi_wakeup(multi); }
    void Run();
    void Finish(CURL* easy, CURLcode code);
    void Start(const std::shared_ptr<HttpTransfer>& t);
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
    static HttpWorker worker(&Texture2D::Decode);
    return worker;
}

HttpWorker::HttpWorker(Decoder decode) : state_(std::make_shared<State>()) {
    state_->decode = std::move(decode);
    curl_global_init(CURL_GLOBAL_DEFAULT);
    state_->multi = curl_multi_init();
    thread_ = std::thread([s = state_] {
        s->Run();
        s->stopped.set_value();
    });
}

HttpWorker::~HttpWorker() {
    state_->stop = true;
    state_->Wake();
    // A transfer can hold the thread (a decoder that does not return): quitting waits a bounded time,
    // then leaves the thread behind with its share of the state, which the thread frees when it ends.
    if (state_->stopped.get_future().wait_for(std::chrono::milliseconds(kShutdownWaitMs)) !=
        std::future_status::ready) {
        std::fprintf(stderr, "citydrive: the network thread did not stop within %d ms; left behind\n",
                     kShutdownWaitMs);
        thread_.detach();
        return;
    }
    thread_.join();
}

void HttpWorker::Submit(std::shared_ptr<HttpTransfer> transfer) {
    transfer->sequence = ++state_->submitted;
    ++state_->inFlight;
    {
        const std::lock_guard lock(state_->mutex);
        state_->pending.push_back(std::move(transfer));
    }
    state_->Wake();
}

void HttpWorker::Cancel(const std::shared_ptr<HttpTransfer>& transfer) {
    transfer->cancelled = true;
    state_->Wake();
}

std::size_t HttpWorker::inFlight() const {
    return state_->inFlight.load();
}

std::vector<std::shared_ptr<HttpTransfer>> HttpWorker::CollectFinished() {
    std::vector<std::shared_ptr<HttpTransfer>> out;
    {
        const std::lock_guard lock(state_->mutex);
        out.swap(state_->finished);
    }
    // Transfers that end in the same frame are handed over in the order they were sent, whatever order
    // the network finished them in: a fixed-step run then sees the same sequence every time.
    std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a->sequence < b->sequence; });
    for (auto& t : out) t->delivered = true;
    return out;
}

void HttpWorker::State::Finish(CURL* easy, CURLcode code) {
    auto it = active.find(easy);
    if (it == active.end()) return;
    Active a = std::move(it->second);
    active.erase(it);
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
        t.texture = decode(std::span(bytes, t.response.size()), t.maxImageDimension, t.decodeError);
    }
    if (t.cancelled) {
        --inFlight;
        return;
    }
    // Queued before it stops counting as in flight, so that a main thread that saw nothing in flight
    // collects it.
    const std::lock_guard lock(mutex);
    finished.push_back(std::move(a.transfer));
    --inFlight;
}

void HttpWorker::State::Start(const std::shared_ptr<HttpTransfer>& t) {
    CURL* easy = curl_easy_init();
    Active a;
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
    active.emplace(easy, std::move(a));
    curl_multi_add_handle(multi, easy);
}

void HttpWorker::State::Run() {
    while (!stop) {
        std::vector<std::shared_ptr<HttpTransfer>> incoming;
        {
            const std::lock_guard lock(mutex);
            incoming.swap(pending);
        }
        for (auto& t : incoming) {
            if (t->cancelled) {
                --inFlight;
                continue;
            }
            Start(t);
        }

        int running = 0;
        curl_multi_perform(multi, &running);
        int queued = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi, &queued)) {
            if (msg->msg == CURLMSG_DONE) Finish(msg->easy_handle, msg->data.result);
        }
        // Abandoned transfers stop at once, not at their next progress callback.
        std::vector<CURL*> dropped;
        for (auto& [easy, a] : active) {
            if (a.transfer->cancelled) dropped.push_back(easy);
        }
        for (CURL* easy : dropped) Finish(easy, CURLE_ABORTED_BY_CALLBACK);

        curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
    }
}

}  // namespace platform
