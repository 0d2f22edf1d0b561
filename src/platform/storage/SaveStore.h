#pragma once
// The game's save store: typed values under text keys in save.db in the player's data folder. Every save
// is written through at once (see KeyValueFile for what survives a crash or a power cut).
//
//   SaveStore& s = SaveStore::Get();
//   s.Save("Cash", 120);
//   int cash = s.Load("Cash", 0);      // the default when the key is absent or holds another type
//
// A value read as another type than it was stored with gives the default and a logged warning.
// Every save is traced as kind "save" with its key and value.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/storage/KeyValueFile.h"

namespace platform {

class SaveStore {
public:
    using IntMap = std::map<std::int32_t, std::int32_t>;
    using IntGrid = std::vector<std::vector<std::int32_t>>;
    static constexpr const char* kFileName = "save.db";

    // The store in Paths::dataDir(), opened on first use and again when the data folder changes.
    static SaveStore& Get();
    // Closes the shared store; the next Get() opens the file again (a restart, in tests).
    static void CloseShared();

    explicit SaveStore(std::string path, KeyValueFile::Sync sync = KeyValueFile::Sync::Normal);

    bool KeyExists(std::string_view key);

    // True once the value is committed; a failed write is logged and returns false.
    bool Save(std::string_view key, std::int32_t value);
    bool Save(std::string_view key, bool value);
    bool Save(std::string_view key, const std::string& value);
    bool Save(std::string_view key, const char* value) { return Save(key, std::string(value)); }
    bool Save(std::string_view key, const IntMap& value);
    bool Save(std::string_view key, const IntGrid& value);

    std::int32_t Load(std::string_view key, std::int32_t defaultValue);
    bool Load(std::string_view key, bool defaultValue);
    std::string Load(std::string_view key, const std::string& defaultValue);
    std::string Load(std::string_view key, const char* defaultValue) {
        return Load(key, std::string(defaultValue));
    }
    IntMap Load(std::string_view key, const IntMap& defaultValue);
    IntGrid Load(std::string_view key, const IntGrid& defaultValue);

    // Load without a default, for keys already known to exist; an absent key gives T{} and a warning.
    template <class T>
    T Load(std::string_view key) {
        if (!KeyExists(key)) {
            WarnAbsent(key);
            return T{};
        }
        return Load(key, T{});
    }

    KeyValueFile& file() { return file_; }

private:
    void WarnAbsent(std::string_view key);
    std::optional<KeyValueFile::Row> ReadAs(std::string_view key, StoredType wanted);

    KeyValueFile file_;
};

}  // namespace platform
