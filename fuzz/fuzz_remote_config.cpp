// The remote-config server's answer and, inside it, the game's "all_Game_Data" value.
#include <cstdint>
#include <map>
#include <string>

#include "FuzzSupport.h"
#include "platform/sdk/RemoteConfigService.h"
#include "services/ConfigData.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::map<std::string, std::string> values;
    std::string failure;
    if (platform::RemoteConfigService::ParseAnswer(text, values, failure)) {
        for (const auto& [key, value] : values) {
            std::string error;
            game::ConfigData::Parse(value, error);
        }
    }
    // The value alone, as the game parses it.
    std::string error;
    game::ConfigData::Parse(text, error);
    return 0;
}
