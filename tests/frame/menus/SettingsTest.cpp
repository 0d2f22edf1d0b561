/*
 * Checks how the settings panel picks a graphics level and a control scheme at start, applies what
 * the player presses and saves it. Open fakes a graphics memory size and builds a new engine and
 * panel, so calling it again after engine.reset() stands for the next start of the game. Saved
 * values live in a data folder kept for one case, while the graphics index, quality level and
 * memory size are static and are reset in TearDown. The memory bands have a table test of their
 * own that needs no engine.
 */
#include "frame/menus/Settings.h"

#include <gtest/gtest.h>

#include "frame/menus/QualityControl.h"
#include "frame/singletons/SaveConst.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/SystemInfo.h"
#include "platform/storage/SaveStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIService.h"
#include "support/TempDataDir.h"
#include "support/UiObjects.h"

using namespace platform;
using namespace game;
using namespace testing_support;

namespace {

// A settings panel as the title screen has it: four quality buttons and two control-scheme buttons, each
// with its tick, in a panel group; started on a device with the given graphics memory.
class SettingsTest : public ::testing::Test {
protected:
    void TearDown() override {
        SystemInfo::SetGraphicsMemorySize(0);
        QualitySettings::ResetToFile();
        Settings::GraphicsIndex = -1;
    }
    Settings* Open(int memoryMegabytes) {
        // The memory size must be set before the panel starts, because on a first run the level is
        // chosen from it.
        SystemInfo::SetGraphicsMemorySize(memoryMegabytes);
        engine = std::make_unique<Engine>();
        GameObject* canvas = UiCanvas("Canvas");
        GameObject* panel = UiChild(canvas, "Settings", {0, 0}, {1280, 720});
        auto* s = panel->AddComponent<Settings>();
        s->canvasGroup = panel->AddComponent<CanvasGroup>();
        // Button i and tick i share an index, which is also the level the button selects. The x
        // positions come out as -450, -150, 150 and 450, which keeps the buttons apart.
        for (int i = 0; i < 4; ++i) {
            Button* b = UiControl(panel, "Quality" + std::to_string(i), {-450.0f + i * 300, 100});
            s->graphicsToogles.emplace_back(b);
            s->checkmarks.emplace_back(UiChild(b->gameObject(), "Tick"));
        }
        // Index 0 is the arrows and index 1 the wheel, so a saved steeringWheel of true shows as
        // the second tick.
        for (int i = 0; i < 2; ++i) {
            Button* b = UiControl(panel, i == 0 ? "Arrows" : "Wheel", {-200.0f + i * 400, -100});
            s->SettingsButtons.emplace_back(b);
            s->checkmarksSettings.emplace_back(UiChild(b->gameObject(), "Tick"));
        }
        engine->Tick(0.02f);
        return s;
    }
    // Gives the ticks' own active flags in order, so one comparison proves both which tick is on
    // and that the others are off.
    static std::vector<bool> Ticks(const std::vector<Ref<GameObject>>& ticks) {
        std::vector<bool> out;
        for (const auto& t : ticks) out.push_back(t->activeSelf());
        return out;
    }

    // Declared ahead of the engine, so the folder outlives it when the fixture is destroyed.
    testing_support::TempDataDir dir;
    std::unique_ptr<Engine> engine;
};

}  // namespace

TEST(SettingsQuality, GraphicsMemoryBands) {
    struct Case {
        int megabytes, level, band, controlLevel;
    };
    // The rows sit on both sides of the limits: 1024 is still band 0 and 1025 is band 1. Bands 2
    // and 3 share level 3, and above 6144 no band matches, which gives level 0 and band -1.
    const Case cases[] = {{0, 0, 0, 0},    {1024, 0, 0, 0},  {1025, 2, 1, 1},
                          {2048, 2, 1, 1}, {3000, 3, 2, 2},  {4096, 3, 2, 2},
                          {6144, 3, 3, 3}, {6145, 0, -1, 0}, {8000, 0, -1, 0}};
    for (const Case& c : cases) {
        // 99 is not a band, so a call that left the output unwritten would fail the check.
        int band = 99;
        EXPECT_EQ(Settings::QualityForMemory(c.megabytes, &band), c.level) << c.megabytes;
        EXPECT_EQ(band, c.band) << c.megabytes;
        EXPECT_EQ(QualityControl::QualityForMemory(c.megabytes), c.controlLevel) << c.megabytes;
    }
}

TEST_F(SettingsTest, FirstRunChoosesByGraphicsMemoryAndSavesBothChoices) {
    Settings* s = Open(3000);
    EXPECT_EQ(Settings::GraphicsIndex, 3);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 3);
    EXPECT_EQ(SaveStore::Get().Load(SaveConst::graphicsSettings, -1), 3);
    EXPECT_TRUE(SaveStore::Get().Load(SaveConst::steeringWheel, false)) << "the steering wheel by default";
    EXPECT_EQ(Ticks(s->checkmarks), (std::vector<bool>{false, false, false, true}));
    EXPECT_EQ(Ticks(s->checkmarksSettings), (std::vector<bool>{false, true}));
    // The number in the log is the band, 2 for 3000 MB, and not the level, which is 3.
    EXPECT_TRUE(Log::Contains("Graphics MemorySize 2", LogLevel::Info));
    EXPECT_FLOAT_EQ(s->canvasGroup->alpha, 0) << "the panel starts hidden";

    // 8000 MB by itself would give level 0, so the 3 expected below cannot come from the device.
    engine.reset();
    Open(8000);
    EXPECT_EQ(Settings::GraphicsIndex, 3) << "a stored choice wins over the device";
}

TEST_F(SettingsTest, ChoicesMadeOnThePanelComeBackAtTheNextStart) {
    Settings* s = Open(8000);
    EXPECT_EQ(Settings::GraphicsIndex, 0);
    // The panel starts hidden, so it is opened before its buttons are pressed.
    s->SettingCanvas(true);
    ASSERT_TRUE(ui::PressButton("Canvas/Settings/Quality2"));
    ASSERT_TRUE(ui::PressButton("Canvas/Settings/Arrows"));
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 2);
    EXPECT_EQ(Ticks(s->checkmarks), (std::vector<bool>{false, false, true, false}));
    EXPECT_EQ(Ticks(s->checkmarksSettings), (std::vector<bool>{true, false}));

    // The engine, the shared store and the static choices are all dropped, so the values seen
    // after the next Open have to come from what was saved.
    engine.reset();
    SaveStore::CloseShared();
    Settings::GraphicsIndex = -1;
    QualitySettings::ResetToFile();
    s = Open(3000);
    EXPECT_EQ(Settings::GraphicsIndex, 2);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 2);
    // The fallback is true here, so a missing entry would fail just as a wrong one would.
    EXPECT_FALSE(SaveStore::Get().Load(SaveConst::steeringWheel, true));
    EXPECT_EQ(Ticks(s->checkmarks), (std::vector<bool>{false, false, true, false}));
    EXPECT_EQ(Ticks(s->checkmarksSettings), (std::vector<bool>{true, false}));
}
