// The main game's world has edges nobody goes past: a car driven flat out at the end of the long road or
// at the world's edge is stopped there, and whatever gets below the ground anyway is back on a road,
// upright, within seconds.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/kit/ai/KitWaypointPath.h"
#include "platform/kit/vehicle/KitVehicle.h"
#include "platform/physics/Rigidbody.h"
#include "support/TempDataDir.h"
#include "vehicles/DriveVehicles.h"

using namespace platform;

namespace {

class WorldBoundsTest : public ::testing::Test {
protected:
    testing_support::TempDataDir data;
    Engine engine;
    GameObject* player = nullptr;
    game::DriveVehicles* drive = nullptr;
    KitVehicle* car = nullptr;

    void SetUp() override {
        Input::Reset();
        ASSERT_NE(engine.LoadSceneFileNow("scenes/MainGame.json", LoadSceneMode::Single), nullptr);
        Run(0.5f);
        player = engine.Find("Player");
        drive = player->GetComponent<game::DriveVehicles>();
        car = engine.Find("Vehicles/ParkedCar")->GetComponent<KitVehicle>();
        ASSERT_TRUE(drive && car);
    }
    void TearDown() override { Input::Reset(); }

    void Run(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds / 0.02f + 0.5f); ++i) engine.Tick(0.02f);
    }
    // The car stands at `at` facing `yaw` with the player in it.
    void Seat(Vec3 at, float yaw) {
        car->transform()->SetPositionAndRotation(at, QuatFromEuler({0, yaw, 0}));
        player->transform()->SetPosition(at + Vec3(-3, 0, 0));
        Run(0.2f);
        drive->VehicleToDrive = car;
        drive->DriveVehicle();
        Run(4);
        ASSERT_TRUE(drive->IsDriving);
    }
    // Distance in the ground plane from p to the nearest waypoint of the traffic paths.
    float FromTheRoad(Vec3 p) const {
        float best = 1e9f;
        for (KitWaypointPath* path :
             engine.Find("City/TrafficPaths")->GetComponentsInChildren<KitWaypointPath>())
            for (const Vec3& w : path->waypointPositions)
                best = std::min(best, glm::length(Vec2(w.x - p.x, w.z - p.z)));
        return best;
    }
};

}  // namespace

TEST_F(WorldBoundsTest, AFlatOutCarIsStoppedAtTheLongRoadsEndAndAtTheWorldsEdge) {
    const Vec3 end = engine.Find("City/Sites/LongRoadEnd")->transform()->position();
    const Vec3 lastStretch = engine.Find("City/Roads/LongRoad/Segment_50")->transform()->position();
    const Vec3 ahead = glm::normalize(Vec3(end.x - lastStretch.x, 0, end.z - lastStretch.z));
    struct Case {
        const char* what;
        Vec3 start, ahead;
        float limit;  // how far along `ahead` from `start` the car may come
    };
    const Case cases[] = {
        // The barrier stands 11 m round the turning circle's centre.
        {"the long road's end", end - ahead * 30.0f, ahead, 30 + 11},
        // The wall stands 2 m inside the ground's east edge (x 900).
        {"the world's east edge", {850, 0.1f, 300}, {1, 0, 0}, 48},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Seat(c.start + Vec3(0, 0.1f, 0), std::atan2(c.ahead.x, c.ahead.z) * kRad2Deg);
        Input::QueueAxis("Vertical", 1);
        float farthest = 0, lowest = 1e9f;
        for (int i = 0; i < 600; ++i) {
            engine.Tick(0.02f);
            const Vec3 p = car->transform()->position();
            farthest = std::max(farthest, glm::dot(p - c.start, c.ahead));
            lowest = std::min(lowest, p.y);
        }
        Input::QueueAxis("Vertical", 0);
        EXPECT_GT(farthest, 15) << "it got going";
        EXPECT_LT(farthest, c.limit);
        EXPECT_GT(lowest, -0.5f) << "it stayed on the ground";
        EXPECT_FALSE(Log::Contains("fell out of the world", LogLevel::Info));
        drive->ExitVehicle();
        Run(4);
    }
}

TEST_F(WorldBoundsTest, BelowTheGroundThePlayerIsBackOnARoadUprightWithinFiveSeconds) {
    for (const bool driving : {false, true}) {
        SCOPED_TRACE(driving ? "in a car" : "on foot");
        if (driving) Seat({-4.6f, 0.1f, -32}, 0);
        Transform* lost = driving ? car->transform() : player->transform();
        lost->SetPositionAndRotation({40, -3, -60}, QuatFromEuler({70, 0, 30}));
        float seconds = 0;
        for (; seconds < 5 && !(lost->position().y > -0.5f && FromTheRoad(lost->position()) < 1);
             seconds += 0.02f)
            engine.Tick(0.02f);
        EXPECT_LT(seconds, 5);
        Run(1);  // settled where it was put
        EXPECT_GT(lost->position().y, -0.5f);
        EXPECT_LT(FromTheRoad(lost->position()), 1.5f);
        EXPECT_GT(glm::dot(lost->up(), Vec3(0, 1, 0)), 0.95f) << "upright";
        EXPECT_EQ(drive->IsDriving, driving) << "still in the car it was driving";
        if (driving) {
            EXPECT_LT(glm::length(player->transform()->position() - lost->position()), 2)
                << "and in its seat";
        }
        if (driving) drive->ExitVehicle();
        Run(4);
    }
}
