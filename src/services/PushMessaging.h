#pragma once
// Asks for the notification permission and listens for push registration and messages.
#include <string>

#include "platform/core/Component.h"

namespace platform {
struct PushMessage;
}

namespace game {

class PushMessaging : public platform::Component {
public:
    void Start() override;
    void OnDestroy() override;

private:
    void OnTokenReceived(const std::string& token);
    void OnMessageReceived(const platform::PushMessage& message);
    bool subscribed_ = false;
};

}  // namespace game
