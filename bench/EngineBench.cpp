// Engine core costs: per-frame overhead of many components, many waiting sequences, loading a big scene.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/data/ComponentRegistry.h"

using namespace platform;

namespace {

// Three benchmarks that prepare their load untimed and then measure one engine call. The two frame
// benchmarks fill a fresh engine with either EmptyUpdate components or Waiter sequences and time
// Tick, while the load benchmark writes one scene file to the temporary directory and times
// reading it into a new engine each iteration. GameObject::Create is given no engine, so each
// frame benchmark constructs its Engine before the objects.
class EmptyUpdate : public Component {
public:
    void Update() override { benchmark::DoNotOptimize(this); }
};

class Waiter : public Component {
public:
    // Never finishes by itself. One wait spans about 60,000 ticks of 1/60 s, so resumptions are
    // rare beside the frames that merely find the sequence still waiting.
    Sequence Wait() {
        for (;;) co_await WaitForSeconds{1000.0};
    }
};

}  // namespace

static void BM_FrameWith10kUpdates(benchmark::State& state) {
    Log::SetConsole(false);
    Engine engine;
    for (int i = 0; i < 10000; ++i) GameObject::Create("o")->AddComponent<EmptyUpdate>();
    // Untimed, so first-frame work on the new components stays out of the result.
    engine.Tick(1.0f / 60);
    for (auto _ : state) engine.Tick(1.0f / 60);
    state.SetLabel("10,000 active components with an empty Update");
}
BENCHMARK(BM_FrameWith10kUpdates)->Unit(benchmark::kMillisecond);

static void BM_FrameWith1kWaitingSequences(benchmark::State& state) {
    Log::SetConsole(false);
    Engine engine;
    for (int i = 0; i < 1000; ++i) {
        auto* w = GameObject::Create("w")->AddComponent<Waiter>();
        w->StartSequence(w->Wait());
    }
    engine.Tick(1.0f / 60);
    for (auto _ : state) engine.Tick(1.0f / 60);
    state.SetLabel("1,000 sequences waiting on seconds");
}
BENCHMARK(BM_FrameWith1kWaitingSequences)->Unit(benchmark::kMillisecond);

static void BM_LoadScene5000Objects(benchmark::State& state) {
    Log::SetConsole(false);
    namespace fs = std::filesystem;
    const fs::path root = fs::temp_directory_path() / "citydrive_bench_assets";
    fs::create_directories(root / "scenes");
    nlohmann::json objects = nlohmann::json::array();
    for (int i = 0; i < 5000; ++i) {
        // Integer division and remainder make 100 columns by 50 rows, 10 units apart: object 250
        // stands at x = 500, z = 20, turned 250 degrees and 15 high.
        objects.push_back({{"name", "Building " + std::to_string(i)},
                           {"position", {i % 100 * 10.0, 0.0, i / 100 * 10.0}},
                           {"rotation", {0.0, (i * 37) % 360, 0.0}},
                           {"scale", {8.0, 5.0 + i % 20, 8.0}}});
    }
    // The temporary stream closes at the end of this statement, so the file is complete on disk
    // before the first load.
    std::ofstream(root / "scenes" / "Big.json")
        << nlohmann::json{{"name", "Big"}, {"buildIndex", 7}, {"objects", objects}}.dump();
    for (auto _ : state) {
        state.PauseTiming();
        Engine::Options o;
        o.assetRoot = root.string();
        auto engine = std::make_unique<Engine>(o);
        state.ResumeTiming();
        benchmark::DoNotOptimize(engine->LoadSceneFileNow("scenes/Big.json"));
        state.PauseTiming();
        // Destroyed while the clock is stopped, otherwise tearing down 5,000 objects would count
        // as loading.
        engine.reset();
        state.ResumeTiming();
    }
    state.SetLabel("scene file of 5,000 objects");
}
BENCHMARK(BM_LoadScene5000Objects)->Unit(benchmark::kMillisecond);
