/*
 * Holds the table that maps physical keys, controller buttons and sticks to game keys and axes,
 * and converts it from and to JSON. Load starts from the defaults, lays each file over them
 * through Apply in the order given, and installs the resulting axes into Input. A bad entry is
 * logged and skipped, leaving what was set before it. ToJson writes the same sections Apply reads,
 * so its output can be loaded again.
 */
#include "platform/input/InputBindings.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/core/Log.h"
#include "platform/data/JsonRead.h"

namespace platform {

namespace {
// None stands for a failure that has already been logged, and callers skip the entry. The literal
// "None" would also be logged as unknown, so sections that allow unbinding check for it before
// calling.
KeyCode Key(const nlohmann::json& j, const std::string& where) {
    if (!j.is_string()) {
        Log::Warning("input bindings: {}: expected a key name, got {}", where, JsonExcerpt(j));
        return KeyCode::None;
    }
    const KeyCode k = Input::KeyFromName(j.get<std::string>());
    if (k == KeyCode::None) Log::Warning("input bindings: {}: unknown key '{}'", where, j.get<std::string>());
    return k;
}

// Bad names are dropped one by one, so ["A", "Foo"] yields just A. Something other than a list
// yields an empty one.
std::vector<KeyCode> KeyList(const nlohmann::json& j, const std::string& where) {
    std::vector<KeyCode> out;
    if (!j.is_array()) {
        Log::Warning("input bindings: {}: expected a list of key names", where);
        return out;
    }
    for (const auto& e : j) {
        if (KeyCode k = Key(e, where); k != KeyCode::None) out.push_back(k);
    }
    return out;
}
}  // namespace

// The two axes repeat the starting contents of Input::axisBindings(), so they need to be changed
// together.
InputBindings InputBindings::Defaults() {
    InputBindings b;
    b.axes["Horizontal"] = {{KeyCode::A, KeyCode::LeftArrow}, {KeyCode::D, KeyCode::RightArrow}};
    b.axes["Vertical"] = {{KeyCode::S, KeyCode::DownArrow}, {KeyCode::W, KeyCode::UpArrow}};
    b.controllerButtons = {
        {"a", KeyCode::Space},
        {"b", KeyCode::F},
        {"x", KeyCode::E},
        {"y", KeyCode::Return},
        {"start", KeyCode::Escape},
        {"back", KeyCode::Tab},
        {"leftshoulder", KeyCode::Mouse1},
        {"rightshoulder", KeyCode::Mouse0},
        {"dpup", KeyCode::UpArrow},
        {"dpdown", KeyCode::DownArrow},
        {"dpleft", KeyCode::LeftArrow},
        {"dpright", KeyCode::RightArrow},
        {"leftstick", KeyCode::LeftShift},
    };
    // The flag is the invert setting: true for both vertical stick axes, false for the horizontal
    // ones.
    b.controllerAxes = {
        {"leftx", {"Horizontal", false}},
        {"lefty", {"Vertical", true}},
        {"rightx", {"Mouse X", false}},
        {"righty", {"Mouse Y", true}},
    };
    return b;
}

// Merges doc into the current values entry by entry, so names the document leaves out keep their
// binding. Called once per file, it lets a later file win: "b" starts as F, and "E" in one file
// followed by "None" in the next leaves it unbound.
void InputBindings::Apply(const nlohmann::json& doc, const std::string& source) {
    if (!doc.is_object()) {
        Log::Error("input bindings: {}: expected a JSON object; keeping the defaults", source);
        return;
    }
    for (const auto& [name, value] : doc.items()) {
        const std::string where = source + ": " + name;
        if (name == "axes" && value.is_object()) {
            for (const auto& [axis, keysOf] : value.items()) {
                // Both lists are required because the entry replaces the axis whole; giving one
                // side would otherwise lose the keys of the other.
                if (!keysOf.is_object() || !keysOf.contains("negative") || !keysOf.contains("positive")) {
                    Log::Warning(
                        "input bindings: {}.{}: expected {{\"negative\": [...], \"positive\": [...]}}", where,
                        axis);
                    continue;
                }
                axes[axis] = {KeyList(keysOf["negative"], where + "." + axis),
                              KeyList(keysOf["positive"], where + "." + axis)};
            }
        } else if (name == "keys" && value.is_object()) {
            for (const auto& [physical, game] : value.items()) {
                const KeyCode from = Input::KeyFromName(physical);
                // "None" unbinds the physical key: it then presses nothing.
                const bool unbind = game.is_string() && game.get<std::string>() == "None";
                // Tested before Key is called, since Key returns None for a bad name as well, and
                // a typing mistake must not unbind anything.
                const KeyCode to = unbind ? KeyCode::None : Key(game, where + "." + physical);
                if (from == KeyCode::None) {
                    Log::Warning("input bindings: {}: unknown key '{}'", where, physical);
                } else if (to != KeyCode::None || unbind) {
                    // An unbound key is stored with the value None instead of being erased, which
                    // keeps it distinct from a key that has no entry and lets ToJson write it out.
                    keys[from] = to;
                }
            }
        } else if (name == "controllerButtons" && value.is_object()) {
            for (const auto& [button, game] : value.items()) {
                // "None" unbinds the button (over a default that would press something).
                if (game.is_string() && game.get<std::string>() == "None") {
                    // Overwrites the default instead of removing it, so the unbinding also
                    // survives a round trip through ToJson.
                    controllerButtons[button] = KeyCode::None;
                } else if (KeyCode k = Key(game, where + "." + button); k != KeyCode::None) {
                    controllerButtons[button] = k;
                }
            }
        } else if (name == "controllerAxes" && value.is_object()) {
            for (const auto& [stick, axis] : value.items()) {
                if (!axis.is_object() || !axis.contains("axis") || !axis["axis"].is_string()) {
                    Log::Warning("input bindings: {}.{}: expected {{\"axis\": name, \"invert\": bool}}",
                                 where, stick);
                    continue;
                }
                // The pair is replaced whole and a missing "invert" means false: giving "lefty"
                // just {"axis": "Vertical"} turns off its default inversion.
                controllerAxes[stick] = {axis["axis"].get<std::string>(), axis.value("invert", false)};
            }
        } else if (name == "mouseSensitivity" && value.is_number() && value.get<double>() > 0 &&
                   value.get<double>() <= 100) {
            // Accepted above 0 and up to 100. A value such as 0 or 150 fails the condition, falls
            // through to the last branch and leaves the old sensitivity in place.
            mouseSensitivity = value.get<float>();
        } else if (name == "stickDeadZone" && value.is_number() && value.get<double>() >= 0 &&
                   value.get<double>() < 1) {
            // Zero is allowed, but 1 is not, as it would cover a stick's whole travel.
            stickDeadZone = value.get<float>();
        } else {
            // Known sections land here too when their value has the wrong type or range, for
            // example "keys" given as a list.
            Log::Warning("input bindings: {}: unknown or malformed entry, ignored", where);
        }
    }
}

// Later files override earlier ones. The result is returned and not stored in Active(), which the
// caller has to assign if it should change.
InputBindings InputBindings::Load(const std::vector<std::string>& files) {
    InputBindings b = Defaults();
    for (const std::string& file : files) {
        std::error_code ec;
        // A missing file is normal and skipped without a message. With the error code passed in, a
        // failed check counts as missing instead of throwing.
        if (!std::filesystem::exists(file, ec)) continue;
        std::ifstream in(file, std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::string error;
        const std::optional<nlohmann::json> doc = ParseJson(text, error);
        if (!doc) {
            Log::Error("input bindings: {} is not valid JSON ({}); its bindings are ignored", file, error);
            continue;
        }
        b.Apply(*doc, file);
    }
    // Done once after the last file, so Input receives the merged axes and not the steps between.
    b.InstallAxes();
    return b;
}

nlohmann::json InputBindings::ToJson() const {
    auto names = [](const std::vector<KeyCode>& list) {
        // Starts as an array because a default json value is null: an empty key list must be
        // written as [] for KeyList to accept it.
        nlohmann::json out = nlohmann::json::array();
        for (KeyCode k : list) out.push_back(std::string(Input::KeyName(k)));
        return out;
    };
    nlohmann::json doc;
    // Each section is made an object first, so an empty map is written as {} and not left out;
    // Apply accepts a section only as an object.
    doc["axes"] = nlohmann::json::object();
    for (const auto& [axis, binding] : axes)
        doc["axes"][axis] = {{"negative", names(binding.negative)}, {"positive", names(binding.positive)}};
    doc["keys"] = nlohmann::json::object();
    for (const auto& [physical, game] : keys)
        doc["keys"][std::string(Input::KeyName(physical))] =
            game == KeyCode::None ? "None" : Input::KeyName(game);
    doc["controllerButtons"] = nlohmann::json::object();
    for (const auto& [button, game] : controllerButtons)
        doc["controllerButtons"][button] = game == KeyCode::None ? "None" : Input::KeyName(game);
    doc["controllerAxes"] = nlohmann::json::object();
    for (const auto& [stick, axis] : controllerAxes)
        doc["controllerAxes"][stick] = {{"axis", axis.axis}, {"invert", axis.invert}};
    doc["mouseSensitivity"] = mouseSensitivity;
    doc["stickDeadZone"] = stickDeadZone;
    return doc;
}

// Created with the defaults on first use and returned by reference, so an assignment through it is
// seen by later callers.
InputBindings& InputBindings::Active() {
    static InputBindings active = Defaults();
    return active;
}

// Replaces or adds the axes named here and leaves other installed ones alone, so an axis dropped
// from this table stays in Input with its old keys.
void InputBindings::InstallAxes() const {
    auto& installed = Input::axisBindings();
    for (const auto& [axis, binding] : axes) installed[axis] = binding;
}

}  // namespace platform
