/*
 * Turns the remote JSON text into a ConfigData and back. Parse checks size, syntax and shape in
 * that order and fills a local object, so a refusal at any step returns nothing and never a
 * half-filled result. ToJson writes the same two names that Parse looks up.
 */
#include "services/ConfigData.h"

#include <limits>
#include <nlohmann/json.hpp>

#include "platform/data/JsonRead.h"

namespace game {

void ConfigData::Fields(platform::FieldList<ConfigData>& f) {
    f("inGameAdTime", &ConfigData::inGameAdTime);
    f("startUpPop", &ConfigData::startUpPop);
}

std::optional<ConfigData> ConfigData::Parse(const std::string& text, std::string& error) {
    // Tested before parsing, so an oversized text costs no parse.
    if (text.size() > kMaxTextBytes) {
        error = "value of " + std::to_string(text.size()) + " bytes is too large";
        return std::nullopt;
    }
    std::optional<nlohmann::json> parsed = platform::ParseJson(text, error);
    if (!parsed) return std::nullopt;
    const nlohmann::json& j = *parsed;
    if (!j.is_object()) {
        error = "expected a JSON object";
        return std::nullopt;
    }
    ConfigData data;
    if (auto it = j.find("inGameAdTime"); it != j.end()) {
        if (!it->is_number_integer()) {
            error = "\"inGameAdTime\" must be an integer";
            return std::nullopt;
        }
        // The library stores parsed non-negative integers as unsigned and negative ones as signed,
        // so each kind is compared in its own type before narrowing. 3000000000 exceeds 2147483647
        // and is refused; -5 passes. A number such as 30.0 is a float and has already failed the
        // test above.
        const bool fits = it->is_number_unsigned()
                              ? it->get<std::uint64_t>() <= std::numeric_limits<std::int32_t>::max()
                              : it->get<std::int64_t>() >= std::numeric_limits<std::int32_t>::min() &&
                                    it->get<std::int64_t>() <= std::numeric_limits<std::int32_t>::max();
        if (!fits) {
            error = "\"inGameAdTime\" is outside the 32-bit range";
            return std::nullopt;
        }
        data.inGameAdTime = static_cast<std::int32_t>(it->get<std::int64_t>());
    }
    if (auto it = j.find("startUpPop"); it != j.end()) {
        // 64 paths pass and 65 are refused; an empty array is valid.
        if (!it->is_array() || it->size() > kMaxPictures) {
            error = "\"startUpPop\" must be an array of at most " + std::to_string(kMaxPictures) + " paths";
            return std::nullopt;
        }
        for (const auto& p : *it) {
            if (!p.is_string() || p.get<std::string>().size() > kMaxPathLength) {
                error = "\"startUpPop\" holds something that is not a storage path";
                return std::nullopt;
            }
            data.startUpPop.push_back(p.get<std::string>());
        }
    }
    return data;
}

std::string ConfigData::ToJson() const {
    return nlohmann::json{{"inGameAdTime", inGameAdTime}, {"startUpPop", startUpPop}}.dump();
}

}  // namespace game
