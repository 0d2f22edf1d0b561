/*
 * Drives ScreenshotHandler through a test window and a small rendered scene, then checks the PNG
 * files on disk, the log lines and the folder addresses handed to the link opener. The fixture
 * points the data directory into a temporary one, so captures land under that directory's
 * screenshots folder. A test sets the handler's public fields, presses the shot key through queued
 * input while the engine ticks, and reads the pictures back with stb_image. The data directory,
 * link opener, input state and log console are process-wide, so TearDown has to put them back for
 * the tests that follow.
 */
#include <gtest/gtest.h>
#include <stb_image.h>

#include <filesystem>
#include <regex>

#include "frame/devtools/ScreenshotHandler.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderFixture.h"
#include "platform/render/RenderSettings.h"
#include "platform/sdk/Links.h"
#include "support/TempDir.h"

using namespace platform;
using game::ScreenshotHandler;
namespace fs = std::filesystem;

namespace {

struct PngInfo {
    int width = 0, height = 0, channels = 0;
};

// Asks stb_image for the size and channel count without decoding the pixels. An unreadable file
// gives a zero-sized result, so the caller's size checks fail on it.
PngInfo InfoOf(const fs::path& p) {
    PngInfo i;
    if (!stbi_info(p.string().c_str(), &i.width, &i.height, &i.channels)) return {};
    return i;
}

class ScreenshotHandlerTest : public ::testing::Test {
protected:
    void SetUp() override {
        window = rendertest::OpenTestWindow();
        ASSERT_TRUE(window);
        ASSERT_TRUE(engine.Service<RenderService>().Init());
        engine.Service<InputService>();
        Input::Reset();
        savedDataDir = Paths::dataDir();
        root = tmp.path();
        Paths::SetDataDir((root / "data").string());
        // The lambda captures this and only records the address. It must be taken out again before
        // the fixture is destroyed, which TearDown does.
        Links::SetOpener([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
        Log::SetConsole(false);
        Log::ClearCaptured();

        GameObject* cam = engine.CreateGameObject("Main Camera");
        cam->tag = "MainCamera";
        cam->transform()->SetPosition({0, 0, -3});
        cam->AddComponent<Camera>()->backgroundColor = {0, 0, 1, 1};
        auto* settings = engine.CreateGameObject("Settings")->AddComponent<RenderSettings>();
        // White ambient light and no fog let the box's red reach the picture at full strength,
        // which the comparison with 255, 0, 0 relies on.
        settings->ambientLight = {1, 1, 1, 1};
        settings->fog = false;
        engine.CreateGameObject("Box")->AddComponent<MeshRenderer>()->material.color = {1, 0, 0, 1};
        handler = engine.CreateGameObject("Screenshots")->AddComponent<ScreenshotHandler>();
        engine.Tick(0.016f);
    }
    void TearDown() override {
        Links::SetOpener(nullptr);
        Paths::SetDataDir(savedDataDir);
        Input::Reset();
        Log::SetConsole(true);
    }
    // Reads the handler's current ShotKey, so a test that picks another key must set it before
    // calling. Press and release get a frame each, which lets a later call count as a new press.
    void PressShotKey() {
        Input::QueueKey(handler->ShotKey, true);
        engine.Tick(0.016f);
        Input::QueueKey(handler->ShotKey, false);
        engine.Tick(0.016f);
    }
    // With the error_code overload a missing folder gives an empty list and no exception, so a
    // test can assert that nothing was written. Directory order is unspecified, hence the sort.
    std::vector<fs::path> Files() const {
        std::vector<fs::path> out;
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(root / "screenshots", ec)) out.push_back(e.path());
        std::sort(out.begin(), out.end());
        return out;
    }

    // Declared before the engine, so it is destroyed after it and is still there while the engine
    // shuts down.
    std::unique_ptr<Window> window;
    Engine engine;
    ScreenshotHandler* handler = nullptr;
    std::string savedDataDir;
    testing_support::TempDir tmp{"shots"};
    fs::path root;
    std::vector<std::string> opened;
};

}  // namespace

TEST_F(ScreenshotHandlerTest, ShotKeyWritesOnePicturePerResolution) {
    handler->Resolutions = {{320, 180}, {200, 100}};
    PressShotKey();

    const auto files = Files();
    ASSERT_EQ(files.size(), 2u);
    // The two groups capture width and height, so the size in the name can be held against the
    // size in the image's own header.
    const std::regex name(R"(_ANDROID\+screen_(\d+)x(\d+)_\d{4}-\d{2}-\d{2}_\d{2}-\d{2}-\d{2}\.png)");
    std::map<std::string, PngInfo> bySize;
    for (const auto& f : files) {
        std::smatch m;
        const std::string base = f.filename().string();
        ASSERT_TRUE(std::regex_match(base, m, name)) << base;
        const PngInfo info = InfoOf(f);
        EXPECT_EQ(std::to_string(info.width), m[1].str());
        EXPECT_EQ(std::to_string(info.height), m[2].str());
        EXPECT_EQ(info.channels, 3);
        bySize[m[1].str() + "x" + m[2].str()] = info;
        EXPECT_TRUE(Log::Contains("Took screenshot to: " + f.string(), LogLevel::Info)) << f;
    }
    // Keyed by size, the map shows that each resolution was written, where the file count alone
    // would also accept the same size twice.
    EXPECT_EQ(bySize.count("320x180"), 1u);
    EXPECT_EQ(bySize.count("200x100"), 1u);

    // The picture is the main camera's view: the red box in the middle, the background at the corner.
    int w = 0, h = 0, n = 0;
    // The names differ first at the size, so after sorting files[0] is the 200x100 picture. The
    // last argument forces three channels, which the step of 3 in the lookup below needs: the
    // centre pixel (100, 50) starts at byte (50 * 200 + 100) * 3 = 30300.
    stbi_uc* px = stbi_load(files[0].string().c_str(), &w, &h, &n, 3);
    ASSERT_TRUE(px);
    const auto at = [&](int x, int y) {
        return rendertest::Rgb{px[(y * w + x) * 3], px[(y * w + x) * 3 + 1], px[(y * w + x) * 3 + 2]};
    };
    EXPECT_TRUE(rendertest::Near(at(w / 2, h / 2), {255, 0, 0}));
    EXPECT_TRUE(rendertest::Near(at(2, 2), {0, 0, 255}));
    stbi_image_free(px);

    // The folder was offered to the system after each capture, as a file address.
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0], Links::FileUrl(fs::canonical(root / "screenshots").string()));
}

