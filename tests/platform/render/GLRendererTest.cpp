#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSettings.h"

using namespace platform;
using rendertest::Near;
using rendertest::PixelAt;
using rendertest::Rgb;

namespace {

// The lit stage with a small green box to the right of the red one.
struct FixtureScene {
    Camera* camera;
    explicit FixtureScene(Engine& engine) : camera(rendertest::LitStage(engine)) {
        GameObject* marker = engine.CreateGameObject("Green Box");
        marker->transform()->SetPosition({2.5f, 1, 0});
        marker->transform()->SetLocalScale({0.5f, 0.5f, 0.5f});
        marker->AddComponent<MeshRenderer>()->material.color = {0, 1, 0, 1};
    }
};

}  // namespace

class GLRendererTest : public rendertest::WindowedTest {};

TEST_F(GLRendererTest, FixtureSceneColoursAndOrientation) {
    FixtureScene scene(engine);
    engine.Tick(0.016f);
    const Picture pic = service->Capture(scene.camera, 320, 180, false);
    ASSERT_EQ(pic.width, 320);
    ASSERT_EQ(pic.height, 180);
    ASSERT_EQ(pic.channels, 3);

    // Front face of the box: normal -z, lit at 45 degrees: 1 * (0.2 + cos 45).
    EXPECT_TRUE(Near(PixelAt(pic, 160, 90), {231, 0, 0}));
    // Ground below the box: 0.5 * (0.2 + cos 45).
    EXPECT_TRUE(Near(PixelAt(pic, 160, 170), {116, 116, 116}));
    // Sky above the horizon is the camera's background.
    EXPECT_TRUE(Near(PixelAt(pic, 20, 5), {0, 0, 255}));
    // The green marker at +x shows on the right side of the picture, not mirrored.
    const Vec3 s = scene.camera->WorldToScreenPoint({2.5f, 1, -0.25f}, 320, 180);
    ASSERT_GT(s.x, 200);
    EXPECT_TRUE(Near(PixelAt(pic, static_cast<int>(s.x), 180 - static_cast<int>(s.y)), {0, 231, 0}));
    EXPECT_TRUE(Near(PixelAt(pic, 320 - static_cast<int>(s.x), 180 - static_cast<int>(s.y)), {0, 0, 255}));
}

TEST_F(GLRendererTest, AlphaCaptureKeepsTheBackgroundAlpha) {
    FixtureScene scene(engine);
    scene.camera->backgroundColor = {0, 0, 0, 0};
    const Picture pic = service->Capture(scene.camera, 64, 36, true);
    ASSERT_EQ(pic.channels, 4);
    EXPECT_EQ(pic.pixels[3], 0);  // sky corner: transparent
    const std::size_t centre = (18 * 64 + 32) * 4;
    EXPECT_EQ(pic.pixels[centre + 3], 255);  // the box: opaque
}

TEST_F(GLRendererTest, ThousandsOfBoxesDrawInOneCall) {
    FixtureScene scene(engine);
    for (int i = 0; i < 3000; ++i) {
        GameObject* b = engine.CreateGameObject("Building");
        b->transform()->SetPosition(
            {static_cast<float>(i % 60) * 3 - 90, 0.5f, static_cast<float>(i / 60) * 3 + 10});
        b->AddComponent<MeshRenderer>()->material.color = {0.7f, 0.7f, 0.7f, 1};
    }
    engine.Tick(0.016f);
    service->renderer().ResetStats();
    service->renderer().RenderScene(scene.camera, 320, 180);
    // Boxes (all colours) share one call; the plane another. What the camera can't see is left out.
    const auto& stats = service->renderer().stats();
    EXPECT_EQ(stats.drawCalls, 2);
    EXPECT_EQ(stats.instances + stats.culled, 3000 + 3);
    EXPECT_GT(stats.culled, 500);
    EXPECT_GT(stats.instances, 300);
}

TEST_F(GLRendererTest, CullingKeepsWhatTouchesTheViewAndDropsWhatIsBehind) {
    FixtureScene scene(engine);
    // A box just outside the left edge but large enough to reach into the view, and one behind the camera.
    GameObject* wide = engine.CreateGameObject("Wide");
    wide->transform()->SetPosition({-9, 1, 5});
    wide->transform()->SetLocalScale({8, 1, 1});
    wide->AddComponent<MeshRenderer>()->material.color = {1, 1, 0, 1};
    GameObject* behind = engine.CreateGameObject("Behind");
    behind->transform()->SetPosition({0, 1, -20});
    behind->AddComponent<MeshRenderer>();
    service->renderer().ResetStats();
    service->renderer().RenderScene(scene.camera, 320, 180);
    EXPECT_EQ(service->renderer().stats().culled, 1);
    const Picture pic = service->Capture(scene.camera, 320, 180, false);
    const Vec3 edge = scene.camera->WorldToScreenPoint({-5.5f, 1, 4.5f}, 320, 180);
    ASSERT_GE(edge.x, 0);
    EXPECT_TRUE(
        Near(PixelAt(pic, static_cast<int>(edge.x) + 1, 180 - static_cast<int>(edge.y)), {231, 231, 0}));
}

TEST_F(GLRendererTest, ParticlesAndLinesDraw) {
    FixtureScene scene(engine);
    GameObject* fx = engine.CreateGameObject("Smoke");
    fx->transform()->SetPosition({-1.5f, 1, -2});
    auto* ps = fx->AddComponent<ParticleSystem>();
    ps->startSpeed = 0;
    ps->startSpeedRandomness = 0;
    ps->startSize = 1.0f;
    ps->startColor = {1, 1, 0, 1};
    ps->emission.burstCount = 1;
    ps->emission.rateOverTime = 0;
    ps->Play();

    auto* line = engine.CreateGameObject("Aim")->AddComponent<LineRenderer>();
    line->positions = {{1.2f, 0.2f, -3}, {1.2f, 2.2f, -3}};
    line->startWidth = line->endWidth = 0.3f;
    line->startColor = line->endColor = {1, 0, 1, 1};
    engine.Tick(0.016f);

    const Picture pic = service->Capture(scene.camera, 320, 180, false);
    const Vec3 p = scene.camera->WorldToScreenPoint({-1.5f, 1, -2}, 320, 180);
    EXPECT_TRUE(Near(PixelAt(pic, static_cast<int>(p.x), 180 - static_cast<int>(p.y)), {255, 255, 0}, 8));
    const Vec3 l = scene.camera->WorldToScreenPoint({1.2f, 1.2f, -3}, 320, 180);
    EXPECT_TRUE(Near(PixelAt(pic, static_cast<int>(l.x), 180 - static_cast<int>(l.y)), {255, 0, 255}));
}

TEST_F(GLRendererTest, AFrameIsShownAtTheNextRenderStepOrWhenAskedOnce) {
    FixtureScene scene(engine);
    int shown = 0;
    service->SetPresent([&] { ++shown; });
    engine.Tick(0.016f);
    EXPECT_EQ(shown, 0);  // drawn, still being rasterised while the next frame updates
    engine.Tick(0.016f);
    EXPECT_EQ(shown, 1);
    service->PresentPending();
    EXPECT_EQ(shown, 2);
    service->PresentPending();  // nothing new was drawn
    EXPECT_EQ(shown, 2);
}
