#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <fstream>
#include <regex>

#include "e2e/E2eSupport.h"

namespace {

double T(const nlohmann::json* line) {
    return line ? (*line)["t"].get<double>() : -1;
}

// Times of every sound line of a clip, in order.
std::vector<double> SoundTimes(const e2e::Run& r, const std::string& clip) {
    std::vector<double> out;
    for (const auto& l : r.lines) {
        if (l.value("kind", "") == "sound" && l.value("clip", "") == clip)
            out.push_back(l["t"].get<double>());
    }
    return out;
}

// First log line whose message contains the text, or null.
const nlohmann::json* LogWith(const e2e::Run& r, const std::string& text) {
    for (const auto& l : r.lines) {
        if (l.value("kind", "") == "log" && l.value("message", "").find(text) != std::string::npos) return &l;
    }
    return nullptr;
}

// The position a log line names, "at (x, y, z)".
std::array<double, 3> PositionOf(const nlohmann::json* line) {
    std::smatch m;
    const std::string msg = (*line)["message"].get<std::string>();
    static const std::regex at(R"(at \(([-0-9.]+), ([-0-9.]+), ([-0-9.]+)\))");
    if (!std::regex_search(msg, m, at)) return {-1e9, -1e9, -1e9};
    return {std::stod(m[1]), std::stod(m[2]), std::stod(m[3])};
}

double ZOf(const nlohmann::json* line) {
    return PositionOf(line)[2];
}

// An object of the main game's scene file by its path of names, or null.
const nlohmann::json* SceneObject(const nlohmann::json& scene, const std::vector<std::string>& path) {
    const nlohmann::json* list = &scene["objects"];
    const nlohmann::json* found = nullptr;
    for (const std::string& name : path) {
        found = nullptr;
        for (const auto& o : *list)
            if (o.value("name", "") == name) found = &o;
        if (!found) return nullptr;
        if (found->contains("children")) list = &(*found)["children"];
    }
    return found;
}

}  // namespace

// Walk to the parked car, get in with the door motion, drive off, brake, and climb out by the slow exit.
TEST(VehicleScenario, WalkToAParkedCarDriveItAndClimbOut) {
    const auto r = e2e::RunGame("drive_parked", "--seconds 36 --dt 0.02 --seed 3 --input " +
                                                    e2e::TestPath("e2e/drive_parked_car.json"));
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const auto* sit = e2e::Find(r, "analytics", {{"name", "Vehicle_ParkedCar_sit"}});
    ASSERT_NE(sit, nullptr) << r.trace;
    const double entry = T(sit);
    EXPECT_NEAR(entry, 15.5, 0.1);  // the enter key
    const auto opens = SoundTimes(r, "audio/door_open.wav");
    const auto closes = SoundTimes(r, "audio/door_close.wav");
    ASSERT_EQ(opens.size(), 2u) << r.trace;
    ASSERT_EQ(closes.size(), 2u) << r.trace;
    // Getting in: the door opens after the 1.2 s walk and closes 3.7 s in, both at 1.5 times speed.
    EXPECT_NEAR(opens[0] - entry, 1.2 / 1.5, 0.05);
    EXPECT_NEAR(closes[0] - entry, 3.7 / 1.5, 0.05);

    const auto* enterLine = LogWith(r, "gets into ParkedCar");
    const auto* exitLine = LogWith(r, "leaves ParkedCar by the slow exit");
    ASSERT_TRUE(enterLine && exitLine) << r.trace;
    const double exit = T(exitLine);
    EXPECT_GE(exit - (entry + 5.1 / 1.5), 10.0) << "seated for at least 10 s before leaving";
    EXPECT_GT(ZOf(exitLine) - ZOf(enterLine), 30.0) << "the car was driven away from its parking place";
    // Getting out: braked to a stop over 0.4 s, the door opens 0.2 s later and closes 80/30 s in.
    EXPECT_NEAR(opens[1] - exit, 0.4 + 0.2, 0.05);
    EXPECT_NEAR(closes[1] - exit, 0.4 + 80.0 / 30, 0.05);
    EXPECT_EQ(e2e::Find(r, "log", {{"level", "error"}}), nullptr) << r.trace;
}

