#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "platform/core/Screen.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"

using namespace platform;
using rendertest::Near;
using rendertest::PixelAt;

namespace {

// The window's frame as the player sees it: the 3D fixture under a HUD, 320 x 180 pixels, so the
// 1280 x 720 canvas is drawn at a quarter of its size.
class HudRenderTest : public rendertest::WindowedTest {
protected:
    void SetUp() override {
        WindowedTest::SetUp();
        if (HasFatalFailure()) return;
        Screen::SetSize(320, 180);
        rendertest::LitStage(engine);
        canvas = engine.CreateGameObject("Canvas");
        canvas->AddComponent<Canvas>();
    }
    void TearDown() override { Screen::SetSize(1280, 720); }

    // Placed by its top-left corner and size in canvas units.
    GameObject* Rect(const std::string& name, GameObject* parent, float x, float y, float w, float h) {
        GameObject* go = engine.CreateGameObject(name);
        go->transform()->SetParent(parent->transform(), false);
        auto* rt = go->AddComponent<RectTransform>();
        rt->anchorMin = rt->anchorMax = {0, 1};
        rt->pivot = {0, 1};
        rt->anchoredPosition = {x, -y};
        rt->sizeDelta = {w, h};
        return go;
    }

    Picture Frame() {
        engine.Tick(0.016f);
        return service->ReadBackBuffer(320, 180);
    }

    GameObject* canvas = nullptr;
};

}  // namespace

TEST_F(HudRenderTest, SceneUnderASpriteImageAFilledBarAndALabel) {
    // A green 2 x 2 sprite at canvas (40, 40) size 200 x 120: screen pixels (10, 10) to (60, 40).
    std::vector<std::uint8_t> green(2 * 2 * 4);
    for (std::size_t i = 0; i < green.size(); i += 4) green[i + 1] = green[i + 3] = 255;
    Image* icon = Rect("Icon", canvas, 40, 40, 200, 120)->AddComponent<Image>();
    icon->sprite = Sprite::FromPixels(2, 2, green, "green");

    // A yellow bar half filled from the left: screen (200, 10) to (300, 30), filled to x = 250.
    Image* bar = Rect("Bar", canvas, 800, 40, 400, 80)->AddComponent<Image>();
    bar->color = {1, 1, 0, 1};
    bar->imageType = ImageType::Filled;
    bar->fillMethod = FillMethod::Horizontal;
    bar->fillAmount = 0.5f;

    // A white label over the ground: screen (10, 130) to (150, 170).
    Text* label = Rect("Label", canvas, 40, 520, 560, 160)->AddComponent<Text>();
    label->text = "CITY";
    label->fontSize = 120;  // 30 pixels
    label->color = {1, 1, 1, 1};
    label->alignment = TextAnchor::MiddleCenter;

    const Picture pic = Frame();
    ASSERT_FALSE(pic.empty());
    EXPECT_TRUE(Near(PixelAt(pic, 160, 90), {231, 0, 0}));    // the box, still visible under the HUD
    EXPECT_TRUE(Near(PixelAt(pic, 35, 25), {0, 255, 0}));     // the sprite
    EXPECT_TRUE(Near(PixelAt(pic, 225, 20), {255, 255, 0}));  // the filled half of the bar
    EXPECT_TRUE(Near(PixelAt(pic, 275, 20), {0, 0, 255}));    // the empty half shows the sky

    // The label: white glyph pixels inside its rectangle, centred, and none outside it.
    int inside = 0, outside = 0, minX = 320, maxX = 0;
    for (int y = 100; y < 180; ++y) {
        for (int x = 0; x < 320; ++x) {
            const auto p = PixelAt(pic, x, y);
            if (p.r < 240 || p.g < 240 || p.b < 240) continue;
            const bool in = x >= 10 && x < 150 && y >= 130 && y < 170;
            (in ? inside : outside)++;
            if (in) minX = std::min(minX, x), maxX = std::max(maxX, x);
        }
    }
    EXPECT_GT(inside, 60);
    EXPECT_EQ(outside, 0);
    EXPECT_NEAR((minX + maxX) / 2.0, 80, 6);

    // The whole frame, kept beside the test binary for a look.
    pic.WritePng("render_fixture.png");
}

