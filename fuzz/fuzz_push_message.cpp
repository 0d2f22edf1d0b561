// The messaging poll answer: push messages with their sender and data.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/sdk/Messaging.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<platform::PushMessage> messages;
    std::string error;
    const bool ok = platform::Messaging::ParsePollAnswer(
        std::string(reinterpret_cast<const char*>(data), size), messages, error);
    if (messages.size() > platform::Messaging::kMaxMessagesPerPoll || (!ok && error.empty()))
        __builtin_trap();
    return 0;
}
