/*
 * Checks the members of a parsed JSON settings object as they are read, leaving the caller's value
 * alone when a member is absent or of the wrong type. Lookups go through Find, which records the
 * names asked for; the destructor compares that record with the document and warns about what is
 * left over.
 */
#include "platform/data/SettingsReader.h"

namespace platform {

SettingsReader::SettingsReader(const nlohmann::json& doc, std::string source)
    : doc_(doc), source_(std::move(source)) {
    if (!doc_.is_object()) Log::Warning("{}: expected a JSON object; using the defaults", source_);
}

// Reads doc_ once more, and that is a reference, so the document must outlive the reader. Given
// members "a" and "b" with just "a" asked for, the warning names 'b'.
SettingsReader::~SettingsReader() {
    if (!doc_.is_object()) return;
    std::string unknown;
    for (const auto& [k, v] : doc_.items()) {
        if (asked_.count(k)) continue;
        if (!unknown.empty()) unknown += ", ";
        unknown += "'" + k + "'";
    }
    if (!unknown.empty()) Log::Warning("{}: unknown settings {} ignored", source_, unknown);
}

const nlohmann::json* SettingsReader::Find(const char* key) {
    // Recorded before the type is known, so a member with a bad value is not also reported as
    // unknown.
    asked_.insert(key);
    if (!doc_.is_object()) return nullptr;
    auto it = doc_.find(key);
    return it == doc_.end() ? nullptr : &*it;
}

void SettingsReader::Bad(const char* key, const nlohmann::json& v, const std::string& wanted) {
    Log::Warning("{}: \"{}\" must be {}, not {}; using the default", source_, key, wanted, JsonExcerpt(v));
}

void SettingsReader::Read(const char* key, std::string& out) {
    if (const nlohmann::json* v = Find(key)) {
        if (v->is_string()) {
            out = v->get<std::string>();
        } else {
            Bad(key, *v, "a string");
        }
    }
}

void SettingsReader::Read(const char* key, bool& out) {
    if (const nlohmann::json* v = Find(key)) {
        if (v->is_boolean()) {
            out = v->get<bool>();
        } else {
            Bad(key, *v, "true or false");
        }
    }
}

}  // namespace platform
