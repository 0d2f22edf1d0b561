// The parks' courses and stunts in the real main game, each started from its entry in the title's modes
// list: a checkpoint course ridden to the finish, a fall off the harder course carried on from its
// checkpoint, stunts won through their gates and one failed by riding away from it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "e2e/E2eSupport.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

double T(const nlohmann::json* line) {
    return line ? (*line)["t"].get<double>() : -1;
}

std::vector<int> SavedValues(const e2e::Run& r, const std::string& key) {
    std::vector<int> out;
    for (const auto& l : r.lines)
        if (l.value("kind", "") == "save" && l.value("key", "") == key) out.push_back(l["value"].get<int>());
    return out;
}

const nlohmann::json* LogWith(const e2e::Run& r, const std::string& text) {
    for (const auto& l : r.lines)
        if (l.value("kind", "") == "log" && l.value("message", "").find(text) != std::string::npos) return &l;
    return nullptr;
}

// The shipped data with adverts switched off in the manager scene.
fs::path AdvertsOffAssets(const testing_support::TempDir& tmp) {
    const fs::path dir = tmp / "assets";
    nlohmann::json manager = e2e::LinkShippedAssetsExcept(dir, "Manager.json");
    for (auto& o : manager["objects"])
        if (o.value("name", "") == "AdsManager") o["components"][0]["isOn"] = false;
    std::ofstream(dir / "scenes" / "Manager.json") << manager.dump();
    return dir;
}

e2e::Run Play(const std::string& name, const std::string& script, double seconds,
              const std::string& extra = "") {
    return e2e::RunGame(name, "--seconds " + std::to_string(seconds) + " --dt 0.02 --seed 5 --input " +
                                  e2e::TestPath(script) + extra);
}

// A stunt won from its start: accepted, the whole course taken (at least `minSeconds` from the start to
// the gate), paid through the win panel, remembered, and nothing failed or logged as an error.
void ExpectStuntWon(const e2e::Run& r, int stunt, int price, double minSeconds) {
    const std::string n = std::to_string(stunt);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const auto* start = e2e::Find(r, "analytics", {{"name", "Stunt_" + n + "_Start"}});
    const auto* end = e2e::Find(r, "analytics", {{"name", "Stunt_" + n + "_End"}});
    ASSERT_TRUE(start && end) << r.trace;
    EXPECT_GT(T(end) - T(start), minSeconds) << "the whole course, not a short cut";
    ASSERT_NE(LogWith(r, "Win panel: You won: " + std::to_string(price)), nullptr) << r.trace;
    EXPECT_NE(e2e::Find(r, "save", {{"key", "IsWonStunt" + n}, {"value", true}}), nullptr);
    EXPECT_NE(e2e::Find(r, "save", {{"key", "Cash"}, {"value", price}}), nullptr);
    EXPECT_NE(LogWith(r, "Mission 2 completed: Win a stunt"), nullptr);
    EXPECT_EQ(e2e::Find(r, "sound", {{"clip", "audio/mission_failed.wav"}}), nullptr);
    EXPECT_EQ(e2e::Find(r, "log", {{"level", "error"}}), nullptr) << r.trace;
}

}  // namespace

// From the modes list to the foot of RampStunt on a bike; up the ramp, over both gaps and the humps at half
// throttle, through the four checkpoints in order to the finish: the price through the win panel, saved,
// and the course over.
TEST(CoursesScenario, RideRampStuntFromItsModeStartToTheFinishForItsPrice) {
    const auto r = Play("ramp_stunt_finish", "e2e/ramp_stunt_finish.json", 44);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    ASSERT_NE(LogWith(r, "Player gets into Motorbike(Clone) at (-360.0"), nullptr) << r.trace;
    const auto* start = e2e::Find(r, "analytics", {{"name", "RampStunt_Start"}});
    const auto* end = e2e::Find(r, "analytics", {{"name", "RampStunt_End"}});
    ASSERT_TRUE(start && end) << r.trace;
    EXPECT_EQ(SavedValues(r, "RampStuntcurrentCheckedPoint"), (std::vector<int>{-1, 0, 1, 2, 3, -1}));
    const auto* win = LogWith(r, "Win panel: Completed: 250");
    ASSERT_NE(win, nullptr) << r.trace;
    EXPECT_NEAR(T(win), T(end), 0.001);
    const auto* paid = e2e::Find(r, "save", {{"key", "Cash"}, {"value", 250}});
    ASSERT_NE(paid, nullptr);
    EXPECT_NEAR(T(paid), T(end), 0.001);
    EXPECT_NE(LogWith(r, "Mission 5 completed: Finish a checkpoint course"), nullptr);
    EXPECT_EQ(e2e::Find(r, "log", {{"level", "error"}}), nullptr) << r.trace;
}

// Up the harder course, through its start, then a swerve off the side of its first deck, 7 m down to the
// apron: the continue button is offered, taken (adverts are off, so at once), and the rider, put back on
// the start checkpoint, rides on over the first gap to the next checkpoint.
TEST(CoursesScenario, FallOffRampStunt2TakeTheContinueAndRideOnFromTheCheckpoint) {
    const testing_support::TempDir tmp("e2e-assets-ramp_stunt_2_fall");
    const auto r = Play("ramp_stunt_2_fall", "e2e/ramp_stunt_2_fall.json", 52,
                        " --assets '" + AdvertsOffAssets(tmp).string() + "'");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    ASSERT_NE(e2e::Find(r, "analytics", {{"name", "RampStunt_2_Start"}}), nullptr) << r.trace;
    EXPECT_EQ(LogWith(r, "could not be pressed"), nullptr) << "the continue button was up: " << r.trace;
    const auto* reached = LogWith(r, "RampStunt_2: back at checkpoint 0");
    ASSERT_NE(reached, nullptr) << r.trace;
    EXPECT_GE(T(reached), 34.0);
    EXPECT_EQ(SavedValues(r, "RampStunt_2currentCheckedPoint"), (std::vector<int>{-1, 0, 1}));
    const auto* next = e2e::Find(r, "save", {{"key", "RampStunt_2currentCheckedPoint"}, {"value", 1}});
    EXPECT_GT(T(next), T(reached));
    EXPECT_EQ(e2e::Find(r, "analytics", {{"name", "RampStunt_2_End"}}), nullptr);
    EXPECT_EQ(e2e::Find(r, "log", {{"level", "error"}}), nullptr) << r.trace;
}

