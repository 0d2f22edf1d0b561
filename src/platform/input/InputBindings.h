#pragma once
// The player's bindings: which keys drive each axis, which physical key stands for which game key, and
// what the game controller's buttons and sticks do. Read from assets/settings/input.json, then from the
// player's own input.json in the data folder, which overrides entry by entry.
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/input/Input.h"

namespace platform {

class InputBindings {
public:
    struct StickAxis {
        std::string axis;     // game axis it drives
        bool invert = false;  // SDL's stick y grows downwards
    };

    // Physical key -> the game key it presses (identity when absent).
    std::map<KeyCode, KeyCode> keys;
    // Controller button name (SDL's names: "a", "b", "start", "dpup", ...) -> game key.
    std::map<std::string, KeyCode> controllerButtons;
    // Controller axis name ("leftx", "lefty", "triggerright", ...) -> game axis.
    std::map<std::string, StickAxis> controllerAxes;
    float mouseSensitivity = 0.1f;  // "Mouse X"/"Mouse Y" units per pixel
    float stickDeadZone = 0.15f;

    // The built-in defaults (the same as the shipped settings file).
    static InputBindings Defaults();
    // Applies one settings document over these bindings; bad entries are logged and skipped.
    void Apply(const nlohmann::json& doc, const std::string& source);
    // Defaults, then each existing file in order. Also installs the axis bindings into Input.
    static InputBindings Load(const std::vector<std::string>& files);
    void InstallAxes() const;
    // The same entries Apply reads, for every binding held (a physical key unbound reads "None").
    nlohmann::json ToJson() const;

    // The bindings in force in this run: what the window's input reads (defaults until it starts).
    static InputBindings& Active();

    KeyCode GameKey(KeyCode physical) const {
        auto it = keys.find(physical);
        return it == keys.end() ? physical : it->second;
    }

    // Axis key lists as they were applied (installed into Input::axisBindings()).
    std::map<std::string, Input::AxisBinding> axes;
};

}  // namespace platform
