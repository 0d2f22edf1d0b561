/*
 * Runs the game from scripted input and checks the order and timing of its scene changes through
 * the events in the run's trace. One test follows a Play press through to the main game; the other
 * presses too early and expects no main game.
 */
#include <gtest/gtest.h>

#include "e2e/E2eSupport.h"
#include "support/TempDir.h"

namespace {
// Gives -1 for an event that never happened, so the lower bounds on times below fail for it
// instead of dereferencing null.
double T(const nlohmann::json* line) {
    return line ? (*line)["t"].get<double>() : -1;
}
}  // namespace

// Boot to the title, press Play at 7 s, and arrive in the main game behind the loading screen.
TEST(BootScenario, ManagerThenTitleThenMainGame) {
    const auto r = e2e::RunGame(
        "boot", "--seconds 15 --dt 0.02 --seed 3 --input " + e2e::TestPath("e2e/boot_to_game.json"));
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const double manager = T(e2e::Find(r, "scene", {{"event", "loaded"}, {"scene", "Manager"}}));
    const double title = T(e2e::Find(r, "scene", {{"event", "loaded"}, {"scene", "Title_Screen"}}));
    const double titleShown =
        T(e2e::Find(r, "scene", {{"event", "interface-shown"}, {"scene", "Title_Screen"}}));
    const double titleGone = T(e2e::Find(r, "scene", {{"event", "unloaded"}, {"scene", "Title_Screen"}}));
    const double game = T(e2e::Find(r, "scene", {{"event", "loaded"}, {"scene", "MainGame"}}));
    const double gameShown = T(e2e::Find(r, "scene", {{"event", "interface-shown"}, {"scene", "MainGame"}}));
    // Checked first because a missing event's -1 would pass the upper bound that follows.
    ASSERT_GE(manager, 0) << r.trace;
    EXPECT_LT(manager, 0.1);
    EXPECT_GE(title, 4.0);
    EXPECT_GE(titleShown, 5.0) << "the title's interface showed before the loading screen ended";
    EXPECT_LT(titleShown, 6.0);
    EXPECT_GE(titleGone, 11.0) << "Play at 7 s, then 4 s of loading animation";
    EXPECT_GE(game, titleGone);
    EXPECT_NEAR(gameShown, game + 1.0, 0.1);
    EXPECT_EQ(e2e::Find(r, "log", {{"level", "error"}}), nullptr) << r.trace;
    EXPECT_NE(e2e::Find(r, "scene", {{"event", "active"}, {"scene", "MainGame"}}), nullptr);
}

// Play pressed before the title's interface shows does nothing: the button is not pressable yet.
TEST(BootScenario, PlayIsNotPressableWhileTheLoadingScreenCoversIt) {
    const testing_support::TempDir dir("early-play");
    // 4.5 s falls between the title's load (4 s at the earliest) and its interface showing (5 s at
    // the earliest), as the boot test bounds them.
    const auto script =
        dir.Write("script.json", R"({"steps": [{"t": 4.5, "press": "Canvas/MainMenu/Play"}]})");
    // With 4 s of loading animation, a press taken at 4.5 s would bring the main game at about 8.5
    // s, well within these 12 s.
    const auto r = e2e::RunGame("early", "--seconds 12 --dt 0.02 --input " + script.string());
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(e2e::Find(r, "scene", {{"event", "loaded"}, {"scene", "MainGame"}}), nullptr) << r.trace;
}
