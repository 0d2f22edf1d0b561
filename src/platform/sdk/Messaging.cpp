/*
 * Registers with the backend for a token, then polls with that token and raises an event for each
 * message received. Register starts this once, and OnFrameBegin drives the rest with at most one
 * request in flight. An empty token_ means not registered, and it also decides how a finished
 * request is read. Failed registrations are retried with growing waits, while a refused token
 * leads back to registering.
 */
#include "platform/sdk/Messaging.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/data/JsonRead.h"
#include "platform/net/WebRequest.h"
#include "platform/sdk/BackendSettings.h"

namespace platform {

namespace {
// A missing key and a value that is not a string both give an empty string, so a message with
// incomplete fields is still delivered.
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
    // Set before the address check, so without a base address the first call warns and later calls
    // do nothing.
    started_ = true;
    if (BackendSettings::Current().baseUrl.empty()) {
        Log::Warning("messaging: no backend address is set; no push messages");
        return;
    }
    SendRegister();
}

void Messaging::SendRegister() {
    const BackendSettings& settings = BackendSettings::Current();
    // Cleared on sending, so another registration goes out only after a failure or a refused token
    // sets it again.
    registerDue_ = false;
    request_ = WebRequest::Post(settings.baseUrl + "/messaging/register", "{}");
    request_->timeout = settings.timeoutSeconds;
    request_->maxBodyBytes = 4096;
    request_->SendWebRequest();
}

void Messaging::RetryRegisterLater(const std::string& why) {
    // The wait doubles with each failure in a row: one, two, then four times kRetryFirstSeconds
    // for failures_ of 0, 1 and 2, capped at kRetryMaxSeconds. The count is raised only after the
    // wait is worked out, so the first retry uses the shortest one.
    const double wait = std::min(kRetryMaxSeconds, kRetryFirstSeconds * std::pow(2.0, failures_));
    ++failures_;
    registerDue_ = true;
    nextRegisterAt_ = Time::unscaledTime() + wait;
    Log::Warning("messaging: {}; registering again in {:g} s", why, wait);
}

void Messaging::OnFrameBegin() {
    if (request_ && request_->isDone()) {
        // Moved out first, so request_ is already empty while the handlers and their event
        // listeners run, and the answer lives until this block ends.
        std::unique_ptr<WebRequest> r = std::move(request_);
        // The token tells which request this was: registration is sent only while it is empty,
        // polls only while it is set.
        if (token_.empty()) {
            OnRegistered(*r);
        } else {
            OnPolled(*r);
        }
        // The interval runs from the answer, not from the sending, so a slow backend does not get
        // polls back to back. The first poll after registering also waits this long.
        nextPollAt_ = Time::unscaledTime() + BackendSettings::Current().messagePollSeconds;
        return;
    }
    if (request_) return;
    if (token_.empty()) {
        if (registerDue_ && Time::unscaledTime() >= nextRegisterAt_) SendRegister();
        return;
    }
    if (Time::unscaledTime() < nextPollAt_) return;
    const BackendSettings& settings = BackendSettings::Current();
    request_ =
        WebRequest::Post(settings.baseUrl + "/messaging/poll", nlohmann::json{{"token", token_}}.dump());
    request_->timeout = settings.timeoutSeconds;
    request_->maxBodyBytes = 64 * 1024;
    request_->SendWebRequest();
}

void Messaging::OnRegistered(const WebRequest& r) {
    if (r.result() != WebResult::Success) {
        RetryRegisterLater("registration failed: " + r.error());
        return;
    }
    std::string error;
    const nlohmann::json j = ParseJson(r.text(), error).value_or(nlohmann::json());
    // The type is tested before the value is read because get would throw on a token that is not a
    // string. An empty token is refused since it would look like not being registered.
    if (!j.is_object() || !j.contains("token") || !j["token"].is_string() ||
        j["token"].get<std::string>().empty()) {
        RetryRegisterLater("registration answer has no token");
        return;
    }
    // The next run of failures starts again from the shortest wait.
    failures_ = 0;
    token_ = j["token"].get<std::string>();
    TokenReceived.Invoke(token_);
}

void Messaging::OnPolled(const WebRequest& r) {
    const long code = r.responseCode();
    // Only these three codes drop the token. Other failures, such as a 500 or a timeout, keep it
    // and simply wait for the next poll.
    if (r.result() == WebResult::ProtocolError && (code == 401 || code == 403 || code == 404)) {
        // The backend no longer knows the token (it was restarted): polling with it can never succeed.
        token_.clear();
        Log::Warning("messaging: the backend refused the registration (HTTP {}); registering again", code);
        registerDue_ = true;
        nextRegisterAt_ = Time::unscaledTime();  // at once; failures from here on wait as at boot
        return;
    }
    if (r.result() != WebResult::Success) return;  // the next poll asks again
    std::vector<PushMessage> messages;
    std::string error;
    if (!ParsePollAnswer(r.text(), messages, error)) {
        Log::Warning("messaging: malformed poll answer: {}", error);
        return;
    }
    // Listeners are called only after the whole answer has been parsed, so a malformed one
    // delivers nothing.
    for (const PushMessage& m : messages) MessageReceived.Invoke(m);
}

bool Messaging::ParsePollAnswer(const std::string& text, std::vector<PushMessage>& out, std::string& error) {
    const nlohmann::json j = ParseJson(text, error).value_or(nlohmann::json());
    // Success is judged by error alone, so the caller must pass in an empty string; leftover text
    // would count as a failure.
    if (!error.empty()) return false;
    if (!j.is_object() || !j.contains("messages") || !j["messages"].is_array()) {
        error = "expected {\"messages\": [...]}";
        return false;
    }
    for (const auto& m : j["messages"]) {
        // The limit counts what is already in out; entries beyond it are dropped, while skipped
        // non-objects do not use it up.
        if (out.size() >= kMaxMessagesPerPoll) break;
        if (!m.is_object()) continue;
        PushMessage msg;
        msg.from = StringField(m, "from");
        msg.messageId = StringField(m, "messageId");
        // Values that are not strings are kept as their JSON text: 5 becomes "5" and true becomes
        // "true". Without a data object the map stays empty.
        if (auto d = m.find("data"); d != m.end() && d->is_object()) {
            for (const auto& [k, v] : d->items())
                msg.data[k] = v.is_string() ? v.get<std::string>() : v.dump();
        }
        out.push_back(std::move(msg));
    }
    return true;
}

}  // namespace platform
