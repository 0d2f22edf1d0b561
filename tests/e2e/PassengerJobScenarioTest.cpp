#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "e2e/E2eSupport.h"
#include "platform/storage/SaveStore.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

using e2e::Named;

// The game's own data with the main game's jobs narrowed to one pick-up point and one drop-off further
// up the same road (the first point offered is otherwise drawn at random), and the depot's bus parked in
// that road's northbound lane with the player at its driver's door, so that the drive is a straight line.
// Everything else is the shipped data.
fs::path JobAssets(const testing_support::TempDir& tmp) {
    const fs::path dir = tmp / "assets";
    nlohmann::json main = e2e::LinkShippedAssetsExcept(dir, "MainGame.json");
    nlohmann::json& city = Named(main["objects"], "City")["children"];
    nlohmann::json& manager = Named(Named(city, "Jobs")["children"], "PickDropManager")["components"][0];
    manager["PickUpTriggers"] = {{{"ref", "City/Jobs/PickUps/PickUp_1"}}};
    manager["DropPoints"] = {{{"ref", "City/Jobs/DropOffs/DropOff_3"}}};
    // The bus is for sale in the game; here it is the player's already.
    nlohmann::json& shops = Named(city, "Shops")["children"];
    shops.erase(std::remove_if(shops.begin(), shops.end(),
                               [](const nlohmann::json& o) { return o.value("name", "") == "BusForSale"; }),
                shops.end());
    nlohmann::json& bus = Named(Named(city, "Vehicles")["children"], "Bus");
    bus["position"] = {2.5, 0.03, -150};
    bus["rotation"] = {0, 0, 0};
    Named(main["objects"], "Player")["position"] = {-0.5, 0.03, -146};
    Named(main["objects"], "Player")["rotation"] = {0, 0, 0};
    Named(main["objects"], "CameraObject")["position"] = {-0.5, 1.63, -146};
    std::ofstream(dir / "scenes" / "MainGame.json") << main.dump();
    return dir;
}

double T(const nlohmann::json* line) {
    return line ? (*line)["t"].get<double>() : -1;
}

std::vector<const nlohmann::json*> LogsWith(const e2e::Run& r, const std::string& text) {
    std::vector<const nlohmann::json*> out;
    for (const auto& l : r.lines)
        if (l.value("kind", "") == "log" && l.value("message", "").find(text) != std::string::npos)
            out.push_back(&l);
    return out;
}

e2e::Run RunJob(const std::string& name, const std::string& script, double seconds,
                const std::function<void(const fs::path&)>& inspectData = {}) {
    const testing_support::TempDir tmp("e2e-assets-" + name);
    return e2e::RunGame(name,
                        "--assets '" + JobAssets(tmp).string() + "' --seconds " + std::to_string(seconds) +
                            " --dt 0.02 --seed 5 --input " + e2e::TestPath(script),
                        inspectData);
}

}  // namespace

// Get into the bus, drive up the road below the speed limit through the pick-up point where the
// passengers wait, and on to the drop-off: 100 cash, saved, and the next pick-up point offered at once.
TEST(PassengerJobScenario, CarryPassengersByBusToTheDropOffForOneHundredCash) {
    int storedCash = -1;
    const auto r = RunJob("passenger_job", "e2e/passenger_job.json", 60, [&](const fs::path& data) {
        platform::SaveStore store((data / platform::SaveStore::kFileName).string());
        storedCash = store.Load("Cash", -1);
    });
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const auto* sit = e2e::Find(r, "analytics", {{"name", "Vehicle_Bus_sit"}});
    const auto* pick = e2e::Find(r, "analytics", {{"name", "PickUp_Passenger"}});
    const auto* drop = e2e::Find(r, "analytics", {{"name", "Drop_Passenger"}});
    ASSERT_TRUE(sit && pick && drop) << r.trace;
    EXPECT_LT(T(sit), T(pick));
    EXPECT_LT(T(pick), T(drop));
    const auto boarded = LogsWith(r, "Passenger pick-up PickUp_1:");
    ASSERT_EQ(boarded.size(), 1u) << r.trace;
    EXPECT_NE((*boarded[0])["message"].get<std::string>().find("board Bus"), std::string::npos);
    EXPECT_FALSE(LogsWith(r, "take them to DropOff_3").empty());
    const auto win = LogsWith(r, "Win panel: Cash collected : 100");
    ASSERT_EQ(win.size(), 1u) << r.trace;
    EXPECT_NEAR(T(win[0]), T(drop), 0.001);
    const auto* saved = e2e::Find(r, "save", {{"key", "Cash"}, {"value", 100}});
    ASSERT_NE(saved, nullptr) << r.trace;
    EXPECT_NEAR(T(saved), T(drop), 0.001);
    // The next point is offered in the same frame (the list holds one point: the same point again).
    const auto offered = LogsWith(r, "Passenger pick-up PickUp_1 offered");
    ASSERT_EQ(offered.size(), 2u) << r.trace;
    EXPECT_NEAR(T(offered[1]), T(drop), 0.001);
    EXPECT_EQ(LogsWith(r, "Passenger job failed").size(), 0u);
    EXPECT_EQ(e2e::Find(r, "log", {{"level", "error"}}), nullptr) << r.trace;
    EXPECT_EQ(storedCash, 100) << "in the save store the game left behind";
}

// The same job, but the driver gets out with the passengers aboard and stays out: after 15 seconds the
// job fails, nothing is paid and the next pick-up point is offered.
TEST(PassengerJobScenario, FifteenSecondsOutOfTheBusFailTheJob) {
    const auto r = RunJob("passenger_job_failed", "e2e/passenger_job_failed.json", 64);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    ASSERT_NE(e2e::Find(r, "analytics", {{"name", "PickUp_Passenger"}}), nullptr) << r.trace;
    const auto out = LogsWith(r, "Passenger job: out of the vehicle, 15 s to get back in");
    const auto failed = LogsWith(r, "Passenger job failed");
    ASSERT_EQ(out.size(), 1u) << r.trace;
    ASSERT_EQ(failed.size(), 1u) << r.trace;
    EXPECT_NEAR(T(failed[0]) - T(out[0]), 15.0, 0.05);
    const auto* lose = e2e::Find(r, "sound", {{"clip", "audio/match_lose.wav"}});
    ASSERT_NE(lose, nullptr) << r.trace;
    EXPECT_NEAR(T(lose), T(failed[0]), 0.001);
    EXPECT_EQ(e2e::Find(r, "analytics", {{"name", "Drop_Passenger"}}), nullptr);
    EXPECT_EQ(e2e::Find(r, "save", {{"key", "Cash"}}), nullptr) << "nothing paid";
    const auto offered = LogsWith(r, "Passenger pick-up PickUp_1 offered");
    ASSERT_EQ(offered.size(), 2u) << r.trace;
    EXPECT_NEAR(T(offered[1]), T(failed[0]), 0.001);
    EXPECT_EQ(e2e::Find(r, "log", {{"level", "error"}}), nullptr) << r.trace;
}
