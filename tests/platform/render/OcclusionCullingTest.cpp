#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "platform/render/StaticBatches.h"

using namespace platform;
using rendertest::PixelAt;
using rendertest::Rgb;

namespace {

MeshRenderer* Shape(Engine& engine, PrimitiveType type, Vec3 position, Vec3 scale, Color color) {
    GameObject* go = engine.CreateGameObject("Shape");
    go->transform()->SetPosition(position);
    go->transform()->SetLocalScale(scale);
    auto* r = go->AddComponent<MeshRenderer>();
    r->primitive = type;
    r->material.color = color;
    return r;
}

}  // namespace

// A street: a house front ahead of the camera with a yard of sheds and a tree behind it, a box beside
// it in plain view and a cart that keeps moving behind it.
class OcclusionCullingTest : public rendertest::WindowedTest {
protected:
    void SetUp() override {
        WindowedTest::SetUp();
        if (HasFatalFailure()) return;
        camera = rendertest::LitStage(engine);
        camera->transform()->SetPosition({0, 1.7f, -10});
        camera->transform()->LookAt({0, 1.7f, 10});
        Shape(engine, PrimitiveType::Box, {0, 4, 10}, {20, 8, 1}, {0.8f, 0.8f, 0.7f, 1});
        Shape(engine, PrimitiveType::Box, {25, 1, 20}, {2, 2, 2}, {0.1f, 0.9f, 0.1f, 1});
        for (float x : {2.0f, 4.0f, 6.0f})
            Shape(engine, PrimitiveType::Box, {x, 1, 50}, {1.5f, 2, 1.5f}, {0.9f, 0.1f, 0.9f, 1});
        Shape(engine, PrimitiveType::Sphere, {4, 3, 60}, {3, 3, 3}, {0.2f, 0.6f, 0.2f, 1});
        cart = Shape(engine, PrimitiveType::Box, {0, 0.5f, 30}, {1, 1, 1}, {0.9f, 0.5f, 0.1f, 1});
    }
    // Frames enough for the still shapes to be merged; the cart moves on every one.
    void Run(int frames) {
        for (int i = 0; i < frames; ++i) {
            cart->transform()->SetPosition({0.01f * static_cast<float>(i % 50), 0.5f, 30});
            engine.Tick(0.016f);
        }
    }
    Picture Shot() { return service->Capture(camera, 320, 180, false); }

    Camera* camera = nullptr;
    MeshRenderer* cart = nullptr;
};

TEST_F(OcclusionCullingTest, WhatTheHouseHidesIsNotSentAndNoPixelChanges) {
    Run(StaticBatches::kSettleFrames + 2);
    // The yard's patch (three sheds and the tree) and the moving cart.
    EXPECT_EQ(service->lastFrameStats().occluded, 5);
    const Picture culled = Shot();

    service->renderer().SetOcclusionCulling(false);
    Run(1);
    EXPECT_EQ(service->lastFrameStats().occluded, 0);
    const Picture drawn = Shot();
    ASSERT_EQ(culled.pixels.size(), drawn.pixels.size());
    EXPECT_EQ(culled.pixels, drawn.pixels);
}

TEST_F(OcclusionCullingTest, SeenFromTheYardTheHiddenShapesAreDrawnAgain) {
    Run(StaticBatches::kSettleFrames + 2);
    ASSERT_GT(service->lastFrameStats().occluded, 0);
    camera->transform()->SetPosition({4, 1.7f, 40});
    camera->transform()->LookAt({4, 1, 50});
    Run(1);
    EXPECT_EQ(service->lastFrameStats().occluded, 0);
    const Picture p = Shot();
    const Vec3 shed = camera->WorldToScreenPoint({4, 1, 49.2f}, 320, 180);
    const Rgb c = PixelAt(p, static_cast<int>(shed.x), 179 - static_cast<int>(shed.y));
    EXPECT_GT(c.r, 100);
    EXPECT_GT(c.b, 100);
    EXPECT_LT(c.g, 60);
}
