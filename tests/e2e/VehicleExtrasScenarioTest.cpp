// Whole-game scenarios of the bike, the train and the sling shot, each started from the title screen and
// read from the run's trace.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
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

// The game's data with the main game changed for one scenario: links to everything else, and the main
// game's scene edited by `edit`.
class AssetsWith {
public:
    template <class Edit>
    AssetsWith(const std::string& label, Edit edit) : dir_("assets-" + label) {
        namespace fs = std::filesystem;
        const fs::path source = fs::path(CITYDRIVE_SOURCE_DIR) / "assets";
        for (const auto& entry : fs::directory_iterator(source)) {
            if (entry.path().filename() != "scenes")
                fs::create_symlink(entry.path(), dir_.path() / entry.path().filename());
        }
        const fs::path scenes = dir_.Dir("scenes");
        for (const auto& entry : fs::directory_iterator(source / "scenes")) {
            if (entry.path().filename() != "MainGame.json")
                fs::create_symlink(entry.path(), scenes / entry.path().filename());
        }
        std::ifstream in(source / "scenes" / "MainGame.json");
        nlohmann::json scene = nlohmann::json::parse(in);
        edit(scene);
        std::ofstream(scenes / "MainGame.json") << scene.dump();
    }
    std::string path() const { return dir_.path().string(); }

private:
    testing_support::TempDir dir_;
};

}  // namespace

// In the stunt park, a car a few metres short of the sling shot: drive into the cradle, back away to draw
// it, let go of the pedal, and the car is launched east along the lane and over the ramp.
TEST(VehicleExtrasScenario, LaunchACarFromTheSlingShotInTheStuntPark) {
    const AssetsWith assets("sling", [](nlohmann::json& scene) {
        for (auto& o : scene["objects"]) {
            if (o.value("name", "") != "Player") continue;
            o["position"] = {25.5, 0.05, -301.4};
            o["rotation"] = {0, 180, 0};
        }
        scene["objects"].push_back({{"prefab", "prefabs/city/vehicles/Hatchback.json"},
                                    {"name", "SlingCar"},
                                    {"position", {25, 0.05, -304}},
                                    {"rotation", {0, 90, 0}}});
    });
    const auto r =
        e2e::RunGame("sling_shot", "--assets " + assets.path() + " --seconds 40 --dt 0.02 --seed 3 --input " +
                                       e2e::TestPath("e2e/sling_shot_launch.json"));
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const auto* hook = LogWith(r, "Sling hooks SlingCar");
    const auto* launch = LogWith(r, "Sling launches SlingCar at ");
    const auto* left = LogWith(r, "Player leaves SlingCar");
    ASSERT_TRUE(hook && launch && left) << r.trace;
    EXPECT_GT(T(launch), T(hook) + 2);
    // Drawn most of the rope's length back: it leaves at over 15 m/s.
    const std::string said = (*launch)["message"];
    const double speed = std::stod(said.substr(said.find(" at ") + 4));
    EXPECT_GT(speed, 15) << said;
    // Out of the lane, over the ramp 60 m on and beyond it.
    const std::string where = (*left)["message"];
    const double x = std::stod(where.substr(where.rfind("at (") + 4));
    EXPECT_GT(x, 110) << where;
    EXPECT_EQ(LogWith(r, "SlingCar explodes"), nullptr) << r.trace;
    EXPECT_EQ(e2e::Find(r, "log", {{"level", "error"}}), nullptr) << r.trace;
}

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
