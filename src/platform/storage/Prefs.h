#pragma once
// The preferences store: small integers and strings under text keys (prefs.db in the player's data
// folder), kept apart from the save store. Writes go through at once, like the save store's. Every write
// is traced as kind "prefs" with its key and value.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/storage/KeyValueFile.h"

namespace platform {

class Prefs {
public:
    static constexpr const char* kFileName = "prefs.db";

    // The store in Paths::dataDir(), opened on first use and again when the data folder changes.
    static Prefs& Get();
    static void CloseShared();

    explicit Prefs(std::string path);

    bool HasKey(std::string_view key);
    // A key absent or holding another type gives the default (the latter with a logged warning).
    std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0);
    std::string GetString(std::string_view key, const std::string& defaultValue = "");
    bool SetInt(std::string_view key, std::int32_t value);
    bool SetString(std::string_view key, const std::string& value);

    KeyValueFile& file() { return file_; }

private:
    KeyValueFile file_;
};

}  // namespace platform
