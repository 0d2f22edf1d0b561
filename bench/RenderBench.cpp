// The windowed frame's cost on the software rasteriser: a city block of 3,000 primitives under a HUD of
// 30 elements at 1280 x 720, drawn, finished and presented each iteration. Run on llvmpipe with
// LP_NUM_THREADS=2 (the default here when unset) and SDL's offscreen video driver (no display needed).
#include <benchmark/benchmark.h>

#include <epoxy/gl.h>
#include "FrameBenchSupport.h"

#include <cstdlib>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderService.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/StaticBatches.h"
#include "platform/render/Window.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"

using namespace platform;

namespace {

// Builds a still city with a HUD over it and hands it to the shared frame benchmark, which warms
// it up and measures it. BuildCity derives kinds, heights and colours from lot indices without
// random numbers, so each run draws the same picture. HudRect puts anchors and pivot at the
// parent's top-left corner and negates y, which lets BuildCity place HUD items by offsets to the
// right and downwards. Nothing here moves an object once it is built, as the merging of still
// geometry during warm-up requires.
GameObject* HudRect(GameObject* parent, float x, float y, float w, float h) {
    GameObject* go = GameObject::Create("HudItem");
    go->transform()->SetParent(parent->transform(), false);
    auto* rt = go->AddComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = {0, 1};
    rt->pivot = {0, 1};
    rt->anchoredPosition = {x, -y};
    rt->sizeDelta = {w, h};
    return go;
}

void BuildCity(Engine& engine) {
    GameObject* cam = engine.CreateGameObject("Main Camera");
    cam->tag = "MainCamera";
    // Stands 60 in front of the first row of lots and looks down at about 12 degrees. The lots
    // cover x from -180 to 174 and z from 0 to 294, so the view runs along the depth of the city.
    cam->transform()->SetPosition({0, 25, -60});
    cam->transform()->LookAt({0, 0, 60});
    cam->AddComponent<Camera>();
    GameObject* sun = engine.CreateGameObject("Sun");
    sun->transform()->SetEulerAngles({50, -30, 0});
    sun->AddComponent<Light>();
    engine.CreateGameObject("Settings")->AddComponent<RenderSettings>();
    GameObject* ground = engine.CreateGameObject("Ground");
    ground->transform()->SetLocalScale({40, 1, 40});
    auto* g = ground->AddComponent<MeshRenderer>();
    g->primitive = PrimitiveType::Plane;
    g->material.color = {0.35f, 0.37f, 0.35f, 1};

    // 60 x 50 lots: seven in ten are buildings, the rest trees, posts and ramps.
    const PrimitiveType kinds[] = {PrimitiveType::Box, PrimitiveType::Box,    PrimitiveType::Box,
                                   PrimitiveType::Box, PrimitiveType::Box,    PrimitiveType::Box,
                                   PrimitiveType::Box, PrimitiveType::Sphere, PrimitiveType::Cylinder,
                                   PrimitiveType::Ramp};
    for (int i = 0; i < 3000; ++i) {
        const int x = i % 60, z = i / 60;
        GameObject* go = engine.CreateGameObject("Lot");
        // Since 7 and 10 share no factor, ten neighbouring lots in a row meet each table entry
        // once, which gives 42 boxes in a row of 60. Lot 125 has x = 5, z = 2, so 41 % 10 = 1, a
        // box.
        const PrimitiveType kind = kinds[(x * 7 + z * 3) % 10];
        // Boxes are 2 to 13 high, the other kinds 2. Lot 125 gets 2 + 79 % 12 = 9.
        const float height =
            kind == PrimitiveType::Box ? 2.0f + static_cast<float>((x * 13 + z * 7) % 12) : 2.0f;
        // Raising the centre by half the height rests a primitive one unit high on y = 0 after
        // scaling.
        go->transform()->SetPosition(
            {static_cast<float>(x) * 6 - 180, height * 0.5f, static_cast<float>(z) * 6});
        go->transform()->SetLocalScale({3, height, 3});
        auto* r = go->AddComponent<MeshRenderer>();
        r->primitive = kind;
        // Red rises with x and blue falls with z in eight steps each, so adjoining lots differ in
        // colour and there are 64 materials' worth of variation.
        r->material.color = {0.5f + 0.05f * static_cast<float>(x % 8), 0.6f,
                             0.7f - 0.05f * static_cast<float>(z % 8), 1};
    }

    // The HUD: 20 images (some with sprites, some filled) and 10 labels.
    GameObject* canvas = engine.CreateGameObject("Canvas");
    canvas->AddComponent<Canvas>();
    // Four bytes a pixel, all 255, make an opaque white square; the ten odd-numbered images share
    // the one sprite.
    std::vector<std::uint8_t> px(16 * 16 * 4, 255);
    auto sprite = Sprite::FromPixels(16, 16, px, "white");
    for (int i = 0; i < 20; ++i) {
        // Two rows of ten that stay inside 1280 x 720: image 13 is at x = 380, y = 620 and ends at
        // y = 700.
        Image* img = HudRect(canvas, 20.0f + static_cast<float>(i % 10) * 120,
                             20.0f + static_cast<float>(i / 10) * 600, 100, 80)
                         ->AddComponent<Image>();
        img->color = {0.1f * static_cast<float>(i % 10), 0.8f, 0.3f, 0.8f};
        if (i % 2) img->sprite = sprite;
        // Images 0, 5, 10 and 15 are filled. Of these 0 and 10 are radial without a sprite, 5 and
        // 15 horizontal with one, so both fill methods are drawn.
        if (i % 5 == 0) {
            img->imageType = ImageType::Filled;
            img->fillMethod = i % 10 ? FillMethod::Horizontal : FillMethod::Radial360;
            img->fillAmount = 0.6f;
        }
    }
    for (int i = 0; i < 10; ++i) {
        // The labels sit just below the upper row of images, and their ten texts differ, from
        // $1000 to $10000, so one text's picture can't serve for another.
        Text* t = HudRect(canvas, 20.0f + static_cast<float>(i) * 120, 120, 110, 40)->AddComponent<Text>();
        t->text = "$" + std::to_string(1000 * (i + 1));
        t->fontSize = 24;
        t->color = {1, 1, 1, 1};
    }
}

}  // namespace

static void BM_CityFrameWithHud(benchmark::State& state) {
    // Enough frames for the uploads and the text textures, and for the still city to be merged.
    bench::RunFrameBench(state, StaticBatches::kSettleFrames + 3, [](Engine& engine) {
        BuildCity(engine);
        // There is no file to load and so no failure to report; true lets the warm-up begin.
        return true;
    });
}
// Wall-clock time is used because the rasteriser works on its own threads, whose work the main
// thread's CPU time would miss.
BENCHMARK(BM_CityFrameWithHud)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);