TEST_F(ScreenshotHandlerTest, ZeroSizeStopsTheRunWithAWarning) {
    // The entry with zero width sits between two usable ones. The first is still written, and the
    // absence of a 1280x720 file shows that the run ended there and did not just skip an entry.
    handler->Resolutions = {{1920, 1080}, {0, 720}, {1280, 720}};
    handler->OpenFileDirecoty = false;
    PressShotKey();
    const auto files = Files();
    ASSERT_EQ(files.size(), 1u);
    const PngInfo info = InfoOf(files[0]);
    EXPECT_EQ(info.width, 1920);
    EXPECT_EQ(info.height, 1080);
    EXPECT_TRUE(Log::Contains("Resolution can't be 0 !", LogLevel::Warning));
    EXPECT_TRUE(opened.empty());
}

TEST_F(ScreenshotHandlerTest, NoResolutionsWarnsAndWritesNothing) {
    PressShotKey();
    EXPECT_TRUE(Log::Contains("no resolution found !", LogLevel::Warning));
    EXPECT_TRUE(Files().empty());
}

TEST_F(ScreenshotHandlerTest, TransparentCapturesKeepAlphaAndOtherKeysDoNothing) {
    handler->Resolutions = {{64, 32}};
    handler->IsTransparent = true;
    handler->ShotKey = KeyCode::F9;
    // Space goes down while the shot key is F9, so this frame carries key input that must not
    // cause a capture.
    Input::QueueKey(KeyCode::Space, true);
    engine.Tick(0.016f);
    EXPECT_TRUE(Files().empty());
    PressShotKey();
    const auto files = Files();
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(InfoOf(files[0]).channels, 4);
}

TEST_F(ScreenshotHandlerTest, CaptureScalesByTheEnlargeFactor) {
    handler->OpenFileDirecoty = false;
    // Called directly, without a key press. The size in the name is the enlarged one, 100 * 2 by
    // 50 * 2, and matches the pixels.
    const std::string path = handler->Capture(100, 50, 2);
    EXPECT_EQ(InfoOf(path).width, 200);
    EXPECT_EQ(InfoOf(path).height, 100);
    EXPECT_NE(path.find("_ANDROID+screen_200x100_"), std::string::npos);
}
