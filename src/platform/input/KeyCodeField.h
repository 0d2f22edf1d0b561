/*
 * Reads and writes a KeyCode in data files as its key name, refusing anything else with a
 * DataError.
 */
#pragma once
// Keys in data files, by the names Input uses ("Space", "F12", "LeftShift").
#include "platform/data/Fields.h"
#include "platform/input/Input.h"

namespace platform {

template <>
struct FieldTraits<KeyCode> {
    static void Read(const nlohmann::json& j, KeyCode& v, ReadContext&) {
        if (!j.is_string()) throw DataError("expected a key name, got " + j.dump());
        const std::string name = j.get<std::string>();
        // "None" is checked by name first, because KeyFromName also answers None for a name it
        // does not know.
        const KeyCode k = name == "None" ? KeyCode::None : Input::KeyFromName(name);
        if (k == KeyCode::None && name != "None") throw DataError("unknown key '" + name + "'");
        v = k;
    }
    static nlohmann::json Write(const KeyCode& v) { return std::string(Input::KeyName(v)); }
    static void Copy(const KeyCode& s, KeyCode& d, CloneContext&) { d = s; }
};

}  // namespace platform
