#pragma once
// The two ways to run the game: headless (no window, fixed or default step) and windowed.
#include <optional>

#include "app/CommandLine.h"
#include "app/InputScript.h"

namespace platform {
class Engine;
}

namespace app {

// Loads the run's --input script into script (left empty without one). Returns false, after printing
// why, if the file cannot be read or is not a valid script.
bool LoadInputScript(const CommandLine& cl, std::optional<InputScript>& script);
// Sets up what every run shares: paths, random seed, trace, engine services, and the first scene.
// Returns false (after printing why) if the run cannot start.
bool Boot(const CommandLine& cl, platform::Engine& engine);
int RunHeadless(const CommandLine& cl);
int RunWindowed(const CommandLine& cl);
// True when a display is available for a window.
bool DisplayAvailable();

// When a run ends by itself: after --frames frames or --seconds of game time, whichever comes first.
struct RunLimits {
    RunLimits(const CommandLine& cl, double defaultSeconds)
        : seconds(cl.seconds.value_or(defaultSeconds)), frames(cl.frames.value_or(-1)) {}
    bool Reached(long frame, double elapsed) const {
        return (frames >= 0 && frame >= frames) || elapsed + 1e-9 >= seconds;
    }
    double seconds;
    long frames;  // -1: no frame limit
};

}  // namespace app
