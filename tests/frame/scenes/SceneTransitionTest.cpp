/*
 * Runs the scene flow from start-up to title, game and restart against small scene files written
 * to a temporary folder. Boot writes the manager scene with the wanted duration, creates the
 * engine and requests build index 0; Run then advances it in fixed frames. Timing is judged from
 * the trace captured in memory, which TimeOf searches by event and scene name, while the other
 * checks look at the engine's loaded scenes and the singletons.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "frame/scenes/SceneTransition.h"
#include "frame/scenes/UITurnOnOff.h"
#include "frame/singletons/SceneSingleton.h"
#include "platform/core/Log.h"
#include "platform/core/Trace.h"
#include "platform/data/ComponentRegistry.h"
#include "support/TempDir.h"

using namespace platform;
using namespace game;
namespace fs = std::filesystem;

namespace flowtest {
// A scene singleton of the game scene, to see which copy is registered after a restart.
class Ledger : public SceneSingleton<Ledger> {};
// Lets the scene loader create this component from the "Ledger" type name in the MainGame file
// below.
CD_COMPONENT(Ledger);
}  // namespace flowtest

namespace {

class SceneFlowTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetConsole(false);
        Trace::CaptureInMemory(true);
        root = tmp.path();
        fs::create_directories(root / "scenes");
        // Scenes are requested by buildIndex and found in the trace by their inner name, so
        // "Title_Screen" matters here and the file name Title.json does not.
        Write("scenes/Title.json", R"({"name": "Title_Screen", "buildIndex": 1, "objects": [
            {"name": "Canvas", "components": [{"type": "CanvasGroup"},
               {"type": "UITurnOnOff", "canvasGroups": [{"ref": "Canvas"}]}]}]})");
        Write("scenes/Main.json", R"({"name": "MainGame", "buildIndex": 2, "objects": [
            {"name": "Canvas", "components": [{"type": "CanvasGroup"},
               {"type": "UITurnOnOff", "canvasGroups": [{"ref": "Canvas"}]}]},
            {"name": "Ledger", "components": [{"type": "Ledger"}]}]})");
    }
    // The engine goes first, while trace capture is still on and its asset folder still exists.
    void TearDown() override {
        engine.reset();
        Trace::CaptureInMemory(false);
    }
    void Write(const std::string& rel, const std::string& text) { tmp.Write(rel, text); }
    // The duration is spliced into the JSON between two raw strings. The file has to be written
    // before the engine is created and asked for scene 0.
    void Boot(float duration) {
        Write("scenes/Manager.json", R"({"name": "Manager", "buildIndex": 0, "objects": [
            {"name": "Transition", "components": [{"type": "SceneTransition", "duration": )" +
                                         std::to_string(duration) + R"(,
               "loadingScreen": {"ref": "Loading"}, "tips": ["Drive safe"]}]},
            {"name": "Loading", "components": [{"type": "Text"}]}]})");
        Engine::Options o;
        o.assetRoot = root.string();
        engine = std::make_unique<Engine>(o);
        engine->LoadSceneAsync(0, LoadSceneMode::Single);
    }
    void Run(double seconds) {
        for (int i = 0, n = static_cast<int>(seconds / 0.02 + 0.5); i < n; ++i) engine->Tick(0.02f);
    }
    // Game time of the first trace line of a scene event, or -1.
    double TimeOf(const std::string& event, const std::string& scene) {
        for (const auto& l : Trace::Captured()) {
            if (l["kind"] == "scene" && l["event"] == event && l["scene"] == scene)
                return l["t"].get<double>();
        }
        return -1;
    }

    // Declared before the engine, so it is destroyed after it and the folder outlasts its user.
    testing_support::TempDir tmp{"flow"};

    fs::path root;
    std::unique_ptr<Engine> engine;
};

}  // namespace

TEST_F(SceneFlowTest, BootShowsTheTitleInterfaceNoEarlierThanFiveSeconds) {
    int loaded = 0;
    // The event is static and the handler captures a local counter, so the token is needed to
    // remove the handler before the test returns.
    const auto token = SceneTransition::OnGameLoaded.Add([&] { ++loaded; });
    Boot(2);
    // With a duration of 2 the title may load from 4 seconds on and show its interface one second
    // later. This stops at 3.9, just short of that; the next run reaches 5.9, past both.
    Run(3.9);
    EXPECT_EQ(engine->GetSceneByBuildIndex(1), nullptr) << "the title loaded before the animation ended";
    Run(2.0);
    const double loadedAt = TimeOf("loaded", "Title_Screen");
    const double shownAt = TimeOf("interface-shown", "Title_Screen");
    EXPECT_GE(loadedAt, 4.0);
    EXPECT_GE(shownAt, 5.0);
    EXPECT_LT(shownAt, 5.2);
    EXPECT_EQ(engine->GetActiveScene()->name, "Title_Screen");
    EXPECT_EQ(SceneTransition::instance()->CurrentLoadedSceneIndex, SceneIndexes::Title_Screen);
    EXPECT_EQ(loaded, 1);
    EXPECT_FALSE(SceneTransition::instance()->loadingScreen->activeSelf());

    // Into the game and back to the title: no second OnGameLoaded.
    SceneTransition::instance()->LoadScene(1, 2);
    Run(5.2);
    EXPECT_EQ(engine->GetSceneByBuildIndex(1), nullptr);
    ASSERT_NE(engine->GetSceneByBuildIndex(2), nullptr);
    EXPECT_EQ(engine->GetActiveScene()->name, "MainGame");
    SceneTransition::instance()->LoadScene(2, 1);
    Run(5.2);
    EXPECT_EQ(loaded, 1);
    SceneTransition::OnGameLoaded.Remove(token);
}

TEST_F(SceneFlowTest, ZeroDurationWaitsOnlyForTheOperationsAndOneSecond) {
    Boot(0);
    Run(1.5);
    const double loadedAt = TimeOf("loaded", "Title_Screen");
    const double shownAt = TimeOf("interface-shown", "Title_Screen");
    // TimeOf returns -1 for a missing event, which would pass the "less than 0.1" check below, so
    // its presence is asserted first.
    ASSERT_GE(loadedAt, 0);
    EXPECT_LT(loadedAt, 0.1);
    EXPECT_NEAR(shownAt - loadedAt, 1.0, 0.05);
}

TEST_F(SceneFlowTest, RestartUnloadsBeforeTheReloadWakesAndRegistersTheNewSingletons) {
    Boot(0);
    Run(1.5);
    SceneTransition::instance()->LoadScene(1, 2);
    Run(1.5);
    // A Ref turns false once its object is destroyed, so it can report the old copy's end where a
    // plain pointer could not.
    Ref<flowtest::Ledger> first(flowtest::Ledger::instance());
    ASSERT_TRUE(first);
    SceneTransition::instance()->RestartGameScene(2);
    Run(0.1);
    EXPECT_FALSE(first) << "the old copy outlived the restart";
    ASSERT_NE(flowtest::Ledger::instance(), nullptr) << "the new copy destroyed itself as a duplicate";
    EXPECT_NE(flowtest::Ledger::instance(), first.RawUnchecked());
    // The manager scene and the reloaded game scene; a third would mean that the old copy was
    // still loaded.
    EXPECT_EQ(engine->loadedScenes().size(), 2u);
}

TEST_F(SceneFlowTest, UITurnOnOffShowsAtOnceWithoutATransition) {
    Engine::Options o;
    o.assetRoot = root.string();
    // Skips Boot, so no manager scene is loaded and no SceneTransition exists. The interface must
    // then appear without waiting, and RequestOrLoadAlone must replace the only scene directly.
    engine = std::make_unique<Engine>(o);
    ASSERT_EQ(SceneTransition::instance(), nullptr);
    engine->LoadSceneAsync(2, LoadSceneMode::Single);
    Run(0.1);
    EXPECT_GE(TimeOf("interface-shown", "MainGame"), 0);
    SceneTransition::RequestOrLoadAlone(2, 1);
    Run(0.1);
    EXPECT_EQ(engine->loadedScenes().size(), 1u);
    EXPECT_EQ(engine->loadedScenes()[0]->name, "Title_Screen");
}
