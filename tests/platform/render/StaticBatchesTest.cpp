#include <gtest/gtest.h>

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "RenderFixture.h"
#include "platform/core/RunningSet.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/StaticBatches.h"
#include "platform/render/Texture.h"

using namespace platform;
using rendertest::Near;
using rendertest::PixelAt;
using rendertest::Rgb;

namespace {

MeshRenderer* Shape(Engine& engine, const char* name, PrimitiveType type, Vec3 position, Vec3 scale,
                    Color color, float yaw = 0) {
    GameObject* go = engine.CreateGameObject(name);
    go->transform()->SetPosition(position);
    go->transform()->SetLocalScale(scale);
    go->transform()->SetEulerAngles({0, yaw, 0});
    auto* r = go->AddComponent<MeshRenderer>();
    r->primitive = type;
    r->material.color = color;
    return r;
}

int CountDifferent(const Picture& a, const Picture& b, int tolerance) {
    int different = 0;
    for (int y = 0; y < a.height; ++y) {
        for (int x = 0; x < a.width; ++x) {
            if (!Near(PixelAt(a, x, y), PixelAt(b, x, y), tolerance)) ++different;
        }
    }
    return different;
}

// Updates batches until every running renderer has been still long enough to be merged.
void SettleAll(StaticBatches& batches) {
    std::vector<MeshRenderer*> moving;
    for (int i = 0; i <= StaticBatches::kSettleFrames; ++i) {
        moving.clear();
        batches.Update(RunningSet<MeshRenderer>::All(), moving);
    }
}

}  // namespace

// A street seen from above and to the side: boxes square to the axes and turned, a ramp, a box mirrored
// by a negative scale, a glowing box, a textured box and a ground, all still, so they end up merged.
class StaticBatchesTest : public rendertest::WindowedTest {
protected:
    void SetUp() override {
        WindowedTest::SetUp();
        if (HasFatalFailure()) return;

        GameObject* cam = engine.CreateGameObject("Main Camera");
        cam->tag = "MainCamera";
        cam->transform()->SetPosition({-6, 7, -9});
        cam->transform()->LookAt({1, 0, 2});
        camera = cam->AddComponent<Camera>();
        camera->backgroundColor = {0, 0, 1, 1};
        GameObject* sun = engine.CreateGameObject("Sun");
        sun->transform()->SetForward(glm::normalize(Vec3(0.4f, -1, 0.7f)));
        sun->AddComponent<Light>()->color = {1, 1, 1, 1};
        auto* settings = engine.CreateGameObject("Settings")->AddComponent<RenderSettings>();
        settings->ambientLight = {0.25f, 0.25f, 0.25f, 1};
        settings->fog = true;
        settings->fogStartDistance = 8;
        settings->fogEndDistance = 40;

        Shape(engine, "Ground", PrimitiveType::Plane, {0, 0, 0}, {8, 1, 8}, {0.4f, 0.45f, 0.4f, 1});
        red = Shape(engine, "Red", PrimitiveType::Box, {0, 1, 0}, {2, 2, 2}, {0.9f, 0.1f, 0.1f, 1});
        turned =
            Shape(engine, "Turned", PrimitiveType::Box, {4, 1.5f, 3}, {2, 3, 1}, {0.2f, 0.8f, 0.2f, 1}, 30);
        Shape(engine, "Ramp", PrimitiveType::Ramp, {-3, 0.5f, 3}, {2, 1, 3}, {0.8f, 0.7f, 0.2f, 1}, -20);
        mirrored = Shape(engine, "Mirrored", PrimitiveType::Box, {2, 0.75f, -3}, {-1.5f, 1.5f, 1.5f},
                         {0.2f, 0.3f, 0.9f, 1});
        MeshRenderer* glow =
            Shape(engine, "Glow", PrimitiveType::Box, {-2, 0.5f, -1}, {1, 1, 1}, {0.1f, 0.1f, 0.1f, 1});
        glow->material.emission = {0.6f, 0.4f, 0, 1};
        textured = Shape(engine, "Textured", PrimitiveType::Box, {6, 1, -1}, {2, 2, 2}, {1, 1, 1, 1});
        auto tex = std::make_shared<Texture>();
        tex->width = tex->height = 2;
        tex->pixels = {255, 255, 255, 255, 40, 40, 40, 255, 40, 40, 40, 255, 255, 255, 255, 255};
        textured->material.texture = tex;
    }

