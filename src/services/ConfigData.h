#pragma once
// The parsed remote value "all_Game_Data".
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/data/Fields.h"

namespace game {

struct ConfigData {
    static constexpr std::size_t kMaxTextBytes = 16 * 1024;
    static constexpr std::size_t kMaxPictures = 64;
    static constexpr std::size_t kMaxPathLength = 512;

    std::int32_t inGameAdTime = 0;
    std::vector<std::string> startUpPop;

    static void Fields(platform::FieldList<ConfigData>& f);
    // Members are matched by name; an absent member keeps its default. Anything else that is not this
    // shape (not JSON, not an object, a wrong type, a number outside 32 bits, an oversized value) gives
    // nothing and says why in error.
    static std::optional<ConfigData> Parse(const std::string& text, std::string& error);
    std::string ToJson() const;
};

}  // namespace game
