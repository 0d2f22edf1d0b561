#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <regex>
#include <string>
#include <vector>

#include "e2e/E2eSupport.h"

namespace {

// First log line whose message contains the text, or null.
const nlohmann::json* LogWith(const e2e::Run& r, const std::string& text) {
    for (const auto& l : r.lines) {
        if (l.value("kind", "") == "log" && l.value("message", "").find(text) != std::string::npos) return &l;
    }
    return nullptr;
}

double T(const nlohmann::json* line) {
    return line ? (*line)["t"].get<double>() : -1;
}

// Every position a log line names, "at (x, y, z)", in order.
std::vector<std::array<double, 3>> PositionsOf(const nlohmann::json* line) {
    std::vector<std::array<double, 3>> out;
    const std::string msg = (*line)["message"].get<std::string>();
    static const std::regex at(R"(at \(([-0-9.]+), ([-0-9.]+), ([-0-9.]+)\))");
    for (auto it = std::sregex_iterator(msg.begin(), msg.end(), at); it != std::sregex_iterator(); ++it) {
        out.push_back({std::stod((*it)[1]), std::stod((*it)[2]), std::stod((*it)[3])});
    }
    return out;
}

double SoundAt(const e2e::Run& r, const std::string& clip, double after) {
    for (const auto& l : r.lines) {
        if (l.value("kind", "") == "sound" && l.value("clip", "") == clip && l["t"].get<double>() >= after)
            return l["t"].get<double>();
    }
    return -1;
}

}  // namespace

// On foot in the main game: open the phone with its key, dial a wrong code on the keyboard (refused, in
// red), then a car's code on the phone's own keys; the car stands 5 m ahead a second later, and the
// player gets in and drives it away.
TEST(CheatScenario, DialAWrongCodeThenACarCodeAndDriveTheCar) {
    const auto r = e2e::RunGame(
        "cheat_phone", "--seconds 35 --dt 0.02 --seed 3 --input " + e2e::TestPath("e2e/cheat_phone.json"));
    ASSERT_EQ(r.exitCode, 0) << r.output;

    const auto* wrong = LogWith(r, "Entered Cheat Code: 123");
    ASSERT_NE(wrong, nullptr) << r.trace;
    EXPECT_NE(LogWith(r, "Cheat result: Incorrect Entry (refused)"), nullptr) << r.trace;
    // The refusal sounds after the second of processing, when the red text shows.
    EXPECT_NEAR(SoundAt(r, "audio/cheat_incorrect.wav", T(wrong)) - T(wrong), 1.0, 0.05);

    const auto* call = LogWith(r, "Entered Cheat Code: 2401");
    ASSERT_NE(call, nullptr) << r.trace;
    EXPECT_NE(LogWith(r, "Cheat result: CHEAT ENABLED Spawn Sedan (accepted)"), nullptr) << r.trace;
    const auto* placed = LogWith(r, "Cheat vehicle Sedan at");
    ASSERT_NE(placed, nullptr) << r.trace;
    EXPECT_NEAR(T(placed) - T(call), 1.0, 0.05);
    const auto at = PositionsOf(placed);
    ASSERT_EQ(at.size(), 2u);
    const auto& car = at[0];
    const auto& player = at[1];
    EXPECT_NEAR(std::hypot(car[0] - player[0], car[2] - player[2]), 5.0, 0.05) << "5 m in front";
    EXPECT_NEAR(car[1] - player[1], 2.0, 0.05) << "let down from 2 m";

    const auto* in = LogWith(r, "Player gets into Sedan");
    const auto* out = LogWith(r, "Player leaves Sedan");
    ASSERT_TRUE(in && out) << r.trace;
    const auto from = PositionsOf(in).at(0), to = PositionsOf(out).at(0);
    EXPECT_GT(std::hypot(to[0] - from[0], to[2] - from[2]), 10.0) << "driven away";
    EXPECT_EQ(e2e::Find(r, "log", {{"level", "error"}}), nullptr) << r.trace;
}

// The shipped game's zombie codes clone the arena's own zombie, and the arena's code puts the player at
// the arena's outside point.
TEST(CheatScenario, ABossZombieAheadThenTheZombieArenaCode) {
    const auto r = e2e::RunGame("cheat_zombies", "--seconds 26 --dt 0.02 --seed 3 --input " +
                                                     e2e::TestPath("e2e/cheat_zombies.json"));
    ASSERT_EQ(r.exitCode, 0) << r.output;

    const auto* call = LogWith(r, "Entered Cheat Code: 5029");
    ASSERT_NE(call, nullptr) << r.trace;
    EXPECT_NE(LogWith(r, "Cheat result: CHEAT ENABLED Boss Zombie (accepted)"), nullptr) << r.trace;
    const auto* placed = LogWith(r, "Cheat zombie of kind 2 at");
    ASSERT_NE(placed, nullptr) << r.trace;
    EXPECT_NEAR(T(placed) - T(call), 1.0, 0.05);

    ASSERT_NE(LogWith(r, "Entered Cheat Code: 3914"), nullptr) << r.trace;
    EXPECT_NE(LogWith(r, "Cheat result: Zombie Arena (accepted)"), nullptr) << r.trace;
    EXPECT_EQ(LogWith(r, "no zombie template"), nullptr) << r.trace;
    EXPECT_EQ(e2e::Find(r, "log", {{"level", "error"}}), nullptr) << r.trace;
}
