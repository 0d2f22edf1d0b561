#pragma once
// The player's own bindings: the game inputs a controls screen lists (assets/settings/GameInputs.json),
// which keys and controller buttons press each of them under a set of bindings, and rebinding one to a
// new key or button. A key or button already used by another input is refused with a message, never
// bound twice. The player's bindings are kept in the preferences store and put back over the shipped
// ones at start; a reset goes back to the shipped ones.
#include <string>
#include <vector>

#include "platform/input/InputBindings.h"

namespace platform {

struct GameInputAction {
    std::string id;
    std::string label;
    // Either a game key ...
    KeyCode key = KeyCode::None;
    // ... or one direction of a named axis.
    std::string axis;
    int direction = 0;
    // Shown as they are and never rebound (the keys the menus themselves need, the mouse look).
    bool rebindable = true;
    std::string fixedKeyboard, fixedController;
};

class InputRebinding {
public:
    static constexpr const char* kPrefsKey = "InputBindings";

    struct Result {
        bool ok = false;
        std::string message;
    };

    // The listed inputs, read once from the settings file (an unreadable file is logged and lists none).
    static const std::vector<GameInputAction>& Actions();
    static std::vector<GameInputAction> LoadActions(const std::string& fullPath);

    // What presses an input, as the player would read it ("W / Up", "Left mouse button", "A").
    static std::vector<KeyCode> Keys(const InputBindings& b, const GameInputAction& a);
    static std::vector<std::string> Buttons(const InputBindings& b, const GameInputAction& a);
    static std::string KeyboardText(const InputBindings& b, const GameInputAction& a);
    static std::string ControllerText(const InputBindings& b, const GameInputAction& a);
    static std::string KeyLabel(KeyCode k);
    static std::string ButtonLabel(const std::string& button);

    // Makes the physical key (or controller button) the input's first key (button). Refused, with the
    // reason, when it already presses another listed input, when the key is one the menus or the
    // window keep (Escape, Return, F1, F11, F12) or when the input cannot be rebound.
    static Result RebindKey(InputBindings& b, const std::vector<GameInputAction>& actions,
                            const GameInputAction& a, KeyCode physical);
    static Result RebindButton(InputBindings& b, const std::vector<GameInputAction>& actions,
                               const GameInputAction& a, const std::string& button);

    // The shipped bindings (settings files), kept for a reset; then the saved ones put back over them.
    static void Start(InputBindings& shipped);
    // Saves the bindings in force and installs their axes.
    static void SaveActive();
    // Back to the shipped bindings, and nothing saved any more.
    static void ResetActive();

private:
    static const GameInputAction* Using(const InputBindings& b, const std::vector<GameInputAction>& actions,
                                        KeyCode gameKey);
};

}  // namespace platform
