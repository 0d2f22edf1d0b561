#pragma once
// Push messaging through the backend: registering gets a registration token (POST <base>/messaging/register)
// and then asks for new messages every few seconds (POST <base>/messaging/poll). The token travels only
// in request bodies; it is kept in memory for the poll and never written to a log, trace or file.
// A registration that fails is tried again after 5 s, then 10, 20, ... up to 5 minutes; a poll refused
// with 401, 403 or 404 (a backend that has forgotten the token) registers anew.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Event.h"

namespace platform {

class WebRequest;

struct PushMessage {
    std::string from;
    std::string messageId;
    std::map<std::string, std::string> data;
};

class Messaging : public EngineService {
public:
    static constexpr std::size_t kMaxMessagesPerPoll = 32;
    static constexpr double kRetryFirstSeconds = 5;
    static constexpr double kRetryMaxSeconds = 300;

    static Messaging& Get();
    ~Messaging() override;

    Event<const std::string&> TokenReceived;
    Event<const PushMessage&> MessageReceived;

    // Starts registration (once); messages follow while the engine runs.
    void Register();
    bool registered() const { return !token_.empty(); }

    void OnFrameBegin() override;
    int Order() const override { return 20; }

    // Reads a poll answer {"messages": [{"from", "messageId", "data": {...}}, ...]}, at most
    // kMaxMessagesPerPoll of them; entries that are not objects are skipped. False with error set when
    // the answer is not such an object.
    static bool ParsePollAnswer(const std::string& text, std::vector<PushMessage>& out, std::string& error);

private:
    void SendRegister();
    void RetryRegisterLater(const std::string& why);
    void OnRegistered(const WebRequest& r);
    void OnPolled(const WebRequest& r);
    bool started_ = false;
    bool registerDue_ = false;
    int failures_ = 0;
    double nextRegisterAt_ = 0;
    std::string token_;
    std::unique_ptr<WebRequest> request_;
    double nextPollAt_ = 0;
};

}  // namespace platform
