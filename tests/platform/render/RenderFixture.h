#pragma once
// A hidden window on SDL's offscreen video driver (EGL on Mesa's llvmpipe), so GL tests need no display.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/Picture.h"
#include "platform/render/RenderService.h"
#include "platform/render/Window.h"

namespace rendertest {

inline std::unique_ptr<platform::Window> OpenTestWindow(int w = 320, int h = 180) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    platform::Window::Options o;
    o.width = w;
    o.height = h;
    o.hidden = true;
    o.vsync = false;
    return platform::Window::Open(o);
}

// A test with an engine whose renderer draws into a hidden 320 x 180 window.
class WindowedTest : public ::testing::Test {
protected:
    void SetUp() override {
        window = OpenTestWindow();
        ASSERT_TRUE(window) << "no GL window on the offscreen driver";
        service = &engine.Service<platform::RenderService>();
        ASSERT_TRUE(service->Init());
    }
    std::unique_ptr<platform::Window> window;
    platform::Engine engine;
    platform::RenderService* service = nullptr;
};

struct Rgb {
    int r, g, b;
};

inline Rgb PixelAt(const platform::Picture& p, int x, int y) {
    const std::size_t i =
        (static_cast<std::size_t>(y) * static_cast<std::size_t>(p.width) + static_cast<std::size_t>(x)) *
        static_cast<std::size_t>(p.channels);
    return {p.pixels[i], p.pixels[i + 1], p.pixels[i + 2]};
}

inline ::testing::AssertionResult Near(const Rgb& got, const Rgb& want, int tolerance = 4) {
    if (std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
        std::abs(got.b - want.b) <= tolerance) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "got (" << got.r << ", " << got.g << ", " << got.b << "), want ("
                                         << want.r << ", " << want.g << ", " << want.b << ")";
}

}  // namespace rendertest
