// Whole-game scenarios of the bike, the train and the sling shot, each started from the title screen and
// read from the run's trace.
#include <gtest/gtest.h>

#include <string>
#include <vector>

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

std::vector<const nlohmann::json*> SoundsOf(const e2e::Run& r, const std::string& clip) {
    std::vector<const nlohmann::json*> out;
    for (const auto& l : r.lines)
        if (l.value("kind", "") == "sound" && l.value("clip", "") == clip) out.push_back(&l);
    return out;
}

}  // namespace

// Rail Rush: from the platform into the train's cab, sound the horn and drive it once round the loop; let
// off on the far side and it stops at the station by itself.
TEST(VehicleExtrasScenario, DriveTheTrainOnceRoundTheLoopToTheStation) {
    const auto r = e2e::RunGame(
        "drive_train", "--seconds 122 --dt 0.02 --seed 3 --input " + e2e::TestPath("e2e/drive_train.json"));
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const auto* board = LogWith(r, "Player gets into Train at (-20.0");
    ASSERT_NE(board, nullptr) << r.trace;
    const auto horns = SoundsOf(r, "audio/train_horn.wav");
    ASSERT_EQ(horns.size(), 1u) << r.trace;
    EXPECT_GT(T(horns[0]), T(board));
    EXPECT_EQ((*horns[0])["source"], "City/Vehicles/Train/Horn");
    const auto* stop = LogWith(r, "Train stops at the station");
    ASSERT_NE(stop, nullptr) << r.trace;
    // A lap of the 1.87 km loop at the train's top speed of 22 m/s takes more than 80 s.
    EXPECT_GT(T(stop) - T(board), 85.0);
    const std::string said = (*stop)["message"];
    EXPECT_LT(std::stod(said.substr(said.find(", ") + 2)), 0.5) << said;
    EXPECT_EQ(e2e::Find(r, "log", {{"level", "error"}}), nullptr) << r.trace;
}