TEST_F(HudRenderTest, GroupAlphaBlendsAndHiddenGroupsDrawNothing) {
    GameObject* panel = Rect("Panel", canvas, 0, 0, 1280, 720);
    auto* group = panel->AddComponent<CanvasGroup>();
    Image* cover = Rect("Cover", panel, 0, 0, 400, 200)->AddComponent<Image>();
    cover->color = {1, 1, 1, 1};
    group->alpha = 0.5f;
    // Half white over the blue sky.
    EXPECT_TRUE(Near(PixelAt(Frame(), 20, 10), {128, 128, 255}, 3));
    group->alpha = 0;
    EXPECT_TRUE(Near(PixelAt(Frame(), 20, 10), {0, 0, 255}));
}

TEST_F(HudRenderTest, RadialFillCoversTheSweptShareOnly) {
    // A 400 x 400 canvas-unit square (100 x 100 pixels at (100, 40)); a quarter swept clockwise from
    // straight down ends pointing left, covering exactly the bottom-left quadrant.
    Image* dial = Rect("Dial", canvas, 400, 160, 400, 400)->AddComponent<Image>();
    dial->color = {1, 1, 1, 1};
    dial->imageType = ImageType::Filled;
    dial->fillMethod = FillMethod::Radial360;
    dial->fillOrigin = 0;
    dial->fillAmount = 0.25f;
    const Picture pic = Frame();
    EXPECT_TRUE(Near(PixelAt(pic, 110, 130), {255, 255, 255}));   // bottom-left corner region
    EXPECT_FALSE(Near(PixelAt(pic, 190, 130), {255, 255, 255}));  // bottom-right: not swept
    EXPECT_FALSE(Near(PixelAt(pic, 110, 50), {255, 255, 255}));   // top-left: not swept
}

// The no-internet message's case: a message far too big for its box is broken into lines and drawn
// smaller until it fits; a label that asks not to be fitted runs out of its box as before.
TEST_F(HudRenderTest, ALabelThatDoesNotFitIsWrappedAndShrunkIntoItsRectangle) {
    for (const bool fit : {true, false}) {
        SCOPED_TRACE(fit ? "fitted" : "not fitted");
        // Canvas (200, 200) size 600 x 160: screen pixels (50, 50) to (200, 90).
        GameObject* go = Rect("Message", canvas, 200, 200, 600, 160);
        Text* label = go->AddComponent<Text>();
        label->text = "\n NEED INTERNET TO WATCH AD";
        label->fontSize = 120;
        label->color = {1, 1, 1, 1};
        label->alignment = TextAnchor::MiddleCenter;
        label->fitToRect = fit;
        const Picture pic = Frame();
        int inside = 0, outside = 0;
        for (int y = 0; y < 180; ++y) {
            for (int x = 0; x < 320; ++x) {
                const auto p = PixelAt(pic, x, y);
                if (p.r < 200 || p.g < 200 || p.b < 200) continue;
                (x >= 50 && x < 200 && y >= 50 && y < 90 ? inside : outside)++;
            }
        }
        if (fit) {
            EXPECT_GT(inside, 100);
            EXPECT_EQ(outside, 0);
        } else {
            EXPECT_GT(outside, 100);
        }
        Destroy(go);
        engine.Tick(0.016f);
    }
}

TEST_F(HudRenderTest, AnImageShowsOnlyThePartOfItsSpriteItsUvRectNames) {
    // A 4 x 4 sprite in four coloured quarters; the image shows its bottom-right quarter only (blue).
    std::vector<std::uint8_t> px(4 * 4 * 4);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            const std::uint8_t c[4][3] = {{255, 0, 0}, {0, 255, 0}, {255, 255, 0}, {0, 0, 255}};
            const int q = (y >= 2 ? 2 : 0) + (x >= 2 ? 1 : 0);
            std::uint8_t* p = &px[static_cast<std::size_t>((y * 4 + x) * 4)];
            p[0] = c[q][0], p[1] = c[q][1], p[2] = c[q][2], p[3] = 255;
        }
    }
    Image* map = Rect("Map", canvas, 400, 160, 400, 400)->AddComponent<Image>();
    map->sprite = Sprite::FromPixels(4, 4, px, "quarters");
    map->uvRect = {0.5f, 0.5f, 0.5f, 0.5f};
    const Picture pic = Frame();
    // Away from the edges, where the filtering blends in the next texel.
    for (auto [x, y] : {std::pair{125, 65}, {175, 65}, {125, 115}, {175, 115}, {150, 90}})
        EXPECT_TRUE(Near(PixelAt(pic, x, y), {0, 0, 255}, 8)) << x << ", " << y;
}