    void Settle() {
        for (int i = 0; i <= StaticBatches::kSettleFrames + 1; ++i) engine.Tick(0.016f);
    }
    Picture Shot() { return service->Capture(camera, 320, 180, false); }

    Camera* camera = nullptr;
    MeshRenderer *red = nullptr, *turned = nullptr, *mirrored = nullptr, *textured = nullptr;
};

TEST_F(StaticBatchesTest, MergedStillRenderersLookAsTheyDidOneByOne) {
    engine.Tick(0.016f);
    EXPECT_EQ(service->renderer().mergedCount(), 0u);
    const Picture instanced = Shot();
    Settle();
    EXPECT_EQ(service->renderer().mergedCount(), 7u);
    const Picture merged = Shot();
    ASSERT_EQ(merged.width, instanced.width);
    // The same faces, colours, light and fog; only pixels on edges may land the other way.
    EXPECT_LT(CountDifferent(instanced, merged, 6), instanced.width * instanced.height / 200);
    // Back faces stay culled and the mirrored box is not turned inside out: its top and camera-facing
    // sides show in the box's colour, lit, not the ground behind it.
    const Vec3 top = camera->WorldToScreenPoint({2, 1.5f, -3}, 320, 180);
    const Rgb atTop = PixelAt(merged, static_cast<int>(top.x), 179 - static_cast<int>(top.y));
    EXPECT_GT(atTop.b, 100);
    EXPECT_LT(atTop.r, 100);
}

TEST_F(StaticBatchesTest, MovingRecolouringAndRemovingMergedRenderersShowInTheNextFrame) {
    Settle();
    ASSERT_EQ(service->renderer().mergedCount(), 7u);
    auto at = [&](const Picture& p, Vec3 world) {
        const Vec3 s = camera->WorldToScreenPoint(world, 320, 180);
        return PixelAt(p, static_cast<int>(s.x), 179 - static_cast<int>(s.y));
    };
    const Picture before = Shot();
    EXPECT_GT(at(before, {0, 2.01f, 0}).r, 150);
    const Rgb blueBefore = at(before, {2, 1.51f, -3});
    EXPECT_GT(blueBefore.b - blueBefore.r, 100);

    red->transform()->SetPosition({0, 1, 6});
    turned->material.color = {0.9f, 0.9f, 0.1f, 1};
    mirrored->gameObject()->SetActive(false);
    engine.Destroy(textured->gameObject());
    engine.Tick(0.016f);
    const Picture after = Shot();

    const Rgb oldPlace = at(after, {0, 2.01f, 0});
    EXPECT_LT(oldPlace.r, 150) << "the red box still shows where it stood";
    EXPECT_GT(at(after, {0, 2.01f, 6}).r, 150) << "the red box does not show where it went";
    const Rgb turnedNow = at(after, {4, 3.01f, 3});
    EXPECT_GT(turnedNow.r, 120);
    EXPECT_GT(turnedNow.g, 120);
    const Rgb mirroredPlace = at(after, {2, 1.51f, -3});
    EXPECT_LT(mirroredPlace.b - mirroredPlace.r, 60) << "the deactivated blue box still shows";
    const Rgb texturedPlace = at(after, {6, 2.01f, -1});
    EXPECT_FALSE(Near(texturedPlace, {255, 255, 255}, 30)) << "the destroyed box still shows";
    // The moved and recoloured boxes are drawn one by one until they have been still a while again.
    EXPECT_EQ(service->renderer().mergedCount(), 3u);
    Settle();
    EXPECT_EQ(service->renderer().mergedCount(), 5u);
}

