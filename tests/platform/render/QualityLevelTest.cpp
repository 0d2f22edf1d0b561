/*
 * Checks the quality levels first as plain data and then as pixels. The data tests load level
 * tables from temporary JSON files and call the clamping and fog-range functions directly. The
 * render tests build a scene, tick the engine, then draw it off screen at a chosen level and
 * compare statistics and colours. The chosen level is static state in QualitySettings, so tests
 * that change it put it back with ResetToFile.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "RenderFixture.h"
#include "platform/core/Log.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/StaticBatches.h"
#include "support/TempDir.h"

using namespace platform;
using rendertest::Near;
using rendertest::PixelAt;

TEST(QualityLevels, TableFromFileWithDefaultsAndItsErrors) {
    Log::SetConsole(false);
    testing_support::TempDir tmp("quality");
    const auto good =
        tmp.Write("good.json", R"({"levels": [{"name": "Low", "drawDistance": 90, "flatShading": true},
                                                            {"name": "High"}]})");
    const auto levels = QualitySettings::Load(good.string());
    ASSERT_EQ(levels.size(), 2u);
    // The first entry proves that values are read from the file. The second names no distance, so
    // it is compared with a fresh QualityLevel rather than a literal, and the test survives a
    // change of default.
    EXPECT_FLOAT_EQ(levels[0].drawDistance, 90);
    EXPECT_TRUE(levels[0].flatShading);
    EXPECT_FLOAT_EQ(levels[1].drawDistance, QualityLevel{}.drawDistance)
        << "a value left out keeps its default";

    // In order: text where a number belongs, a number where a boolean belongs, an empty list, a
    // missing "levels" key, and text that does not parse.
    const char* bad[] = {R"({"levels": [{"drawDistance": "far"}]})", R"({"levels": [{"flatShading": 1}]})",
                         R"({"levels": []})", R"({"tiers": []})", "not json"};
    for (const char* text : bad) {
        // Without this, the error logged for the previous text would still satisfy the Contains
        // check below.
        Log::ClearCaptured();
        const auto file = tmp.Write("bad.json", text);
        EXPECT_EQ(QualitySettings::Load(file.string()).size(), QualitySettings::BuiltIn().size()) << text;
        EXPECT_TRUE(Log::Contains("the built-in levels apply", LogLevel::Error)) << text;
    }
}

TEST(QualityLevels, LevelIsClampedAndFogComesNearerButNeverGoesFurther) {
    Log::SetConsole(false);
    // Pins the table to the built-in one, so the expected top index of 3 does not depend on a
    // settings file. Out-of-range levels go to the nearest end: 9 becomes 3 and -2 becomes 0.
    QualitySettings::Override(QualitySettings::BuiltIn());
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 3) << "the highest until one is chosen";
    QualitySettings::SetQualityLevel(9);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 3);
    QualitySettings::SetQualityLevel(-2);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 0);
    QualitySettings::ResetToFile();

    QualityLevel low;
    low.fogStartDistance = 40;
    low.fogEndDistance = 100;
    // The level's 40 to 100 replaces a scene range of 150 to 600, but a scene already fogged from
    // 10 to 50 keeps its own. In the last case the scene's fog would start at 120, beyond the
    // level's end, and the result is still an ordered range.
    EXPECT_EQ(QualitySettings::FogRange(low, 150, 600), std::make_pair(40.0f, 100.0f));
    EXPECT_EQ(QualitySettings::FogRange(low, 10, 50), std::make_pair(10.0f, 50.0f));
    EXPECT_EQ(QualitySettings::FogRange(low, 120, 600), std::make_pair(40.0f, 100.0f));
}

namespace {

class QualityRenderTest : public rendertest::WindowedTest {
protected:
    // Draw leaves its level selected, and that would carry over into later tests.
    void TearDown() override { QualitySettings::ResetToFile(); }
    // The lit stage with a tall box far down the view and a ball in the middle distance.
    Camera* Stage() {
        Camera* camera = rendertest::LitStage(engine);
        // The tower stands about 305 units from the camera, so the camera's own far plane cannot
        // be what removes it at the lowest level.
        camera->farClipPlane = 1000;
        GameObject* far = engine.CreateGameObject("Far Tower");
        far->transform()->SetPosition({40, 20, 300});
        far->transform()->SetLocalScale({40, 40, 4});
        far->AddComponent<MeshRenderer>()->material.color = {0, 1, 0, 1};
        GameObject* ball = engine.CreateGameObject("Ball");
        ball->transform()->SetPosition({-3, 1, 40});
        ball->AddComponent<MeshRenderer>()->primitive = PrimitiveType::Sphere;
        return camera;
    }
    // Selects the level and renders at once, with no tick between, so two calls compare the same
    // scene state. The level stays selected afterwards. Pixels are read back only when a picture
    // is passed.
    GLRenderer::Stats Draw(const Camera* camera, int level, Picture* picture = nullptr) {
        QualitySettings::SetQualityLevel(level);
        RenderTexture target(160, 90);
        target.Bind();
        GLRenderer& r = service->renderer();
        // Clears the counts of earlier frames and draws, so the returned copy covers this one
        // render.
        r.ResetStats();
        r.RenderScene(camera, 160, 90);
        const GLRenderer::Stats s = r.stats();
        if (picture) {
            picture->width = 160;
            picture->height = 90;
            picture->channels = 3;
            picture->pixels = target.ReadPixels(false);
        }
        // The target is destroyed on return, so the window's framebuffer is bound again first.
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        return s;
    }
};

}  // namespace

TEST_F(QualityRenderTest, LowestLevelDrawsLessAndFadesTheCutIntoItsSky) {
    Camera* camera = Stage();
    engine.Tick(0.016f);
    Picture high, low;
    const GLRenderer::Stats top = Draw(camera, 3, &high);
    const GLRenderer::Stats bottom = Draw(camera, 0, &low);
    EXPECT_LT(bottom.triangles, top.triangles);
    EXPECT_GT(bottom.culled, top.culled) << "the far tower lies beyond the lowest level's draw distance";
    // Where the tower stands: green at the highest level, the fog's colour at the lowest, like its sky.
    const Vec3 at = camera->WorldToScreenPoint({40, 30, 298}, 160, 90);
    // The point lies on the tower's front face (z 300 less half its depth of 4). Screen y counts
    // up from the bottom while picture rows count down from the top, hence the flip.
    const int x = static_cast<int>(at.x), y = 90 - static_cast<int>(at.y);
    const rendertest::Rgb tower = PixelAt(high, x, y);
    EXPECT_GT(tower.g, tower.r + 50);
    EXPECT_GT(tower.g, tower.b + 50);
    const Color fog = RenderSettings::Active().fogColor;
    const rendertest::Rgb fogRgb{static_cast<int>(fog.r * 255 + 0.5f), static_cast<int>(fog.g * 255 + 0.5f),
                                 static_cast<int>(fog.b * 255 + 0.5f)};
    // LitStage turns the scene's fog off, so this colour has to come from the level itself.
    EXPECT_TRUE(Near(PixelAt(low, x, y), fogRgb));
    EXPECT_TRUE(Near(PixelAt(low, 80, 5), fogRgb));
    EXPECT_TRUE(Near(PixelAt(high, 80, 5), {0, 0, 255})) << "the highest level keeps the camera's sky";
}

TEST_F(QualityRenderTest, GroundUnderTheCameraIsClearAtEveryLevelAndItsFarPartFogged) {
    // One merged quad 400 m across, seen from a little above its middle looking each way along it (its
    // corners lie in the fog or behind the camera); the sun straight overhead.
    GameObject* cam = engine.CreateGameObject("Main Camera");
    cam->tag = "MainCamera";
    cam->transform()->SetPosition({0, 10, 0});
    Camera* camera = cam->AddComponent<Camera>();
    engine.CreateGameObject("Sun")->AddComponent<Light>()->transform()->SetForward({0, -1, 0});
    auto* settings = engine.CreateGameObject("Settings")->AddComponent<RenderSettings>();
    settings->ambientLight = {0.2f, 0.2f, 0.2f, 1};
    GameObject* ground = engine.CreateGameObject("Apron");
    ground->transform()->SetLocalScale({40, 1, 40});
    auto* g = ground->AddComponent<MeshRenderer>();
    g->primitive = PrimitiveType::Plane;
    g->material.color = {0.5f, 0.3f, 0.1f, 1};
    // The quad must stay still this long to be merged. Only the camera turns afterwards, so the
    // patch stays valid for each heading.
    for (int i = 0; i < StaticBatches::kSettleFrames + 2; ++i) engine.Tick(0.016f);

    // Overhead light gives a factor of 0.2 + 1 = 1.2; red is 0.5 * 1.2 * 255 = 153, and green and
    // blue follow from 0.3 and 0.1.
    const rendertest::Rgb surface{153, 92, 31};  // its colour under ambient 0.2 and the sun at 1
    const Color fog = settings->fogColor;
    const rendertest::Rgb fogRgb{static_cast<int>(fog.r * 255 + 0.5f), static_cast<int>(fog.g * 255 + 0.5f),
                                 static_cast<int>(fog.b * 255 + 0.5f)};
    for (const Vec3 heading : {Vec3(0, 0, 1), Vec3(0, 0, -1), Vec3(1, 0, 0), Vec3(-1, 0, 0)}) {
        cam->transform()->SetForward(glm::normalize(heading + Vec3(0, -0.4f, 0)));
        // A point 45 m ahead takes the fog of its depth along the view, at the levels whose fog starts
        // nearer.
        const Vec3 mid = heading * 45.0f;
        const Vec3 at = camera->WorldToScreenPoint(mid, 160, 90);
        // Depth is measured along the tilted view, not straight to the point: (45 + 10 * 0.4) /
        // sqrt(1.16) is about 45.5, against a distance of about 46.1.
        const float depth = glm::dot(mid - cam->transform()->position(), cam->transform()->forward());
        for (int level = 0; level < QualitySettings::levelCount(); ++level) {
            SCOPED_TRACE(testing::Message()
                         << "level " << level << ", heading " << heading.x << " " << heading.z);
            Picture p;
            const GLRenderer::Stats s = Draw(camera, level, &p);
            ASSERT_EQ(s.instances, 1) << "the quad is drawn from its patch";
            // Ground close to the camera, near the bottom of the picture. The quad's corners are
            // some 283 m from its middle, so fog worked out at the corners and spread across the
            // quad would tint these pixels.
            for (int x : {5, 80, 154}) EXPECT_TRUE(Near(PixelAt(p, x, 88), surface)) << "x " << x;
            const auto [start, end] =
                QualitySettings::FogRange(QualitySettings::levels()[static_cast<std::size_t>(level)],
                                          settings->fogStartDistance, settings->fogEndDistance);
            // With a range of 40 to 100, a depth of 45.5 gives about 0.09. Where fog starts beyond
            // the point, the clamp gives 0 and the plain surface colour is expected.
            const float f = std::clamp((depth - start) / (end - start), 0.0f, 1.0f);
            auto mix = [&](int a, int b) {
                return static_cast<int>(static_cast<float>(a) + f * static_cast<float>(b - a) + 0.5f);
            };
            // The tolerance is wider than the default 4 because the coordinates are cut to whole
            // pixels, so the sampled ground is not exactly at the computed depth.
            EXPECT_TRUE(Near(PixelAt(p, static_cast<int>(at.x), 89 - static_cast<int>(at.y)),
                             {mix(surface.r, fogRgb.r), mix(surface.g, fogRgb.g), mix(surface.b, fogRgb.b)},
                             12))
                << "fog " << f;
        }
    }
}
