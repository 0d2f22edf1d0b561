/*
 * Works out which physical keys and controller buttons press each listed game input, and changes
 * that on request. A lookup takes two steps: an input gives its game keys, then the bindings are
 * searched for whatever maps to those keys. The rebind calls edit only the bindings passed to
 * them; SaveActive afterwards installs the axes into Input and writes the preferences. Start has
 * to run before ResetActive if a reset is to return to the settings files' bindings, since without
 * it the built-in defaults are used.
 */
#include "platform/input/InputRebinding.h"

#include <algorithm>
#include <cctype>
#include <optional>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/data/DataAsset.h"
#include "platform/storage/Prefs.h"

namespace platform {

namespace {

// Empty until Start fills it, which ResetActive checks before reading it.
std::optional<InputBindings>& Shipped() {
    static std::optional<InputBindings> shipped;
    return shipped;
}

bool IsMouse(KeyCode k) {
    return k == KeyCode::Mouse0 || k == KeyCode::Mouse1 || k == KeyCode::Mouse2;
}

// The pointer leads into b.axes, so RebindKey can edit the list through it; it must not be kept
// once that entry is gone. Null means the bindings hold no such axis. A direction of 0 selects the
// negative list, as -1 does.
std::vector<KeyCode>* AxisList(InputBindings& b, const GameInputAction& a) {
    auto it = b.axes.find(a.axis);
    if (it == b.axes.end()) return nullptr;
    return a.direction > 0 ? &it->second.positive : &it->second.negative;
}

// The cast only shares the lookup: the other overload writes nothing, and the result becomes a
// pointer to const again.
const std::vector<KeyCode>* AxisList(const InputBindings& b, const GameInputAction& a) {
    return AxisList(const_cast<InputBindings&>(b), a);
}

// The game keys an input listens to: its own key, or the keys of its axis direction.
std::vector<KeyCode> GameKeysOf(const InputBindings& b, const GameInputAction& a) {
    // A named axis wins: when one is set, the input's own key is not looked at.
    if (a.axis.empty()) return a.key == KeyCode::None ? std::vector<KeyCode>{} : std::vector<KeyCode>{a.key};
    const std::vector<KeyCode>* list = AxisList(b, a);
    return list ? *list : std::vector<KeyCode>{};
}

// "W" and "Up" give "W / Up"; an empty list gives "-", so the player still sees that nothing is
// bound.
std::string Join(const std::vector<std::string>& parts) {
    std::string out;
    for (const std::string& p : parts) out += (out.empty() ? "" : " / ") + p;
    return out.empty() ? "-" : out;
}

}  // namespace

// All or nothing: the first bad entry throws, and the catch drops the entries already read as
// well. Only "id" is required, and a missing label falls back to it.
std::vector<GameInputAction> InputRebinding::LoadActions(const std::string& fullPath) {
    std::vector<GameInputAction> out;
    try {
        const nlohmann::json j = ReadJsonFile(fullPath);
        if (!j.contains("inputs") || !j["inputs"].is_array()) throw DataError("expected an \"inputs\" list");
        for (const auto& e : j["inputs"]) {
            GameInputAction a;
            a.id = e.at("id").get<std::string>();
            a.label = e.value("label", a.id);
            if (e.contains("key")) {
                a.key = Input::KeyFromName(e["key"].get<std::string>());
                // An entry without a game key has to leave "key" out, because a name that resolves
                // to None is refused.
                if (a.key == KeyCode::None) throw DataError(a.id + ": unknown key " + e["key"].dump());
            }
            a.axis = e.value("axis", "");
            a.direction = e.value("direction", 0);
            a.rebindable = e.value("rebindable", true);
            a.fixedKeyboard = e.value("fixedKeyboard", "");
            a.fixedController = e.value("fixedController", "");
            out.push_back(std::move(a));
        }
    } catch (const std::exception& e) {
        Log::Error("game inputs: {}: {}; the controls screen lists none", fullPath, e.what());
        return {};
    }
    return out;
}

const std::vector<GameInputAction>& InputRebinding::Actions() {
    static const std::vector<GameInputAction> actions =
        LoadActions(AssetFullPath("settings/GameInputs.json"));
    return actions;
}

std::vector<KeyCode> InputRebinding::Keys(const InputBindings& b, const GameInputAction& a) {
    std::vector<KeyCode> out;
    // The result follows the order of the game keys first and of KeyCode second. With no
    // overrides, an axis direction holding W and UpArrow gives exactly those two. The duplicate
    // check matters when a direction lists the same game key twice.
    for (KeyCode g : GameKeysOf(b, a)) {
        for (int i = 1; i < static_cast<int>(KeyCode::Count); ++i) {
            const auto physical = static_cast<KeyCode>(i);
            // Mouse buttons press themselves whatever the key bindings say.
            const KeyCode pressed = IsMouse(physical) ? physical : b.GameKey(physical);
            if (pressed == g && std::find(out.begin(), out.end(), physical) == out.end())
                out.push_back(physical);
        }
    }
    return out;
}

std::vector<std::string> InputRebinding::Buttons(const InputBindings& b, const GameInputAction& a) {
    std::vector<std::string> out;
    for (KeyCode g : GameKeysOf(b, a)) {
        for (const auto& [button, key] : b.controllerButtons) {
            // An unbound button stays in the map as None, so it has to be passed over here.
            if (key == g && key != KeyCode::None) out.push_back(button);
        }
    }
    return out;
}

std::string InputRebinding::KeyLabel(KeyCode k) {
    switch (k) {
        case KeyCode::Mouse0:
            return "Left mouse button";
        case KeyCode::Mouse1:
            return "Right mouse button";
        case KeyCode::Mouse2:
            return "Middle mouse button";
        case KeyCode::UpArrow:
            return "Up";
        case KeyCode::DownArrow:
            return "Down";
        case KeyCode::LeftArrow:
            return "Left";
        case KeyCode::RightArrow:
            return "Right";
        default:
            break;
    }
    std::string name(Input::KeyName(k));
    // "Alpha1" is six characters long and becomes "1".
    if (name.size() == 6 && name.starts_with("Alpha")) return name.substr(5);
    // "LeftShift" reads "Left Shift".
    for (std::size_t i = 1; i < name.size(); ++i) {
        // In "LeftShift" the space goes in at index 4, and the extra step of i moves past it. A
        // capital after a digit or another capital gets no space. The casts are needed because
        // these functions are undefined for negative char values.
        if (std::isupper(static_cast<unsigned char>(name[i])) &&
            std::islower(static_cast<unsigned char>(name[i - 1])))
            name.insert(i++, " ");
    }
    return name;
}

std::string InputRebinding::ButtonLabel(const std::string& button) {
    static const std::pair<const char*, const char*> names[] = {
        {"a", "A"},
        {"b", "B"},
        {"x", "X"},
        {"y", "Y"},
        {"back", "Back"},
        {"start", "Start"},
        {"guide", "Guide"},
        {"leftstick", "Left stick press"},
        {"rightstick", "Right stick press"},
        {"leftshoulder", "Left shoulder"},
        {"rightshoulder", "Right shoulder"},
        {"dpup", "D-pad up"},
        {"dpdown", "D-pad down"},
        {"dpleft", "D-pad left"},
        {"dpright", "D-pad right"},
    };
    for (auto [name, label] : names) {
        if (button == name) return label;
    }
    // A button not in the table is shown under the name it came with.
    return button;
}

std::string InputRebinding::KeyboardText(const InputBindings& b, const GameInputAction& a) {
    if (!a.fixedKeyboard.empty()) return a.fixedKeyboard;
    std::vector<std::string> parts;
    for (KeyCode k : Keys(b, a)) parts.push_back(KeyLabel(k));
    return Join(parts);
}

std::string InputRebinding::ControllerText(const InputBindings& b, const GameInputAction& a) {
    if (!a.fixedController.empty()) return a.fixedController;
    std::vector<std::string> parts;
    if (!a.axis.empty()) {
        for (const auto& [stick, axis] : b.controllerAxes) {
            // Direction is not compared, since one stick axis drives both directions of a game
            // axis.
            if (axis.axis == a.axis)
                parts.push_back(stick == "leftx" || stick == "lefty" ? "Left stick" : stick);
        }
    }
    for (const std::string& button : Buttons(b, a)) parts.push_back(ButtonLabel(button));
    return Join(parts);
}

const GameInputAction* InputRebinding::Using(const InputBindings& b,
                                             const std::vector<GameInputAction>& actions, KeyCode gameKey) {
    // Unbound keys and buttons resolve to None, so they count as free. Otherwise the first match
    // in list order is returned, as a pointer into actions that lives no longer than that vector.
    if (gameKey == KeyCode::None) return nullptr;
    for (const GameInputAction& a : actions) {
        const std::vector<KeyCode> keys = GameKeysOf(b, a);
        if (std::find(keys.begin(), keys.end(), gameKey) != keys.end()) return &a;
    }
    return nullptr;
}

InputRebinding::Result InputRebinding::RebindKey(InputBindings& b,
                                                 const std::vector<GameInputAction>& actions,
                                                 const GameInputAction& a, KeyCode physical) {
    // Every refusal below returns before the first change to b, so a failed call leaves the
    // bindings as they were.
    if (!a.rebindable) return {false, a.label + " cannot be changed"};
    switch (physical) {
        case KeyCode::None:
        case KeyCode::Escape:
        case KeyCode::Return:
        case KeyCode::Mouse0:
        case KeyCode::Mouse1:
        case KeyCode::Mouse2:
        case KeyCode::F1:
        case KeyCode::F11:
        case KeyCode::F12:
            return {false, KeyLabel(physical) + " is kept for the menus and the window"};
        default:
            break;
    }
    // The test is on what the key presses now, after the bindings. Inputs are compared by id, so
    // choosing a key the input already has is allowed.
    if (const GameInputAction* owner = Using(b, actions, b.GameKey(physical)); owner && owner->id != a.id) {
        return {false, KeyLabel(physical) + " is already used for " + owner->label};
    }
    auto bindIdentity = [&b](KeyCode k) { b.keys.erase(k); };
    if (a.axis.empty()) {
        for (int i = 1; i < static_cast<int>(KeyCode::Count); ++i) {
            const auto q = static_cast<KeyCode>(i);
            // Unbinding needs an explicit None, because a key with no entry presses itself. Moving
            // an input from E to F stores None for E and then E for F. Mouse buttons are skipped
            // since the key bindings do not govern them.
            if (q != physical && !IsMouse(q) && b.GameKey(q) == a.key) b.keys[q] = KeyCode::None;
        }
        if (physical == a.key) {
            // Back on its own key, the input needs no entry at all.
            bindIdentity(physical);
        } else {
            b.keys[physical] = a.key;
        }
    } else {
        std::vector<KeyCode>* list = AxisList(b, a);
        if (!list) return {false, a.label + " has no axis '" + a.axis + "' to bind"};
        // The key presses itself, and becomes the first of the direction's keys.
        bindIdentity(physical);
        std::erase(*list, physical);
        if (list->empty()) {
            list->push_back(physical);
        } else {
            (*list)[0] = physical;
        }
    }
    return {true, a.label + ": " + KeyboardText(b, a)};
}

InputRebinding::Result InputRebinding::RebindButton(InputBindings& b,
                                                    const std::vector<GameInputAction>& actions,
                                                    const GameInputAction& a, const std::string& button) {
    if (!a.rebindable) return {false, a.label + " cannot be changed"};
    if (button.empty()) return {false, "no button"};
    if (auto it = b.controllerButtons.find(button); it != b.controllerButtons.end()) {
        if (const GameInputAction* owner = Using(b, actions, it->second); owner && owner->id != a.id) {
            return {false, ButtonLabel(button) + " is already used for " + owner->label};
        }
    }
    const std::vector<KeyCode> keys = GameKeysOf(b, a);
    if (keys.empty()) return {false, a.label + " has nothing to bind"};
    // A button presses one game key, so for an axis direction it takes the first in the list.
    const KeyCode target = keys.front();
    for (auto& [other, key] : b.controllerButtons) {
        // Set to None rather than erased, so the unbinding is still an entry that ToJson can write
        // out.
        if (other != button && key == target) key = KeyCode::None;
    }
    b.controllerButtons[button] = target;
    return {true, a.label + ": " + ControllerText(b, a)};
}

void InputRebinding::Start(InputBindings& shipped) {
    // Copied before the saved bindings go on top; taken later, the copy would hold the player's
    // changes and a reset would restore those.
    Shipped() = shipped;
    const std::string saved = Prefs::Get().GetString(kPrefsKey, "");
    if (saved.empty()) return;
    // With exceptions turned off, broken text comes back as a discarded value, which the next test
    // catches.
    const nlohmann::json doc = nlohmann::json::parse(saved, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        Log::Error("the saved input bindings are not readable; the shipped ones apply");
        return;
    }
    shipped.Apply(doc, "saved bindings");
    shipped.InstallAxes();
}

void InputRebinding::SaveActive() {
    InputBindings& active = InputBindings::Active();
    // Rebinding an axis changes only the lists held in the bindings, so Input has to be given them
    // again.
    active.InstallAxes();
    Prefs::Get().SetString(kPrefsKey, active.ToJson().dump());
}

void InputRebinding::ResetActive() {
    // Assigned in place, so whoever holds a reference to the active bindings sees the reset too.
    InputBindings::Active() = Shipped() ? *Shipped() : InputBindings::Defaults();
    InputBindings::Active().InstallAxes();
    Prefs::Get().SetString(kPrefsKey, "");
}

}  // namespace platform
