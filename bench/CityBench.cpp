// The main game's city: how long MainGame takes to load (read, build, wake, first frame with its
// physics shapes), and the frame rate from street level in the renderer benchmark's conditions
// (1280 x 720 on llvmpipe with LP_NUM_THREADS=2, SDL's offscreen video driver, no vertical sync).
#include <benchmark/benchmark.h>

#include <epoxy/gl.h>
#include "FrameBenchSupport.h"

#include <cstdlib>
#include <memory>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/core/Transform.h"
#include "platform/data/SceneLoader.h"
#include "platform/render/RenderService.h"
#include "platform/render/Window.h"

using namespace platform;

static void BM_MainGameLoad(benchmark::State& state) {
    Log::SetConsole(false);
    std::size_t objects = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ClearAssetCache();
        auto engine = std::make_unique<Engine>();
        state.ResumeTiming();
        Scene* scene = engine->LoadSceneFileNow("scenes/MainGame.json", LoadSceneMode::Single);
        engine->Tick(1.0f / 60);
        benchmark::DoNotOptimize(scene);
        state.PauseTiming();
        if (!scene) {
            state.SkipWithError("MainGame did not load");
            break;
        }
        objects = engine->objectCount();
        engine.reset();
        state.ResumeTiming();
    }
    state.counters["objects"] = static_cast<double>(objects);
    Log::SetConsole(true);
}
BENCHMARK(BM_MainGameLoad)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

static void BM_MainGameStreetLevelFrame(benchmark::State& state) {
    // The player stands at the start on the pavement; in 60 frames the camera settles behind it.
    bench::RunFrameBench(state, 60, [&](Engine& engine) {
        if (engine.LoadSceneFileNow("scenes/MainGame.json", LoadSceneMode::Single)) return true;
        state.SkipWithError("MainGame did not load");
        return false;
    });
}
BENCHMARK(BM_MainGameStreetLevelFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);
