/*
 * Gives typed access to a KeyValueFile and shares one instance across the process. Getters compare
 * the stored type with the wanted one and fall back to the default, while setters trace a value
 * once the store has accepted it. The shared instance follows the data folder.
 */
#include "platform/storage/Prefs.h"

#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/core/Trace.h"

namespace platform {

namespace {
std::unique_ptr<Prefs>& Shared() {
    static std::unique_ptr<Prefs> prefs;
    return prefs;
}

void WarnType(std::string_view key, StoredType stored, StoredType wanted) {
    Log::Warning("preferences: '{}' holds a {} but was read as a {}; using the default", key,
                 StoredTypeName(stored), StoredTypeName(wanted));
}
}  // namespace

Prefs& Prefs::Get() {
    auto& prefs = Shared();
    const std::string path = Paths::dataDir() + "/" + kFileName;
    // The file keeps its requested path even when it runs in memory, so a failed open is not
    // repeated on each call. A changed folder destroys the old store, and references to it from
    // earlier calls become invalid.
    if (!prefs || prefs->file_.path() != path) {
        prefs.reset();
        // The folder has to exist first, or opening would end in the in-memory fallback.
        Paths::EnsureDataDir();
        prefs = std::make_unique<Prefs>(path);
    }
    return *prefs;
}

void Prefs::CloseShared() {
    Shared().reset();
}

Prefs::Prefs(std::string path) : file_(std::move(path)) {}

bool Prefs::HasKey(std::string_view key) {
    return file_.Exists(key);
}

std::int32_t Prefs::GetInt(std::string_view key, std::int32_t defaultValue) {
    const auto row = file_.Read(key);
    if (!row) return defaultValue;
    if (row->type != StoredType::Int) {
        WarnType(key, row->type, StoredType::Int);
        return defaultValue;
    }
    // Values written by SetInt fit 32 bits, so the cast loses nothing for them.
    return static_cast<std::int32_t>(row->integer);
}

std::string Prefs::GetString(std::string_view key, const std::string& defaultValue) {
    const auto row = file_.Read(key);
    if (!row) return defaultValue;
    if (row->type != StoredType::String) {
        WarnType(key, row->type, StoredType::String);
        return defaultValue;
    }
    return row->text;
}

bool Prefs::SetInt(std::string_view key, std::int32_t value) {
    if (!file_.WriteInteger(key, StoredType::Int, value)) return false;
    Trace::Write("prefs", {{"key", key}, {"value", value}});
    return true;
}

bool Prefs::SetString(std::string_view key, const std::string& value) {
    if (!file_.WriteText(key, StoredType::String, value)) return false;
    Trace::Write("prefs", {{"key", key}, {"value", value}});
    return true;
}

}  // namespace platform