// A lamp post and a tree's crown merged in one patch: each drops its facets at the distance its own
// width calls for, the thin post far sooner than the crown.
TEST(StaticBatchesDetail, EachRoundMemberTakesTheDetailOfItsOwnWidth) {
    auto window = rendertest::OpenTestWindow();
    ASSERT_TRUE(window);
    Engine engine;
    auto place = [&](PrimitiveType type, Vec3 position, Vec3 scale) {
        GameObject* go = engine.CreateGameObject("Round");
        go->transform()->SetPosition(position);
        go->transform()->SetLocalScale(scale);
        go->AddComponent<MeshRenderer>()->primitive = type;
    };
    place(PrimitiveType::Cylinder, {5, 3, 5}, {0.2f, 3, 0.2f});
    place(PrimitiveType::Sphere, {8, 4, 5}, {3, 3, 3});
    StaticBatches batches;
    SettleAll(batches);
    ASSERT_EQ(batches.mergedCount(), 2u);
    ASSERT_EQ(batches.patches().size(), 1u);
    const StaticBatches::Patch& patch = *batches.patches().front();
    auto trianglesAt = [&](float distance) {
        long n = 0;
        for (const StaticBatches::Range& r : StaticBatches::BandAt(patch, distance).ranges[0])
            n += r.count / 3;
        return n;
    };
    auto tris = [](PrimitiveType type, int detail) {
        return static_cast<long>(Mesh::PrimitiveAtDetail(type, detail)->triangleCount());
    };
    using P = PrimitiveType;
    // The post is 0.2 m across: full detail to 3 m, low to 9 m. The crown is 3 m: full to 45 m, low to 135 m.
    struct Case {
        float distance;
        int post, crown;
    } cases[] = {{0, 0, 0}, {5, 1, 0}, {20, 2, 0}, {100, 2, 1}, {300, 2, 2}};
    for (const Case& c : cases) {
        EXPECT_EQ(trianglesAt(c.distance), tris(P::Cylinder, c.post) + tris(P::Sphere, c.crown))
            << c.distance << " m";
    }
    EXPECT_FLOAT_EQ(Mesh::PrimitiveSize(P::Cylinder, glm::scale(glm::mat4(1), Vec3(0.2f, 3, 0.2f))), 0.2f);
    EXPECT_FLOAT_EQ(Mesh::PrimitiveSize(P::Sphere, glm::scale(glm::mat4(1), Vec3(2, 3, 1))), 3.0f);
}

// An evenly lit patch takes each triangle's colour from one corner; one with a smoothly shaded member
// must not, or a large round object would show its facets.
TEST(StaticBatchesDetail, OnlyPatchesOfFlatFacesAreEvenlyLit) {
    auto window = rendertest::OpenTestWindow();
    ASSERT_TRUE(window);
    using P = PrimitiveType;
    struct Case {
        std::vector<P> members;
        bool evenlyLit;
    } cases[] = {{{P::Box, P::Plane, P::Ramp}, true},
                 {{P::Box, P::Sphere}, false},
                 {{P::Cylinder}, false},  // flat caps, round sides
                 {{P::Capsule}, false}};
    for (const Case& c : cases) {
        Engine engine;
        for (std::size_t i = 0; i < c.members.size(); ++i) {
            GameObject* go = engine.CreateGameObject("Member");
            go->transform()->SetPosition({2.0f + 3.0f * static_cast<float>(i), 1, 2});
            go->AddComponent<MeshRenderer>()->primitive = c.members[i];
        }
        StaticBatches batches;
        SettleAll(batches);
        ASSERT_EQ(batches.patches().size(), 1u);
        EXPECT_EQ(batches.patches().front()->evenlyLit, c.evenlyLit)
            << c.members.size() << " members, the last " << static_cast<int>(c.members.back());
    }
}
