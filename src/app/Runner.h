#pragma once
// The two ways to run the game: headless (no window, fixed or default step) and windowed.
#include "app/CommandLine.h"

namespace platform {
class Engine;
}

namespace app {

// Sets up what every run shares: paths, random seed, trace, engine services, and the first scene.
// Returns false (after printing why) if the run cannot start.
bool Boot(const CommandLine& cl, platform::Engine& engine);
int RunHeadless(const CommandLine& cl);
int RunWindowed(const CommandLine& cl);
// True when a display is available for a window.
bool DisplayAvailable();

}  // namespace app
