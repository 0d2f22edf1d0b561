// What a player meets in the first minutes, end to end: the music, and a way on after dying.
#include <gtest/gtest.h>

#include "e2e/E2eSupport.h"

namespace {

double T(const nlohmann::json* line) {
    return line ? (*line)["t"].get<double>() : -1;
}

const nlohmann::json* LogWith(const e2e::Run& r, const std::string& text) {
    for (const auto& l : r.lines) {
        if (l.value("kind", "") == "log" && l.value("message", "").find(text) != std::string::npos) return &l;
    }
    return nullptr;
}

}  // namespace

// The title plays its menu loop, the main game its city ambience, both on the music source.
TEST(PlayabilityScenario, TheTitleLoopAndTheCityAmbiencePlay) {
    const auto r = e2e::RunGame(
        "music", "--seconds 14 --dt 0.02 --seed 3 --input " + e2e::TestPath("e2e/boot_to_game.json"));
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const auto* menu =
        e2e::Find(r, "sound", {{"clip", "audio/menu_loop.wav"}, {"source", "AudioManager/Music"}});
    const auto* city =
        e2e::Find(r, "sound", {{"clip", "audio/city_ambience.wav"}, {"source", "AudioManager/Music"}});
    ASSERT_TRUE(menu && city) << r.trace;
    const double title = T(e2e::Find(r, "scene", {{"event", "loaded"}, {"scene", "Title_Screen"}}));
    const double game = T(e2e::Find(r, "scene", {{"event", "loaded"}, {"scene", "MainGame"}}));
    EXPECT_NEAR(T(menu), title, 0.1);
    EXPECT_NEAR(T(city), game, 0.1);
    EXPECT_NEAR((*city)["volume"].get<double>(), 0.5, 1e-6);
}

// Ram the wall until the car explodes with the driver in it: the death screen offers a way on, and
// Play Again puts the player in a fresh game.
TEST(PlayabilityScenario, AfterDyingInAWreckPlayAgainStartsAFreshGame) {
    const testing_support::TempDir assets("play-again-assets");
    const auto r = e2e::RunGame("play_again", "--seconds 45 --dt 0.02 --seed 3 --input " +
                                                  e2e::TestPath("e2e/die_and_play_again.json") +
                                                  e2e::AssetsWithoutCityTraffic(assets.path()));
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const auto* dead = LogWith(r, "exploded with Player inside; the driver is dead");
    ASSERT_NE(dead, nullptr) << r.trace;
    EXPECT_LT(T(dead), 37.0) << "dead before Play Again is pressed";
    double reloaded = -1;
    for (const auto& l : r.lines) {
        if (l.value("kind", "") == "scene" && l.value("event", "") == "loaded" &&
            l.value("scene", "") == "MainGame" && l["t"].get<double>() > T(dead))
            reloaded = l["t"].get<double>();
    }
    EXPECT_GT(reloaded, 37.0) << r.trace;
    EXPECT_EQ(e2e::Find(r, "log", {{"level", "error"}}), nullptr) << r.trace;
}
