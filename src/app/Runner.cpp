/*
 * Sets up what the two kinds of run share and plays the one without a window. RunHeadless reads
 * the input script before it builds an engine, so a bad script ends the run early. It then boots
 * and steps the engine in a plain loop until the game asks to quit, a limit is reached or the
 * script says stop. Failures before the loop give status 2.
 */
#include "app/Runner.h"

#include <cstdio>
#include <cstdlib>

#include "platform/audio/Audio.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/Trace.h"
#include "platform/input/Input.h"
#include "platform/net/WebRequest.h"
#include "platform/sdk/BackendSettings.h"

namespace app {

using namespace platform;

bool DisplayAvailable() {
    const char* d = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    // A variable that is set but empty counts as no display.
    return (d && *d) || (w && *w);
}

bool LoadInputScript(const CommandLine& cl, std::optional<InputScript>& script) {
    script.reset();
    if (cl.inputScript.empty()) return true;
    std::string error;
    script = InputScript::Load(cl.inputScript, error);
    if (!script) {
        std::fprintf(stderr, "citydrive: %s\n", error.c_str());
        return false;
    }
    return true;
}

bool Boot(const CommandLine& cl, Engine& engine) {
    if (!cl.dataDir.empty()) Paths::SetDataDir(cl.dataDir);
    Paths::EnsureDataDir();
    Random::Seed(cl.seed);
    if (cl.backend) {
        // Starting from the current settings changes the base URL alone.
        BackendSettings settings = BackendSettings::Current();
        settings.baseUrl = *cl.backend;
        BackendSettings::Override(settings);
    }
    if (!Trace::Open(cl.tracePath)) {
        std::fprintf(stderr, "citydrive: cannot write the trace file %s\n", cl.tracePath.c_str());
        return false;
    }
    engine.Service<InputService>();
    // Looking the scene up first turns an unknown index into a printed reason before any loading
    // starts.
    if (engine.ScenePathForBuildIndex(cl.startScene).empty()) {
        std::fprintf(stderr, "citydrive: %s under %s/scenes\n",
                     engine.MissingSceneReason(cl.startScene).c_str(), engine.assetRoot().c_str());
        return false;
    }
    engine.LoadSceneAsync(cl.startScene, LoadSceneMode::Single);
    return true;
}

int RunHeadless(const CommandLine& cl) {
    std::optional<InputScript> script;
    if (!LoadInputScript(cl, script)) return 2;
    Engine::Options options;
    options.assetRoot = cl.assetRoot;
    Audio::Init(AudioBackendKind::Null);  // no sound device without a window
    Engine engine(options);
    if (!Boot(cl, engine)) return 2;

    const double dt = cl.dt.value_or(1.0 / 60.0);
    // A fixed step promises a reproducible run; network answers then arrive on fixed frames.
    if (cl.dt) WebRequest::SetLockstep(true);
    // Without --seconds or --frames a headless run is a ten-second demo.
    const RunLimits limits(cl, cl.frames ? 1e18 : 10.0);
    // Game time is the sum of the steps, not the clock's time. With the defaults, 1/60 s and 10 s,
    // the loop runs 600 frames; the small tolerance in Reached absorbs the rounding of the sum.
    double elapsed = 0;
    long frame = 0;
    Log::Info("headless run: step {:.4f} s, seed {}", dt, cl.seed);
    while (!engine.quitRequested()) {
        if (limits.Reached(frame, elapsed)) break;
        if (script && !script->Apply(elapsed)) break;
        engine.Tick(static_cast<float>(dt));
        elapsed += dt;
        ++frame;
    }
    Log::Info("headless run ended after {} frames, {:.2f} s of game time", frame, Time::time());
    engine.Quit();
    Trace::Close();
    return 0;
}

}  // namespace app
