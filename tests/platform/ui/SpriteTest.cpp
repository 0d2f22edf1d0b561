/*
 * Turns small files on disk into sprites and scenes through a real engine and checks what comes
 * out. SetUp writes a good and an undecodable picture into a temporary directory, then starts the
 * engine with that directory as its asset root, so asset paths in the tests are relative to it.
 * The tests cover direct loading, the errors for bad input, and scene JSON whose values are read
 * back through the draw list and the components.
 */
#include <gtest/gtest.h>
#include <stb/stb_image_write.h>
#include <filesystem>
#include <fstream>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/UiDrawList.h"
#include "support/TempDir.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {

class SpriteTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetConsole(false);
        Screen::SetSize(1280, 720);
        root = tmp.path();
        fs::create_directories(root / "ui");
        fs::create_directories(root / "scenes");
        // 2 x 2: red, green / blue, half-transparent white.
        const unsigned char px[] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 128};
        ASSERT_NE(stbi_write_png((root / "ui/icon.png").c_str(), 2, 2, 4, px, 2 * 4), 0);
        // This file has to exist: its load must get past the existence check and fail in decoding,
        // which is a different message from a missing file.
        std::ofstream(root / "ui/broken.png") << "not a picture at all";
        Engine::Options o;
        o.assetRoot = root.string();
        engine = std::make_unique<Engine>(o);
    }
    // Dropped here so that the engine is gone while its asset directory still exists; tmp is
    // destroyed later, with the fixture.
    void TearDown() override { engine.reset(); }
    testing_support::TempDir tmp{"ui"};
    fs::path root;
    std::unique_ptr<Engine> engine;
};

TEST_F(SpriteTest, LoadsPngPixelsAndIsSharedPerPath) {
    auto s = LoadAsset<Sprite>("ui/icon.png");
    ASSERT_TRUE(s);
    EXPECT_EQ(s->width, 2);
    EXPECT_EQ(s->height, 2);
    // 2 x 2 pixels at 4 bytes each make 16. This one is an ASSERT because the lines below index
    // into the buffer.
    ASSERT_EQ(s->pixels.size(), 16u);
    EXPECT_EQ(std::vector<std::uint8_t>(s->pixels.begin(), s->pixels.begin() + 4),
              (std::vector<std::uint8_t>{255, 0, 0, 255}));
    // Byte 15 is the alpha of the fourth pixel, so partial transparency has to survive the load
    // unchanged.
    EXPECT_EQ(s->pixels[15], 128);
    EXPECT_EQ(s->path, (root / "ui/icon.png").string());
    EXPECT_EQ(LoadAsset<Sprite>("ui/icon.png"), s);
}

TEST_F(SpriteTest, MissingOrCorruptFilesGiveAClearDataError) {
    struct Case {
        const char* file;
        const char* says;
    } cases[] = {{"ui/none.png", "does not exist"}, {"ui/broken.png", "could not be decoded"}};
    for (const Case& k : cases) {
        try {
            LoadAsset<Sprite>(k.file);
            // Reached only if nothing was thrown; without it a load that wrongly succeeded would
            // pass unnoticed.
            ADD_FAILURE() << k.file << " loaded";
        } catch (const DataError& e) {
            EXPECT_NE(std::string(e.what()).find(k.says), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(k.file), std::string::npos) << e.what();
        }
    }
    const std::uint8_t junk[] = {1, 2, 3};
    EXPECT_THROW(Sprite::FromEncoded(junk, sizeof junk, "download"), DataError);
    // A 2 x 2 picture needs 16 bytes, so 15 is one short.
    EXPECT_THROW(Sprite::FromPixels(2, 2, std::vector<std::uint8_t>(15), "code"), DataError);
}

TEST_F(SpriteTest, SceneFilesSetUiFieldsByNameIncludingSprites) {
    std::ofstream(root / "scenes/Hud.json") << R"({"name": "Hud", "buildIndex": 7, "objects": [
        {"name": "Canvas", "components": [{"type": "Canvas", "sortingOrder": 3}], "children": [
            {"name": "Bar", "components": [
                {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1],
                 "anchoredPosition": [10, -20], "sizeDelta": [300, 40]},
                {"type": "Image", "sprite": {"asset": "ui/icon.png"}, "color": "#FF000080",
                 "imageType": "Filled", "fillMethod": "Radial360", "fillAmount": 0.25},
                {"type": "HorizontalLayoutGroup", "padding": {"left": 12}, "childAlignment": "MiddleRight"}]},
            {"name": "Bad", "active": false, "components": [{"type": "Image", "sprite": null}]}
        ]}]})";
    Scene* scene = engine->LoadSceneFileNow("scenes/Hud.json");
    ASSERT_NE(scene, nullptr) << (Log::Captured().empty() ? "" : Log::Captured().back().text);
    const auto items = ui::BuildDrawList();
    // Only Bar is listed: Bad is inactive, and its null sprite must not stop the scene from
    // loading.
    ASSERT_EQ(items.size(), 1u);
    const ui::DrawItem& bar = items[0];
    EXPECT_EQ(bar.sprite, LoadAsset<Sprite>("ui/icon.png"));
    EXPECT_EQ(bar.sortingOrder, 3);
    // Anchor and pivot are both the top-left corner and anchoredPosition counts y upwards, so -20
    // becomes 20 down from the top of the screen.
    EXPECT_EQ(bar.rect, (UiRect{10, 20, 300, 40}));
    EXPECT_EQ(bar.imageType, ImageType::Filled);
    EXPECT_EQ(bar.fillMethod, FillMethod::Radial360);
    EXPECT_FLOAT_EQ(bar.fillAmount, 0.25f);
    // The last two hex digits of the colour, 80, are 128 of 255.
    EXPECT_NEAR(bar.alpha, 128 / 255.0f, 1e-3f);
    const auto* row = scene->FindPath("Canvas/Bar")->GetComponent<HorizontalLayoutGroup>();
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->padding.left, 12);
    EXPECT_EQ(row->childAlignment, TextAnchor::MiddleRight);

    // A missing picture fails the scene with the file, object and field named; nothing half-loaded stays.
    Log::ClearCaptured();
    std::ofstream(root / "scenes/Broken.json") << R"({"name": "Broken", "buildIndex": 8, "objects": [
        {"name": "Canvas", "components": [{"type": "Image", "sprite": {"asset": "ui/gone.png"}}]}]})";
    EXPECT_EQ(engine->LoadSceneFileNow("scenes/Broken.json"), nullptr);
    bool named = false;
    for (const auto& line : Log::Captured()) {
        // All three names must be in the same log line; spread over several lines they do not
        // count.
        named = named || (line.text.find("Broken.json") != std::string::npos &&
                          line.text.find("sprite") != std::string::npos &&
                          line.text.find("ui/gone.png") != std::string::npos);
    }
    EXPECT_TRUE(named);
    EXPECT_EQ(engine->GetSceneByName("Broken"), nullptr);
}

}  // namespace
