#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "e2e/E2eSupport.h"
#include "platform/storage/SaveStore.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

using e2e::Named;

// The shipped data, with the football mode's car and driver put inside the ground's entrance zone facing
// the pitch, the kick-off narrowed to the middle point (the draw is otherwise random), a 20 s period and,
// unless withPolice, no police team.
fs::path FootballAssets(const testing_support::TempDir& tmp, bool withPolice) {
    const fs::path dir = tmp / "assets";
    nlohmann::json main = e2e::LinkShippedAssetsExcept(dir, "MainGame.json");
    nlohmann::json& city = Named(main["objects"], "City")["children"];
    nlohmann::json& mode =
        Named(Named(Named(city, "Sites")["children"], "ModeSpawns")["children"], "FootballArena");
    Named(mode["children"], "VehicleSpawn")["position"] = {135, 0.03, -15};
    Named(mode["children"], "VehicleSpawn")["rotation"] = {0, 180, 0};
    Named(mode["children"], "PlayerSpawn")["position"] = {138.8, 0.08, -15};
    Named(mode["children"], "PlayerSpawn")["rotation"] = {0, -90, 0};
    nlohmann::json& ground = Named(Named(city, "Arenas")["children"], "FootballGround");
    ground["components"][1]["spawnCarPosition"] = {{{"ref", "City/Arenas/FootballGround/KickOff_2"}}};
    Named(ground["children"], "Clock")["components"][0]["RemainingTime"] = 20;
    if (!withPolice) ground["components"][1]["policeCarSpawnPositions"] = nlohmann::json::array();
    std::ofstream(dir / "scenes" / "MainGame.json") << main.dump();
    return dir;
}

std::vector<const nlohmann::json*> LogsWith(const e2e::Run& r, const std::string& text) {
    std::vector<const nlohmann::json*> out;
    for (const auto& l : r.lines)
        if (l.value("kind", "") == "log" && l.value("message", "").find(text) != std::string::npos)
            out.push_back(&l);
    return out;
}

double T(const nlohmann::json* line) {
    return line ? (*line)["t"].get<double>() : -1;
}

struct FootballRun {
    e2e::Run run;
    int storedCash = -1;
};

FootballRun PlayFootball(const std::string& name, bool withPolice, int seed) {
    const testing_support::TempDir tmp("e2e-assets-" + name);
    FootballRun out;
    out.run = e2e::RunGame(name,
                           "--assets '" + FootballAssets(tmp, withPolice).string() +
                               "' --seconds 46 --dt 0.02 --seed " + std::to_string(seed) + " --input " +
                               e2e::TestPath("e2e/" + name + ".json"),
                           [&](const fs::path& data) {
                               platform::SaveStore store((data / platform::SaveStore::kFileName).string());
                               out.storedCash = store.Load("Cash", -1);
                           });
    return out;
}

// The match as it starts and ends: accepted at the entrance, "Go!" 2.4 s later, the whistle 20 s after
// that (the clock stops at 0.9 s), and out through the result's button.
void ExpectMatchFrame(const e2e::Run& r, const std::string& result) {
    const auto* accept = e2e::Find(r, "analytics", {{"name", "Football_Accept"}});
    ASSERT_NE(accept, nullptr) << r.trace;
    const auto kickOff = LogsWith(r, "Football match: kick-off");
    ASSERT_EQ(kickOff.size(), 2u) << r.trace;  // the countdown, then "Go!"
    EXPECT_NEAR(T(kickOff[1]) - T(accept), 2.4, 0.05);
    const auto over = LogsWith(r, "Football match over: ");
    ASSERT_EQ(over.size(), 1u) << r.trace;
    EXPECT_NEAR(T(over[0]) - T(kickOff[1]), 20 - 0.9, 0.1);
    EXPECT_NE((*over[0])["message"].get<std::string>().find(result), std::string::npos)
        << (*over[0])["message"];
    const auto left = LogsWith(r, "Football match left");
    ASSERT_EQ(left.size(), 1u) << r.trace;
    EXPECT_GT(T(left[0]), T(over[0]));
    EXPECT_EQ(e2e::Find(r, "log", {{"level", "error"}}), nullptr) << r.trace;
}

}  // namespace

// From the modes list into the football ground's entrance, accept the match and drive from the kick-off
// straight through the ball into the far goal for the goal cash; the whistle, "YOU WIN!", and out.
TEST(ArenasScenario, FootballFromTheModesListDriveTheBallInForTheGoalCash) {
    const auto [r, storedCash] = PlayFootball("football_goal", false, 4);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    ExpectMatchFrame(r, "player 1 police 0: YOU WIN!");
    const auto* scored = e2e::Find(r, "analytics", {{"name", "Football_PlayerScored"}});
    ASSERT_NE(scored, nullptr) << r.trace;
    const auto win = LogsWith(r, "Win panel: Goal: 50");
    ASSERT_EQ(win.size(), 1u) << r.trace;
    EXPECT_NEAR(T(win[0]), T(scored), 0.001);
    EXPECT_EQ(storedCash, 50);
}

// Against the police team with the player's car driven out of the way: the police drive the ball into the
// player's goal; the whistle, "YOU LOSE!", and out.
TEST(ArenasScenario, FootballThePoliceTeamScoresAgainstAPlayerWhoStandsAside) {
    const auto [r, storedCash] = PlayFootball("football_police", true, 4);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    ExpectMatchFrame(r, "police 1: YOU LOSE!");
    EXPECT_EQ(e2e::Find(r, "analytics", {{"name", "Football_PlayerScored"}}), nullptr);
    EXPECT_LE(storedCash, 0);
}

// From the modes list to the zombie arena's gate on foot, in with the pistol, at least three zombies shot
// and each replaced at its own slot, then out by the exit button; an advert asked for on the way in and
// on the way out.
TEST(ArenasScenario, ZombieArenaKillThreeZombiesAndLeaveByTheExitButton) {
    const auto r = e2e::RunGame(
        "zombies", "--seconds 52 --dt 0.02 --seed 6 --input " + e2e::TestPath("e2e/zombie_arena.json"));
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const auto* enter = e2e::Find(r, "analytics", {{"name", "ZombieArena_Enter"}});
    ASSERT_NE(enter, nullptr) << r.trace;
    const auto down = LogsWith(r, "; another takes its place");
    EXPECT_GE(down.size(), 3u) << r.trace;
    const auto* left =
        LogsWith(r, "Zombie arena left").empty() ? nullptr : LogsWith(r, "Zombie arena left")[0];
    ASSERT_NE(left, nullptr) << r.trace;
    for (const auto* d : down) EXPECT_LT(T(d), T(left));
    EXPECT_EQ(e2e::Find(r, "log", {{"level", "error"}}), nullptr) << r.trace;
}
