/*
 * Requests the notification permission if it is missing, then subscribes to push events and
 * registers. Start does not wait for the user's answer, and the handlers only log that something
 * arrived.
 */
#include "services/PushMessaging.h"

#include "platform/core/Log.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/sdk/Messaging.h"
#include "platform/sdk/Permissions.h"

namespace game {

using namespace platform;

CD_COMPONENT(PushMessaging);

void PushMessaging::Start() {
    if (!Permissions::HasUserAuthorizedPermission(Permissions::kPostNotifications)) {
        Permissions::RequestUserPermission(Permissions::kPostNotifications);
    }
    Messaging& m = Messaging::Get();
    m.TokenReceived.Add(this, &PushMessaging::OnTokenReceived);
    m.MessageReceived.Add(this, &PushMessaging::OnMessageReceived);
    subscribed_ = true;
    // Called last, so a token or message delivered during the call already finds its handler.
    m.Register();
}

void PushMessaging::OnDestroy() {
    // Without Start there is nothing to remove, and with the engine gone Messaging is not reached
    // for.
    if (!subscribed_ || !Engine::Exists()) return;
    Messaging::Get().TokenReceived.Remove(this, &PushMessaging::OnTokenReceived);
    Messaging::Get().MessageReceived.Remove(this, &PushMessaging::OnMessageReceived);
}

void PushMessaging::OnTokenReceived(const std::string&) {
    // The registration token is a credential: no copy is kept and it is never logged.
    Log::Info("push registration received");
}

void PushMessaging::OnMessageReceived(const PushMessage& message) {
    Log::Info("Received a new message from: {}", message.from);
}

}  // namespace game
