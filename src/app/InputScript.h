#pragma once
// Scripted input for reproducible runs: {"steps": [{"t": 1.5, "key": "W", "down": true}, ...]}.
// A step has a time t (seconds since the run began) and one of:
//   "key": name, "down": bool         press or release a key
//   "axis": name, "value": number     hold an axis value (0 releases it)
//   "pointer": [x, y], "down": bool   press or release the pointer at a pixel (no "down": a move)
//   "press": "Object/Path"            press a UI button through the pointer routing
//   "quit": true                      end the run
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace app {

struct InputStep {
    double t = 0;
    enum Kind { Key, Axis, Pointer, Press, Quit } kind = Key;
    std::string name;
    bool down = true;
    bool move = false;
    float value = 0;
    platform::Vec2 position{0, 0};
};

class InputScript {
public:
    // Loads and checks a script file; returns nothing and fills error on bad input.
    static std::optional<InputScript> Load(const std::string& path, std::string& error);
    static std::optional<InputScript> Parse(const std::string& text, std::string& error);
    // Feeds the steps due by time t into the input queues. Returns false once a quit step has run.
    bool Apply(double t);
    bool finished() const { return next_ >= steps_.size(); }
    const std::vector<InputStep>& steps() const { return steps_; }

private:
    std::vector<InputStep> steps_;
    std::size_t next_ = 0;
};

}  // namespace app
