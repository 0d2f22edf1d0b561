// The playing interface end to end: the title's settings, the pause menu's ways out, and the death
// screen's timing.
#include <gtest/gtest.h>

#include "e2e/E2eSupport.h"

namespace {

using nlohmann::json;

// Every trace line of a kind whose fields match, in order.
std::vector<const json*> All(const e2e::Run& r, const std::string& kind, const json& match) {
    std::vector<const json*> out;
    for (const auto& l : r.lines) {
        if (l.value("kind", "") != kind) continue;
        bool ok = true;
        for (auto& [k, v] : match.items()) ok = ok && l.contains(k) && l[k] == v;
        if (ok) out.push_back(&l);
    }
    return out;
}

double T(const json* l) {
    return (*l)["t"].get<double>();
}
long Frame(const json* l) {
    return (*l)["frame"].get<long>();
}
// Seconds the game's clock stood still between two lines (the run steps 0.02 s a frame).
double Stood(const json* from, const json* to) {
    return static_cast<double>(Frame(to) - Frame(from)) * 0.02 - (T(to) - T(from));
}

}  // namespace

// Title: settings, quality 3 then 0, back, play; in the game: pause with the HUD button, restart; pause
// with Escape, back to the title, which asks for an interstitial 2 s after it shows.
TEST(HudScenario, SettingsThenPauseRestartAndBackToTheTitle) {
    const auto r = e2e::RunGame(
        "menus", "--seconds 36 --dt 0.02 --seed 3 --input " + e2e::TestPath("e2e/menus_pause_restart.json"));
    ASSERT_EQ(r.exitCode, 0) << r.output;
    // Saved at the title's start, at each press, and again at the next start of the title.
    const auto saves = All(r, "save", {{"key", "graphicsSettings"}});
    ASSERT_EQ(saves.size(), 4u) << r.trace;
    EXPECT_NEAR(T(saves[1]), 7.3, 0.03);
    EXPECT_EQ((*saves[1])["value"], 3);
    EXPECT_NEAR(T(saves[2]), 7.5, 0.03);
    EXPECT_EQ((*saves[2])["value"], 0);
    EXPECT_EQ((*saves[3])["value"], 0) << "the chosen level is what the title starts with again";

    const auto games = All(r, "scene", {{"event", "active"}, {"scene", "MainGame"}});
    const auto hidden = All(r, "scene", {{"event", "interface-hidden"}, {"scene", "MainGame"}});
    const auto titles = All(r, "scene", {{"event", "active"}, {"scene", "Title_Screen"}});
    ASSERT_EQ(games.size(), 2u) << "the game, then its restart: " << r.trace;
    ASSERT_EQ(titles.size(), 2u) << r.trace;
    // Paused 1 s with the HUD's button before Restart (the transition hides the interface at once).
    const auto* restartAd = e2e::Find(r, "ad", {{"event", "interstitial_show_failed"}});
    ASSERT_TRUE(restartAd) << "Restart asks for an interstitial";
    EXPECT_NEAR(Stood(games[0], restartAd), 1.0, 0.05);
    const auto* restartHide = hidden[hidden.size() - 3];  // the restart's, after the two loads' own
    EXPECT_NEAR(T(restartHide), T(restartAd), 0.03);
    EXPECT_LT(Frame(restartHide), Frame(games[1]));
    // After the restart time runs again until Escape pauses it for 1 s; then the title.
    const auto* homeHide = hidden.back();
    EXPECT_GT(T(homeHide), T(games[1]) + 2.5) << "the clock ran after the restart";
    EXPECT_NEAR(Stood(games[1], homeHide), 1.0, 0.05);
    EXPECT_GT(Frame(titles[1]), Frame(homeHide));
    const auto ads = All(r, "ad", {{"event", "interstitial_show_failed"}});
    ASSERT_EQ(ads.size(), 2u) << r.trace;
    EXPECT_NEAR(T(ads[1]) - T(titles[1]), 2.0 - 1.0, 0.05)
        << "2 s after the menu starts, which is 1 s before its interface shows";
    EXPECT_EQ(e2e::Find(r, "log", {{"level", "error"}}), nullptr) << r.trace;
}

// Ram the wall until the car explodes with the driver in it: the death screen comes up with the failure
// sound 1.5 s after the death and asks for an interstitial once it is fully shown, 0.5 s later (Play
// Again's fresh game is PlayabilityScenario's check on the same run).
TEST(HudScenario, DeathScreenSoundAndInterstitialTiming) {
    const testing_support::TempDir assets("death-assets");
    const auto r = e2e::RunGame("death", "--seconds 40 --dt 0.02 --seed 3 --input " +
                                             e2e::TestPath("e2e/die_and_play_again.json") +
                                             e2e::AssetsWithoutCityTraffic(assets.path()));
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const auto* death = e2e::Find(r, "analytics", {{"name", "Player_Death"}});
    ASSERT_TRUE(death) << r.trace;
    const auto* failed = e2e::Find(r, "sound", {{"clip", "audio/mission_failed.wav"}});
    const auto* ad = e2e::Find(r, "ad", {{"event", "interstitial_show_failed"}});
    ASSERT_TRUE(failed && ad) << r.trace;
    EXPECT_NEAR(T(failed) - T(death), 1.5, 0.03);
    EXPECT_NEAR(T(ad) - T(death), 2.0, 0.03);
    EXPECT_EQ(All(r, "analytics", {{"name", "Player_Death"}}).size(), 1u);
    EXPECT_EQ(e2e::Find(r, "log", {{"level", "error"}}), nullptr) << r.trace;
}
