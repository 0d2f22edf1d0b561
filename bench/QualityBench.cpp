// The main game's street view (as BM_MainGameStreetLevelFrame) at the lowest and the highest quality
// level, alternating in one run so that both meet the same host load: the lowest must reach at least 1.5
// times the frame rate of the highest. A level is all it sets, as the settings screen does: the renderer's
// draw distance, fog and detail, and the traffic and crowds that size themselves by it.
#include <benchmark/benchmark.h>

#include "FrameBenchSupport.h"
#include "frame/menus/Settings.h"
#include "platform/core/Engine.h"
#include "platform/data/SceneLoader.h"
#include "platform/render/QualitySettings.h"

using namespace platform;

static void BM_StreetViewAtQualityLevel(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    QualitySettings::SetQualityLevel(level);
    game::Settings::GraphicsIndex = level;
    bench::RunFrameBench(state, 60, [&](Engine& engine) {
        if (engine.LoadSceneFileNow("scenes/MainGame.json", LoadSceneMode::Single)) return true;
        state.SkipWithError("MainGame did not load");
        return false;
    });
    QualitySettings::ResetToFile();
    game::Settings::GraphicsIndex = -1;
}
BENCHMARK(BM_StreetViewAtQualityLevel)
    ->ArgName("level")
    ->Arg(0)
    ->Arg(3)
    ->Arg(0)
    ->Arg(3)
    ->Arg(0)
    ->Arg(3)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(2.0);
