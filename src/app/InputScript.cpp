#include "app/InputScript.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string_view>

#include "platform/core/Log.h"
#include "platform/data/JsonRead.h"
#include "platform/input/Input.h"

namespace app {

using platform::Input;
using platform::KeyCode;
using platform::Log;

std::optional<InputScript> InputScript::Load(const std::string& path, std::string& error) {
    auto s = [&]() -> std::optional<InputScript> {
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            error = "cannot be read";
            return std::nullopt;
        }
        std::stringstream ss;
        ss << in.rdbuf();
        return Parse(ss.str(), error);
    }();
    if (!s) error = path + ": " + error;
    return s;
}

namespace {

// A script lasts at most this long; a later step could never run.
constexpr double kMaxStepTime = 1e7;

bool FloatIn(const nlohmann::json& j, float lo, float hi, float& out) {
    if (!j.is_number()) return false;
    const double d = j.get<double>();
    if (!(d >= lo && d <= hi)) return false;
    out = static_cast<float>(d);
    return true;
}

}  // namespace

std::optional<InputScript> InputScript::Parse(const std::string& text, std::string& error) {
    std::optional<nlohmann::json> parsed = platform::ParseJson(text, error);
    if (!parsed) return std::nullopt;
    const nlohmann::json& j = *parsed;
    if (!j.is_object() || !j.contains("steps") || !j["steps"].is_array()) {
        error = "expected {\"steps\": [...]}";
        return std::nullopt;
    }
    if (const std::string unknown = platform::UnknownKeys(j, {"steps"}); !unknown.empty())
        Log::Warning("input script: unknown keys {} ignored", unknown);
    InputScript script;
    int index = 0;
    for (const auto& s : j["steps"]) {
        const std::string at = "step " + std::to_string(index++) + ": ";
        if (!s.is_object() || !s.contains("t") || !s["t"].is_number() || !(s["t"].get<double>() >= 0) ||
            !(s["t"].get<double>() <= kMaxStepTime)) {
            error = at + "needs a time \"t\" in seconds (0 to 10000000)";
            return std::nullopt;
        }
        InputStep step;
        step.t = s["t"].get<double>();
        if (s.contains("down")) {
            if (!s["down"].is_boolean()) return error = at + "\"down\" must be true or false", std::nullopt;
            step.down = s["down"].get<bool>();
        }
        std::vector<std::string_view> known;
        if (s.contains("key")) {
            if (!s["key"].is_string() || Input::KeyFromName(s["key"].get<std::string>()) == KeyCode::None) {
                error = at + "unknown key " + platform::JsonExcerpt(s["key"]);
                return std::nullopt;
            }
            step.kind = InputStep::Key;
            step.name = s["key"].get<std::string>();
            known = {"t", "key", "down"};
        } else if (s.contains("axis")) {
            if (!s["axis"].is_string() || !s.contains("value") || !s["value"].is_number()) {
                error = at + "an axis step needs \"axis\" and a numeric \"value\"";
                return std::nullopt;
            }
            if (!FloatIn(s["value"], -1.0f, 1.0f, step.value)) {
                error = at + "\"value\" must be between -1 and 1";
                return std::nullopt;
            }
            step.kind = InputStep::Axis;
            step.name = s["axis"].get<std::string>();
            known = {"t", "axis", "value"};
        } else if (s.contains("pointer")) {
            const auto& p = s["pointer"];
            constexpr float kMaxPixel = 1e6f;
            if (!p.is_array() || p.size() != 2 || !FloatIn(p[0], -kMaxPixel, kMaxPixel, step.position.x) ||
                !FloatIn(p[1], -kMaxPixel, kMaxPixel, step.position.y)) {
                error = at + "\"pointer\" must be [x, y] in pixels";
                return std::nullopt;
            }
            step.kind = InputStep::Pointer;
            step.move = !s.contains("down");
            known = {"t", "pointer", "down"};
        } else if (s.contains("press")) {
            if (!s["press"].is_string()) return error = at + "\"press\" must be an object path", std::nullopt;
            step.kind = InputStep::Press;
            step.name = s["press"].get<std::string>();
            known = {"t", "press"};
        } else if (s.contains("quit")) {
            step.kind = InputStep::Quit;
            known = {"t", "quit"};
        } else {
            error = at + "needs one of key, axis, pointer, press, quit";
            return std::nullopt;
        }
        if (const std::string unknown = platform::UnknownKeys(s, known); !unknown.empty())
            Log::Warning("input script: {}unknown keys {} ignored", at, unknown);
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
