#pragma once
// A hidden window on SDL's offscreen video driver (EGL on Mesa's llvmpipe), so GL tests need no display.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Picture.h"
#include "platform/render/RenderService.h"
#include "platform/render/RenderSettings.h"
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

// The lit stage of the render tests: a red box in front of the main camera on a grey ground, a light
// shining down and away from the camera, ambient 0.2, no fog, a blue background. Returns the camera.
inline platform::Camera* LitStage(platform::Engine& engine) {
    using namespace platform;
    GameObject* cam = engine.CreateGameObject("Main Camera");
    cam->tag = "MainCamera";
    cam->transform()->SetPosition({0, 1, -5});
    auto* camera = cam->AddComponent<Camera>();
    camera->backgroundColor = {0, 0, 1, 1};

    GameObject* sun = engine.CreateGameObject("Sun");
    sun->transform()->SetForward(glm::normalize(Vec3(0, -1, 1)));
    sun->AddComponent<Light>()->color = {1, 1, 1, 1};

    auto* settings = engine.CreateGameObject("Settings")->AddComponent<RenderSettings>();
    settings->ambientLight = {0.2f, 0.2f, 0.2f, 1};
    settings->fog = false;

    GameObject* ground = engine.CreateGameObject("Ground");
    ground->transform()->SetLocalScale({10, 1, 10});
    auto* g = ground->AddComponent<MeshRenderer>();
    g->primitive = PrimitiveType::Plane;
    g->material.color = {0.5f, 0.5f, 0.5f, 1};

    GameObject* box = engine.CreateGameObject("Red Box");
    box->transform()->SetPosition({0, 1, 0});
    box->AddComponent<MeshRenderer>()->material.color = {1, 0, 0, 1};
    return camera;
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
