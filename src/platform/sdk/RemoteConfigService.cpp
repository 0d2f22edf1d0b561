/*
 * Fetches configuration values over HTTP and keeps them in two maps, so that a finished fetch
 * changes nothing a reader sees until it is activated. FetchAsync starts the request, OnFrameBegin
 * notices its end, and FinishFetch fills fetched_ and completes the task. ActivateAsync then
 * copies fetched_ to active_, the map GetString reads. A failed fetch leaves both maps as they
 * were.
 */
#include "platform/sdk/RemoteConfigService.h"

#include <chrono>
#include <nlohmann/json.hpp>

#include "platform/core/Time.h"
#include "platform/data/JsonRead.h"
#include "platform/net/WebRequest.h"
#include "platform/sdk/BackendSettings.h"

namespace platform {

const char* LastFetchStatusName(LastFetchStatus s) {
    switch (s) {
        case LastFetchStatus::Success:
            return "Success";
        case LastFetchStatus::Failure:
            return "Failure";
        case LastFetchStatus::Pending:
            return "Pending";
    }
    return "Unknown";
}

namespace {
// Cache age is measured on this clock because setting the system time does not move it.
std::int64_t SteadyMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
std::int64_t WallMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}
}  // namespace

RemoteConfigService& RemoteConfigService::Get() {
    return Engine::Get().Service<RemoteConfigService>();
}

RemoteConfigService::~RemoteConfigService() = default;

Task<bool> RemoteConfigService::FetchAsync(int cacheExpirySeconds) {
    if (request_) return pending_;  // one fetch at a time; callers share it
    Task<bool> task;
    // The initial -1 means no fetch has succeeded yet. With an expiry of 60, a success 59,999 ms
    // old is reused and one 60,000 ms old is fetched again.
    if (cacheExpirySeconds > 0 && lastSuccessSteadyMs_ >= 0 &&
        SteadyMs() - lastSuccessSteadyMs_ < static_cast<std::int64_t>(cacheExpirySeconds) * 1000) {
        task.SetResult(true);
        return task;
    }
    const BackendSettings& settings = BackendSettings::Current();
    info_.lastFetchStatus = LastFetchStatus::Pending;
    if (settings.baseUrl.empty()) {
        info_.lastFetchStatus = LastFetchStatus::Failure;
        info_.failureReason = "no backend address is set";
        info_.backendUnreachable = true;
        task.SetError(info_.failureReason);
        return task;
    }
    request_ = WebRequest::Get(settings.baseUrl + "/remoteconfig");
    request_->timeout = settings.timeoutSeconds;
    request_->maxBodyBytes = settings.maxResponseBytes;
    request_->SendWebRequest();
    // Copies of a task share one state, so completing pending_ later also completes the task
    // returned here.
    pending_ = task;
    return task;
}

void RemoteConfigService::OnFrameBegin() {
    if (request_ && request_->isDone()) FinishFetch();
}

void RemoteConfigService::FinishFetch() {
    // Emptying request_ first lets a continuation that runs inside SetResult or SetError start a
    // new fetch; the local task copy survives that fetch replacing pending_.
    std::unique_ptr<WebRequest> r = std::move(request_);
    Task<bool> task = pending_;
    std::string failure;
    std::map<std::string, std::string> values;
    info_.backendUnreachable = r->result() == WebResult::ConnectionError;
    if (r->result() != WebResult::Success) {
        failure = r->error();
    } else {
        ParseAnswer(r->text(), values, failure);
    }
    if (!failure.empty()) {
        info_.lastFetchStatus = LastFetchStatus::Failure;
        info_.failureReason = failure;
        task.SetError(failure);
        return;
    }
    // Values and info are stored before SetResult, since continuations may run inside that call
    // and read them.
    fetched_ = std::move(values);
    info_.lastFetchStatus = LastFetchStatus::Success;
    info_.failureReason.clear();
    info_.fetchTimeMs = WallMs();
    info_.fetchGameSeconds = Time::unscaledTime();
    lastSuccessSteadyMs_ = SteadyMs();
    task.SetResult(true);
}

bool RemoteConfigService::ParseAnswer(const std::string& text, std::map<std::string, std::string>& values,
                                      std::string& failure) {
    std::string error;
    const std::optional<nlohmann::json> j = ParseJson(text, error);
    if (!j) {
        failure = "the server's answer is not JSON: " + error;
        return false;
    }
    if (!j->is_object() || !j->contains("entries") || !(*j)["entries"].is_object()) {
        failure = "the server's answer is not a configuration object";
        return false;
    }
    // A number 5 is stored as "5" and true as "true"; strings are stored without their JSON
    // quotes.
    for (const auto& [k, v] : (*j)["entries"].items())
        values[k] = v.is_string() ? v.get<std::string>() : v.dump();
    return true;
}

Task<bool> RemoteConfigService::ActivateAsync() {
    Task<bool> task;
    // Compared before the copy, or the result would be false every time. An empty fetched_ leaves
    // the active values in place.
    const bool changed = fetched_ != active_ && !fetched_.empty();
    if (!fetched_.empty()) active_ = fetched_;
    task.SetResult(changed);
    return task;
}

std::string RemoteConfigService::GetString(const std::string& key) const {
    auto it = active_.find(key);
    return it == active_.end() ? std::string() : it->second;
}

}  // namespace platform