// A car from the modes list rolls into Stunt 1's start, the offer is accepted: the boom goes, the car is
// put at the spawn point, and flat out it takes the ramp, the jump over the pit and the crates to the gate.
TEST(CoursesScenario, WinStunt1ThroughItsGate) {
    ExpectStuntWon(Play("stunt_1_win", "e2e/stunt_1_win.json", 47), 1, 300, 10.0);
}

// The bike stunt from its mode start, ridden straight at a steady part throttle: over both jumps, landing
// straight each time, over the humps, down and through the gate: paid, remembered, the mission counted.
TEST(CoursesScenario, WinStunt2OnTheBikeOverBothJumps) {
    const auto r = Play("stunt_2_win", "e2e/stunt_2_win.json", 46);
    ASSERT_NE(LogWith(r, "Player gets into Motorbike(Clone)"), nullptr) << r.trace;
    ExpectStuntWon(r, 2, 400, 15.0);
    EXPECT_EQ(e2e::Find(r, "sound", {{"clip", "audio/player_dead.wav"}}), nullptr) << "no crash on the way";
}

// Stunt 3 by car from its mode start: up to the chasm's edge, stopped there until the shuttle is back at
// the near side, onto it with the brakes held, across, off at the far side and through the gate.
TEST(CoursesScenario, WinStunt3RidingTheShuttleOverTheChasm) {
    // Over 50 s: the wait for the shuttle and the crossing on it.
    ExpectStuntWon(Play("stunt_3_win", "e2e/stunt_3_win.json", 88), 3, 500, 50.0);
}

// Stunt 4 by car from its mode start: a keyboard tap of the throttle (the car creeps a few metres, still on
// the start pad, so START is there to press), onto the lift, held there with the brakes while it rises (its
// sound on), off along the top of the tower, over the gap, down and through the gate.
TEST(CoursesScenario, WinStunt4TakingTheLiftUpTheTower) {
    const auto r = Play("stunt_4_win", "e2e/stunt_4_win.json", 61);
    ASSERT_NO_FATAL_FAILURE(ExpectStuntWon(r, 4, 600, 20.0));
    const nlohmann::json* lift = nullptr;
    for (const auto& l : r.lines)
        if (l.value("kind", "") == "sound" &&
            l.value("source", "").find("Stunt_4/Lift") != std::string::npos) {
            lift = &l;
            break;
        }
    ASSERT_NE(lift, nullptr) << "the lift ran: " << r.trace;
    EXPECT_GT(T(lift), T(e2e::Find(r, "analytics", {{"name", "Stunt_4_Start"}})));
    EXPECT_LT(T(lift), T(e2e::Find(r, "analytics", {{"name", "Stunt_4_End"}})));
}

// Stunt 3 driven straight on at half throttle, neither waiting for the shuttle nor stopping on it: the car
// goes over the edge into the chasm (the fall damages it) and nothing is won.
TEST(CoursesScenario, DrivenStraightOnStunt3EndsInTheChasm) {
    const auto r = Play("stunt_3_careless", "e2e/stunt_3_careless.json", 60);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const auto* start = e2e::Find(r, "analytics", {{"name", "Stunt_3_Start"}});
    ASSERT_NE(start, nullptr) << r.trace;
    const auto* hurt = e2e::Find(r, "vehicle", {{"event", "damaged"}});
    ASSERT_NE(hurt, nullptr) << r.trace;
    EXPECT_GT(T(hurt), T(start) + 10) << "at the chasm, not on the way there";
    EXPECT_EQ(e2e::Find(r, "analytics", {{"name", "Stunt_3_End"}}), nullptr);
    EXPECT_EQ(e2e::Find(r, "save", {{"key", "Cash"}}), nullptr);
    EXPECT_EQ(e2e::Find(r, "log", {{"level", "error"}}), nullptr) << r.trace;
}

// The bike stunt accepted, then the rider turns round and rides off west: past the fail distance the
// failure panel comes up, once, and nothing is won or paid.
TEST(CoursesScenario, FailStunt2ByRidingAway) {
    const auto r = Play("stunt_2_drive_away", "e2e/stunt_2_drive_away.json", 38);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const auto* start = e2e::Find(r, "analytics", {{"name", "Stunt_2_Start"}});
    ASSERT_NE(start, nullptr) << r.trace;
    int failed = 0;
    for (const auto& l : r.lines) failed += l.value("clip", "") == "audio/mission_failed.wav";
    EXPECT_EQ(failed, 1) << r.trace;
    EXPECT_NE(LogWith(r, "Stunt 2 failed"), nullptr) << r.trace;
    EXPECT_EQ(e2e::Find(r, "analytics", {{"name", "Stunt_2_End"}}), nullptr);
    EXPECT_EQ(e2e::Find(r, "save", {{"key", "Cash"}}), nullptr);
    EXPECT_EQ(e2e::Find(r, "log", {{"level", "error"}}), nullptr) << r.trace;
}
