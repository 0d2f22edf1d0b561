#pragma once
// What the frame-rate benchmarks share: the hidden 1280 x 720 window on the offscreen driver with two
// software raster threads, and the measured loop with its counters.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <cstdlib>
#include <memory>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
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

// Ticks, presents and waits for the frame each iteration; reports frames per second and the last frame's
// draw counts.
inline void MeasureFrames(benchmark::State& state, platform::Engine& engine, platform::RenderService& render,
                          platform::Window& window) {
    for (auto _ : state) {
        engine.Tick(1.0f / 60);
        window.Swap();
        glFinish();
    }
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["draw_calls"] = render.lastFrameStats().drawCalls;
    state.counters["instances"] = render.lastFrameStats().instances;
    state.counters["culled"] = render.lastFrameStats().culled;
    state.counters["triangles"] = static_cast<double>(render.lastFrameStats().triangles);
}

}  // namespace bench
