#include "platform/sdk/Messaging.h"

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/net/WebRequest.h"
#include "platform/sdk/BackendSettings.h"

namespace platform {

namespace {
std::string StringField(const nlohmann::json& o, const char* key) {
    auto it = o.find(key);
    return it != o.end() && it->is_string() ? it->get<std::string>() : std::string();
}
}  // namespace

Messaging& Messaging::Get() {
    return Engine::Get().Service<Messaging>();
}

Messaging::~Messaging() = default;

void Messaging::Register() {
    if (started_) return;
    started_ = true;
    const BackendSettings& settings = BackendSettings::Current();
    if (settings.baseUrl.empty()) {
        Log::Warning("messaging: no backend address is set; no push messages");
        return;
    }
    request_ = WebRequest::Post(settings.baseUrl + "/messaging/register", "{}");
    request_->timeout = settings.timeoutSeconds;
    request_->maxBodyBytes = 4096;
    request_->SendWebRequest();
}

void Messaging::OnFrameBegin() {
    if (request_ && request_->isDone()) {
        std::unique_ptr<WebRequest> r = std::move(request_);
        if (token_.empty()) {
            OnRegistered(*r);
        } else {
            OnPolled(*r);
        }
        nextPollAt_ = Time::unscaledTime() + BackendSettings::Current().messagePollSeconds;
        return;
    }
    if (request_ || token_.empty() || Time::unscaledTime() < nextPollAt_) return;
    const BackendSettings& settings = BackendSettings::Current();
    request_ =
        WebRequest::Post(settings.baseUrl + "/messaging/poll", nlohmann::json{{"token", token_}}.dump());
    request_->timeout = settings.timeoutSeconds;
    request_->maxBodyBytes = 64 * 1024;
    request_->SendWebRequest();
}

void Messaging::OnRegistered(const WebRequest& r) {
    if (r.result() != WebResult::Success) {
        Log::Warning("messaging: registration failed: {}", r.error());
        started_ = false;  // a later Register may try again
        return;
    }
    const nlohmann::json j = nlohmann::json::parse(r.text(), nullptr, false);
    if (j.is_discarded() || !j.is_object() || !j.contains("token") || !j["token"].is_string() ||
        j["token"].get<std::string>().empty()) {
        Log::Warning("messaging: registration answer has no token");
        started_ = false;
        return;
    }
    token_ = j["token"].get<std::string>();
    TokenReceived.Invoke(token_);
}

void Messaging::OnPolled(const WebRequest& r) {
    if (r.result() != WebResult::Success) return;  // the next poll asks again
    const nlohmann::json j = nlohmann::json::parse(r.text(), nullptr, false);
    if (j.is_discarded() || !j.is_object() || !j.contains("messages") || !j["messages"].is_array()) {
        Log::Warning("messaging: malformed poll answer");
        return;
    }
    std::size_t n = 0;
    for (const auto& m : j["messages"]) {
        if (++n > kMaxMessagesPerPoll) break;
        if (!m.is_object()) continue;
        PushMessage msg;
        msg.from = StringField(m, "from");
        msg.messageId = StringField(m, "messageId");
        if (auto d = m.find("data"); d != m.end() && d->is_object()) {
            for (const auto& [k, v] : d->items())
                msg.data[k] = v.is_string() ? v.get<std::string>() : v.dump();
        }
        MessageReceived.Invoke(msg);
    }
}

}  // namespace platform
