#pragma once
// Frame, fixed-step and scaled time. Set by the engine loop; read by everyone.
#include <cstdint>

namespace platform {

struct TimeState {
    float deltaTime = 0;
    float unscaledDeltaTime = 0;
    float fixedDeltaTime = 0.02f;
    float timeScale = 1;
    double time = 0;
    double unscaledTime = 0;
    double levelLoadTime = 0;
    std::int64_t frameCount = 0;
    bool inFixedStep = false;
};

class Time {
public:
    static float deltaTime() { return s.deltaTime; }
    static float unscaledDeltaTime() { return s.unscaledDeltaTime; }
    static float fixedDeltaTime() { return s.fixedDeltaTime; }
    static float timeScale() { return s.timeScale; }
    static void SetTimeScale(float scale) { s.timeScale = scale < 0 ? 0 : scale; }
    // Scaled seconds since the run began; inside a fixed step, the time of that step.
    static double time() { return s.time; }
    static double unscaledTime() { return s.unscaledTime; }
    static double timeSinceLevelLoad() { return s.time - s.levelLoadTime; }
    static std::int64_t frameCount() { return s.frameCount; }
    static bool inFixedStep() { return s.inFixedStep; }

    using State = TimeState;
    // Engine-side access.
    static TimeState& Mutable() { return s; }
    static void Reset() { s = TimeState{}; }

private:
    static inline TimeState s;
};

}  // namespace platform
