/*
 * Each Save writes one row under its key, tagged with a StoredType, and traces the value only
 * after the write has succeeded. Integers and bools go into the row's integer, while strings, maps
 * and grids go into its text, the last two as JSON. Each Load with a default goes through ReadAs,
 * which checks the tag before the payload is decoded, so an absent key, another type or damaged
 * JSON all end in the caller's default. Get and CloseShared manage one shared instance, tied to
 * the path it was opened with.
 */
#include "platform/storage/SaveStore.h"

#include <limits>
#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/core/Trace.h"
#include "platform/data/JsonRead.h"

namespace platform {

namespace {

// Built on first call, so it does not depend on the order in which static objects of other files
// are set up.
std::unique_ptr<SaveStore>& Shared() {
    static std::unique_ptr<SaveStore> store;
    return store;
}

// The range is checked in long long before callers narrow the value: 2147483648 is refused instead
// of wrapping to a negative number, and 1.0 is refused because it parses as a float.
bool IsInt32(const nlohmann::json& j) {
    if (!j.is_number_integer()) return false;
    const auto v = j.get<long long>();
    return v >= std::numeric_limits<std::int32_t>::min() && v <= std::numeric_limits<std::int32_t>::max();
}

// Maps are stored as [[key, value], ...] and grids as [[row 0...], [row 1...], ...], both as JSON text.
nlohmann::json MapToJson(const SaveStore::IntMap& m) {
    nlohmann::json a = nlohmann::json::array();
    // The braces make a two-element array because the key is a number: {1: 5, 2: 7} becomes
    // [[1,5],[2,7]], in key order. An empty map gives [].
    for (const auto& [k, v] : m) a.push_back({k, v});
    return a;
}

// Fills a local map first, so out is unchanged when any entry is bad; one bad entry rejects the
// whole map.
bool MapFromJson(const std::string& text, SaveStore::IntMap& out) {
    std::string error;
    const std::optional<nlohmann::json> parsed = ParseJson(text, error);
    if (!parsed || !parsed->is_array()) return false;
    const nlohmann::json& j = *parsed;
    SaveStore::IntMap m;
    for (const auto& e : j) {
        // The size test must come before e[0] and e[1], since indexing a const array past its end
        // is undefined.
        if (!e.is_array() || e.size() != 2 || !IsInt32(e[0]) || !IsInt32(e[1])) return false;
        // If the text repeats a key, the later pair wins.
        m[e[0].get<std::int32_t>()] = e[1].get<std::int32_t>();
    }
    out = std::move(m);
    return true;
}

// All or nothing, like MapFromJson. Rows may differ in length, and empty rows are kept: [[1,2],[]]
// gives two rows.
bool GridFromJson(const std::string& text, SaveStore::IntGrid& out) {
    std::string error;
    const std::optional<nlohmann::json> parsed = ParseJson(text, error);
    if (!parsed || !parsed->is_array()) return false;
    const nlohmann::json& j = *parsed;
    SaveStore::IntGrid g;
    for (const auto& row : j) {
        if (!row.is_array()) return false;
        auto& r = g.emplace_back();
        for (const auto& cell : row) {
            if (!IsInt32(cell)) return false;
            r.push_back(cell.get<std::int32_t>());
        }
    }
    out = std::move(g);
    return true;
}

// Taking the value as JSON lets one function serve plain values, which convert implicitly, and the
// maps and grids, which are moved in.
void TraceSave(std::string_view key, nlohmann::json value) {
    Trace::Write("save", {{"key", key}, {"value", std::move(value)}});
}

}  // namespace

SaveStore& SaveStore::Get() {
    auto& store = Shared();
    const std::string path = Paths::dataDir() + "/" + kFileName;
    if (!store || store->file_.path() != path) {
        // The old store is destroyed before the new one is built, so the two files are not held
        // open together. References from an earlier Get() dangle from here on.
        store.reset();
        Paths::EnsureDataDir();
        store = std::make_unique<SaveStore>(path);
    }
    return *store;
}

void SaveStore::CloseShared() {
    Shared().reset();
}

SaveStore::SaveStore(std::string path, KeyValueFile::Sync sync) : file_(std::move(path), sync) {}

bool SaveStore::KeyExists(std::string_view key) {
    return file_.Exists(key);
}

void SaveStore::WarnAbsent(std::string_view key) {
    Log::Warning("save store: '{}' was read but never saved; using an empty value", key);
}

// Gives no row both for an absent key and for a wrong type, but only the wrong type is logged.
// Nothing is converted: a Bool row read as an Int gives the default, although both use the integer
// field.
std::optional<KeyValueFile::Row> SaveStore::ReadAs(std::string_view key, StoredType wanted) {
    auto row = file_.Read(key);
    if (row && row->type != wanted) {
        Log::Warning("save store: '{}' holds a {} but was read as a {}; using the default", key,
                     StoredTypeName(row->type), StoredTypeName(wanted));
        return std::nullopt;
    }
    return row;
}

bool SaveStore::Save(std::string_view key, std::int32_t value) {
    if (!file_.WriteInteger(key, StoredType::Int, value)) return false;
    TraceSave(key, value);
    return true;
}

bool SaveStore::Save(std::string_view key, bool value) {
    if (!file_.WriteInteger(key, StoredType::Bool, value ? 1 : 0)) return false;
    TraceSave(key, value);
    return true;
}

bool SaveStore::Save(std::string_view key, const std::string& value) {
    if (!file_.WriteText(key, StoredType::String, value)) return false;
    TraceSave(key, value);
    return true;
}

bool SaveStore::Save(std::string_view key, const IntMap& value) {
    nlohmann::json j = MapToJson(value);
    // The text must be made before j is moved into the trace below.
    const std::string text = j.dump();
    if (!file_.WriteText(key, StoredType::IntMap, text)) return false;
    TraceSave(key, std::move(j));
    return true;
}

bool SaveStore::Save(std::string_view key, const IntGrid& value) {
    nlohmann::json j = value;
    const std::string text = j.dump();
    if (!file_.WriteText(key, StoredType::IntGrid, text)) return false;
    TraceSave(key, std::move(j));
    return true;
}

std::int32_t SaveStore::Load(std::string_view key, std::int32_t defaultValue) {
    const auto row = ReadAs(key, StoredType::Int);
    return row ? static_cast<std::int32_t>(row->integer) : defaultValue;
}

bool SaveStore::Load(std::string_view key, bool defaultValue) {
    const auto row = ReadAs(key, StoredType::Bool);
    // Save writes 1 or 0, but any nonzero integer reads as true.
    return row ? row->integer != 0 : defaultValue;
}

std::string SaveStore::Load(std::string_view key, const std::string& defaultValue) {
    const auto row = ReadAs(key, StoredType::String);
    return row ? row->text : defaultValue;
}

SaveStore::IntMap SaveStore::Load(std::string_view key, const IntMap& defaultValue) {
    const auto row = ReadAs(key, StoredType::IntMap);
    if (!row) return defaultValue;
    IntMap m;
    // Damaged text gives the whole default, never the entries that parsed before the bad one.
    if (MapFromJson(row->text, m)) return m;
    Log::Warning("save store: '{}' holds a damaged integer map; using the default", key);
    return defaultValue;
}

SaveStore::IntGrid SaveStore::Load(std::string_view key, const IntGrid& defaultValue) {
    const auto row = ReadAs(key, StoredType::IntGrid);
    if (!row) return defaultValue;
    IntGrid g;
    if (GridFromJson(row->text, g)) return g;
    Log::Warning("save store: '{}' holds a damaged integer grid; using the default", key);
    return defaultValue;
}

}  // namespace platform
