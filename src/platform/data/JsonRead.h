#pragma once
// The one way JSON from outside the program (asset files, input scripts, settings, network answers) is
// read: every failure of the JSON library (bad syntax, a number beyond double range, nesting deeper than
// the data could need) comes back as a message, never as an exception or a blown stack.
#include <cstddef>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The game's deepest file nests 16 levels; anything far beyond that is damage or an attack, and refusing
// it keeps every recursive walk over a parsed value (dump, copy, compare) shallow.
constexpr int kMaxJsonDepth = 64;

// Parses text; on failure returns nothing and sets error to what went wrong ("malformed JSON: ...",
// "number out of range: ...", "nested deeper than 64 levels").
std::optional<nlohmann::json> ParseJson(std::string_view text, std::string& error,
                                        int maxDepth = kMaxJsonDepth);

// Reads a whole file and parses it; errors start with the path.
std::optional<nlohmann::json> ReadJsonFileText(const std::string& path, std::string& error,
                                               int maxDepth = kMaxJsonDepth);

// A value's JSON text for a message, cut to about maxChars characters.
std::string JsonExcerpt(const nlohmann::json& j, std::size_t maxChars = 120);

// The keys of an object that are not in `known` (quoted, comma-separated), for "unknown key" warnings.
std::string UnknownKeys(const nlohmann::json& object, const std::vector<std::string_view>& known);

}  // namespace platform
