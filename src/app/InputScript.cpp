#include "app/InputScript.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/core/Log.h"
#include "platform/input/Input.h"

namespace app {

using platform::Input;
using platform::KeyCode;
using platform::Log;

std::optional<InputScript> InputScript::Load(const std::string& path, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = path + ": cannot be read";
        return std::nullopt;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    auto s = Parse(ss.str(), error);
    if (!s) error = path + ": " + error;
    return s;
}

std::optional<InputScript> InputScript::Parse(const std::string& text, std::string& error) {
    nlohmann::json j;
    try {
        j = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        error = std::string("malformed JSON: ") + e.what();
        return std::nullopt;
    }
    if (!j.is_object() || !j.contains("steps") || !j["steps"].is_array()) {
        error = "expected {\"steps\": [...]}";
        return std::nullopt;
    }
    InputScript script;
    int index = 0;
    for (const auto& s : j["steps"]) {
        const std::string at = "step " + std::to_string(index++) + ": ";
        if (!s.is_object() || !s.contains("t") || !s["t"].is_number() || s["t"].get<double>() < 0) {
            error = at + "needs a time \"t\" in seconds";
            return std::nullopt;
        }
        InputStep step;
        step.t = s["t"].get<double>();
        if (s.contains("down")) {
            if (!s["down"].is_boolean()) return error = at + "\"down\" must be true or false", std::nullopt;
            step.down = s["down"].get<bool>();
        }
        if (s.contains("key")) {
            if (!s["key"].is_string() || Input::KeyFromName(s["key"].get<std::string>()) == KeyCode::None) {
                error = at + "unknown key " + s["key"].dump();
                return std::nullopt;
            }
            step.kind = InputStep::Key;
            step.name = s["key"].get<std::string>();
        } else if (s.contains("axis")) {
            if (!s["axis"].is_string() || !s.contains("value") || !s["value"].is_number()) {
                error = at + "an axis step needs \"axis\" and a numeric \"value\"";
                return std::nullopt;
            }
            step.kind = InputStep::Axis;
            step.name = s["axis"].get<std::string>();
            step.value = std::clamp(s["value"].get<float>(), -1.0f, 1.0f);
        } else if (s.contains("pointer")) {
            const auto& p = s["pointer"];
            if (!p.is_array() || p.size() != 2 || !p[0].is_number() || !p[1].is_number()) {
                error = at + "\"pointer\" must be [x, y]";
                return std::nullopt;
            }
            step.kind = InputStep::Pointer;
            step.position = {p[0].get<float>(), p[1].get<float>()};
            step.move = !s.contains("down");
        } else if (s.contains("press")) {
            if (!s["press"].is_string()) return error = at + "\"press\" must be an object path", std::nullopt;
            step.kind = InputStep::Press;
            step.name = s["press"].get<std::string>();
        } else if (s.contains("quit")) {
            step.kind = InputStep::Quit;
        } else {
            error = at + "needs one of key, axis, pointer, press, quit";
            return std::nullopt;
        }
        script.steps_.push_back(step);
    }
    std::stable_sort(script.steps_.begin(), script.steps_.end(),
                     [](const InputStep& a, const InputStep& b) { return a.t < b.t; });
    return script;
}

bool InputScript::Apply(double t) {
    while (next_ < steps_.size() && steps_[next_].t <= t + 1e-9) {
        const InputStep& s = steps_[next_++];
        switch (s.kind) {
            case InputStep::Key:
                Input::QueueKey(Input::KeyFromName(s.name), s.down);
                break;
            case InputStep::Axis:
                Input::QueueAxis(s.name, s.value);
                break;
            case InputStep::Pointer:
                Input::QueuePointer(
                    {s.move ? platform::PointerEvent::Move
                            : (s.down ? platform::PointerEvent::Down : platform::PointerEvent::Up),
                     s.position, 0});
                break;
            case InputStep::Press: {
                auto& press = Input::buttonPressHandler();
                if (!press) {
                    Log::Warning("input script: no user interface to press '{}' on", s.name);
                } else if (!press(s.name)) {
                    Log::Warning("input script: button '{}' could not be pressed", s.name);
                }
                break;
            }
            case InputStep::Quit:
                return false;
        }
    }
    return true;
}

}  // namespace app
