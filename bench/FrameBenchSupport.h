#pragma once
// What the frame-rate benchmarks share: the hidden 1280 x 720 window on the offscreen driver with two
// software raster threads, and the measured loop with its counters.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#if __has_include(<valgrind/callgrind.h>)
// Under callgrind only the measured frames are counted (tools/bench/count_frame_instructions.sh).
#include <valgrind/callgrind.h>
#define CITYDRIVE_CALLGRIND 1
#endif

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/render/RenderService.h"
#include "platform/render/Window.h"

namespace bench {

// Nullptr (and the benchmark skipped) when no GL window can be had.
inline std::unique_ptr<platform::Window> OpenFrameBenchWindow(benchmark::State& state) {
    setenv("LP_NUM_THREADS", "2", 0);
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    platform::Log::SetConsole(false);
    platform::Window::Options o;
    o.width = 1280;
    o.height = 720;
    o.hidden = true;
    o.vsync = false;
    auto window = platform::Window::Open(o);
    if (!window) state.SkipWithError("no GL window");
    return window;
}

// CPU seconds used so far by the software rasteriser's threads (named "llvmpipe-N"); 0 elsewhere.
inline double RasterThreadSeconds() {
    double total = 0;
    DIR* dir = opendir("/proc/self/task");
    if (!dir) return 0;
    while (dirent* e = readdir(dir)) {
        if (e->d_name[0] == '.') continue;
        const std::string task = std::string("/proc/self/task/") + e->d_name;
        std::ifstream comm(task + "/comm");
        std::string name;
        std::getline(comm, name);
        if (name.rfind("llvmpipe", 0) != 0) continue;
        std::ifstream statFile(task + "/stat");
        std::string stat((std::istreambuf_iterator<char>(statFile)), std::istreambuf_iterator<char>());
        // Fields after the parenthesised name: state is the 3rd field, utime and stime the 14th and 15th.
        std::istringstream rest(stat.substr(stat.rfind(')') + 2));
        std::string field;
        double ticks = 0;
        for (int i = 3; i <= 15 && rest >> field; ++i) {
            if (i == 14 || i == 15) ticks += std::stod(field);
        }
        total += ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
    }
    closedir(dir);
    return total;
}

// Ticks, presents and waits for the frame each iteration; reports frames per second, the rasteriser's
// busy time and the last frame's draw counts.
inline void MeasureFrames(benchmark::State& state, platform::Engine& engine, platform::RenderService& render,
                          platform::Window& window) {
    // As in the game's window: a frame is shown (and, the offscreen driver's swap being free, waited
    // for) at the start of the next render step, so it is rasterised while the next one is updated.
    render.SetPresent([&window] {
        window.Swap();
        glFinish();
    });
    engine.Tick(1.0f / 60);
    // The warm-up frame is finished first, so what is measured is the measured frames' work alone.
    render.PresentPending();
    const double rasterBefore = RasterThreadSeconds();
#ifdef CITYDRIVE_CALLGRIND
    CALLGRIND_START_INSTRUMENTATION;
#endif
    for (auto _ : state) engine.Tick(1.0f / 60);
    render.PresentPending();
#ifdef CITYDRIVE_CALLGRIND
    CALLGRIND_STOP_INSTRUMENTATION;
    if (RUNNING_ON_VALGRIND) {
        std::fprintf(stderr, "callgrind measured frames: %lld\n", static_cast<long long>(state.iterations()));
    }
#endif
    // The rasteriser threads' busy time per frame (both threads added): what the frame costs them,
    // less disturbed than the wall clock by other work on the machine.
    state.counters["raster_ms"] =
        (RasterThreadSeconds() - rasterBefore) * 1000.0 /
        static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["draw_calls"] = render.lastFrameStats().drawCalls;
    state.counters["instances"] = render.lastFrameStats().instances;
    state.counters["culled"] = render.lastFrameStats().culled;
    state.counters["occluded"] = render.lastFrameStats().occluded;
    state.counters["triangles"] = static_cast<double>(render.lastFrameStats().triangles);
}

// The whole frame benchmark: the window, an engine of 1280 x 720 with the renderer, the world that build
// makes (it returns false, having called SkipWithError, when it can't), warmUpFrames frames and then the
// measured ones.
template <class Build>
void RunFrameBench(benchmark::State& state, int warmUpFrames, Build build) {
    auto window = OpenFrameBenchWindow(state);
    if (!window) return;
    {
        platform::Engine engine;
        platform::Screen::SetSize(1280, 720);
        platform::RenderService& render = engine.Service<platform::RenderService>();
        if (!render.Init()) {
            state.SkipWithError("renderer did not start");
        } else if (build(engine)) {
            for (int i = 0; i < warmUpFrames; ++i) engine.Tick(1.0f / 60);
            MeasureFrames(state, engine, render, *window);
        }
        render.Shutdown();
    }
    platform::Log::SetConsole(true);
}

}  // namespace bench
