#pragma once
// Push messaging through the backend: registering gets a registration token (POST <base>/messaging/register)
// and then asks for new messages every few seconds (POST <base>/messaging/poll). The token travels only
// in request bodies; it is kept in memory for the poll and never written to a log, trace or file.
#include <map>
#include <memory>
#include <string>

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

    static Messaging& Get();
    ~Messaging() override;

    Event<const std::string&> TokenReceived;
    Event<const PushMessage&> MessageReceived;

    // Starts registration (once); messages follow while the engine runs.
    void Register();
    bool registered() const { return !token_.empty(); }

    void OnFrameBegin() override;
    int Order() const override { return 20; }

private:
    void OnRegistered(const WebRequest& r);
    void OnPolled(const WebRequest& r);
    bool started_ = false;
    std::string token_;
    std::unique_ptr<WebRequest> request_;
    double nextPollAt_ = 0;
};

}  // namespace platform
