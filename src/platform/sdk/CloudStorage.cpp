/*
 * Turns storage paths into download addresses by asking the backend over HTTP. Lookup sends the
 * request and parks it in pending_ beside a task; OnFrameBegin completes that task once the
 * request is done. An unset base address or an empty path fails the task at once, with no request
 * made.
 */
#include "platform/sdk/CloudStorage.h"

#include <curl/curl.h>

#include <nlohmann/json.hpp>

#include "platform/data/JsonRead.h"
#include "platform/net/WebRequest.h"
#include "platform/sdk/BackendSettings.h"

namespace platform {

CloudStorage& CloudStorage::Get() {
    return Engine::Get().Service<CloudStorage>();
}

CloudStorage::~CloudStorage() = default;

Task<std::string> CloudStorage::Reference::GetDownloadUrlAsync() const {
    return CloudStorage::Get().Lookup(path_);
}

Task<std::string> CloudStorage::Lookup(const std::string& path) {
    Task<std::string> task;
    const BackendSettings& settings = BackendSettings::Current();
    if (settings.baseUrl.empty()) {
        task.SetError("no backend address is set");
        return task;
    }
    if (path.empty()) {
        task.SetError("empty storage path");
        return task;
    }
    // Escaping keeps characters such as '&' or '#' from ending the query value: "a b/c" becomes
    // "a%20b%2Fc". The result belongs to curl, so it is copied before curl_free.
    char* escaped = curl_easy_escape(nullptr, path.c_str(), static_cast<int>(path.size()));
    const std::string query = escaped ? escaped : "";
    curl_free(escaped);
    Pending p;
    p.request = WebRequest::Get(settings.baseUrl + "/storage/url?path=" + query);
    p.request->timeout = settings.timeoutSeconds;
    p.request->maxBodyBytes = 16 * 1024;
    p.request->SendWebRequest();
    p.task = task;
    pending_.push_back(std::move(p));
    return task;
}

void CloudStorage::OnFrameBegin() {
    for (std::size_t i = 0; i < pending_.size();) {
        if (!pending_[i].request->isDone()) {
            ++i;
            continue;
        }
        Pending p = std::move(pending_[i]);
        // The entry leaves the list before its task is completed, so a Lookup made in response can
        // append to pending_ without disturbing it. The index stays put because the next entry
        // moves into this slot.
        pending_.erase(pending_.begin() + static_cast<long>(i));
        const WebRequest& r = *p.request;
        if (r.result() == WebResult::ProtocolError && r.responseCode() == 404) {
            p.task.SetError("object does not exist at the given path");
            continue;
        }
        if (r.result() != WebResult::Success) {
            p.task.SetError(r.error());
            continue;
        }
        std::string error;
        // Text that does not parse becomes a null value, which fails the object test below and
        // gets the same error as a missing field.
        const nlohmann::json j = ParseJson(r.text(), error).value_or(nlohmann::json());
        if (!j.is_object() || !j.contains("downloadUrl") || !j["downloadUrl"].is_string()) {
            p.task.SetError("the server's answer has no download address");
            continue;
        }
        std::string url = j["downloadUrl"].get<std::string>();
        if (!IsWebAddress(url)) {
            p.task.SetError("the download address is not an http or https address");
            continue;
        }
        p.task.SetResult(std::move(url));
    }
}

}  // namespace platform
