#pragma once
// A fresh engine per test, stepped by a frame time that is exact in binary so that step counts land on
// exact tween times.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenManager.h"

namespace tween_test {

inline constexpr float kDt = 0.125f;

class TweenFixture : public ::testing::Test {
protected:
    TweenFixture() {
        platform::Log::SetConsole(false);
        platform::Log::ClearCaptured();
    }

    // Frames of kDt until the scaled clock reads `seconds`.
    void RunUntil(double seconds) {
        while (platform::Time::time() + 1e-9 < seconds) engine.Tick(kDt);
    }
    void Frames(int n, float dt = kDt) {
        for (int i = 0; i < n; ++i) engine.Tick(dt);
    }
    platform::Transform* MakeObject(const char* name, platform::Vec3 position = {0, 0, 0}) {
        platform::GameObject* go = platform::GameObject::Create(name);
        go->transform()->SetPosition(position);
        return go->transform();
    }
    static bool Warned(std::string_view text) {
        return platform::Log::Contains(text, platform::LogLevel::Warning);
    }

    platform::Engine engine;
};

// Events written by callbacks, with the scaled time they happened at.
struct Fired {
    std::string what;
    double time;
    bool operator==(const Fired&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const Fired& e) {
    return os << e.what << "@" << e.time;
}

}  // namespace tween_test