// Walk from the start to the hatchback in the city's car park, get in from the driver's side, drive out
// onto the street, turn into the southbound lane and run some tens of metres down it, brake and climb out.
TEST(VehicleScenario, WalkToACityCarAndDriveItDownTheStreet) {
    std::ifstream in(std::string(CITYDRIVE_SOURCE_DIR) + "/assets/scenes/MainGame.json");
    const nlohmann::json scene = nlohmann::json::parse(in);
    const nlohmann::json* parked = SceneObject(scene, {"City", "Vehicles", "Hatchback"});
    const nlohmann::json* street = SceneObject(scene, {"City", "Roads", "Road_NS2_2"});
    ASSERT_TRUE(parked && street);
    EXPECT_EQ((*parked)["prefab"], "prefabs/city/vehicles/Hatchback.json");

    const auto r = e2e::RunGame(
        "drive_city", "--seconds 30 --dt 0.02 --seed 3 --input " + e2e::TestPath("e2e/drive_city_car.json"));
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const auto* sit = e2e::Find(r, "analytics", {{"name", "Vehicle_Hatchback_sit"}});
    ASSERT_NE(sit, nullptr) << r.trace;
    EXPECT_NEAR(T(sit), 16.5, 0.1);  // the enter key
    const auto* enterLine = LogWith(r, "gets into Hatchback");
    const auto* exitLine = LogWith(r, "leaves Hatchback by the slow exit");
    ASSERT_TRUE(enterLine && exitLine) << r.trace;
    EXPECT_GE(T(exitLine) - T(enterLine), 10.0);
    // Got in where it was parked.
    const auto from = PositionOf(enterLine), to = PositionOf(exitLine);
    EXPECT_NEAR(from[0], (*parked)["position"][0].get<double>(), 0.2);
    EXPECT_NEAR(from[2], (*parked)["position"][2].get<double>(), 0.2);
    // Left it standing on the street, its length away down the lane from the car park's exit.
    const double cx = (*street)["position"][0], cz = (*street)["position"][2];
    const double hx = (*street)["scale"][0].get<double>() / 2, hz = (*street)["scale"][2].get<double>() / 2;
    EXPECT_LT(std::fabs(to[0] - cx), hx) << "on the street at x " << to[0];
    EXPECT_LT(std::fabs(to[2] - cz), hz) << "on the street at z " << to[2];
    EXPECT_GT(from[2] - to[2], 25.0) << "driven down the street";
    EXPECT_GT(std::hypot(to[0] - from[0], to[2] - from[2]), 30.0);
    EXPECT_EQ(LogWith(r, "Hatchback explodes"), nullptr) << r.trace;
    EXPECT_EQ(e2e::Find(r, "log", {{"level", "error"}}), nullptr) << r.trace;
}

// Ram the wall until the car explodes: the explosion sounds and the driver dies in it.
TEST(VehicleScenario, CrashingIntoAWallUntilTheCarExplodesKillsTheDriver) {
    const testing_support::TempDir assets("crash-wall-assets");
    const auto r = e2e::RunGame("crash_wall", "--seconds 60 --dt 0.02 --seed 3 --input " +
                                                  e2e::TestPath("e2e/crash_into_wall.json") +
                                                  e2e::AssetsWithoutCityTraffic(assets.path()));
    ASSERT_EQ(r.exitCode, 0) << r.output;
    ASSERT_NE(e2e::Find(r, "analytics", {{"name", "Vehicle_ParkedCar_sit"}}), nullptr) << r.trace;
    const auto* boom = LogWith(r, "ParkedCar explodes");
    const auto* dead = LogWith(r, "ParkedCar exploded with Player inside; the driver is dead");
    ASSERT_TRUE(boom && dead) << r.trace;
    const auto explosions = SoundTimes(r, "audio/car_explosion.wav");
    ASSERT_EQ(explosions.size(), 1u) << r.trace;
    EXPECT_NEAR(explosions[0], T(boom), 0.03);
    EXPECT_EQ(e2e::Find(r, "log", {{"level", "error"}}), nullptr) << r.trace;
}
