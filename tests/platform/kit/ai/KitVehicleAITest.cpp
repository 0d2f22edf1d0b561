#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/carkit/CarRig.h"
#include "platform/core/Log.h"
#include "platform/kit/ai/KitVehicleAI.h"
#include "platform/kit/ai/KitWaypointPath.h"
#include "platform/kit/vehicle/KitVehicleCar.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"

using namespace platform;

namespace {

// A traffic car: the kit car controller driven by the kit's AI.
KitVehicleAI* TrafficCar(const std::string& name, Vec3 pos, float yaw, KitWaypointPath* path, int waypoint) {
    car_rig::CarParts p = car_rig::BuildBody(name, pos, yaw);
    auto* car = p.root->AddComponent<KitVehicleCar>();
    car->FrontLeftWheel = p.wheels[0];
    car->FrontRightWheel = p.wheels[1];
    car->RearLeftWheel = p.wheels[2];
    car->RearRightWheel = p.wheels[3];
    car->VehicleEngine.MaxVelocity = 20;
    car->VehicleEngine.TorqueForce = 3000;
    auto* ai = p.root->AddComponent<KitVehicleAI>();
    ai->vehicle = car;
    ai->WaypointPath = path;
    ai->CurrentWaypoint = waypoint;
    ai->PlanRouteToCurrentWaypoint();
    return ai;
}

KitWaypointPath* Path(const std::vector<Vec3>& points, bool loop) {
    GameObject* go = GameObject::Create("Path");
    for (std::size_t i = 0; i < points.size(); ++i) {
        GameObject* wp = GameObject::Create("Waypoint " + std::to_string(i));
        wp->transform()->SetParent(go->transform(), false);
        wp->transform()->SetPosition(points[i]);
    }
    auto* path = go->AddComponent<KitWaypointPath>();
    path->loop = loop;
    path->RefreshWaypoints();
    return path;
}

float DistanceToPath(const KitWaypointPath& path, Vec3 p) {
    p.y = 0;
    float best = 1e9f;
    const int n = path.WaypointCount();
    for (int i = 0; i < n; ++i) {
        Vec3 a = path.GetWaypointPosition(i), b = path.GetWaypointPosition((i + 1) % n);
        a.y = b.y = 0;
        const Vec3 ab = b - a;
        const float t = std::clamp(glm::dot(p - a, ab) / std::max(glm::dot(ab, ab), 1e-6f), 0.0f, 1.0f);
        best = std::min(best, glm::length(p - (a + ab * t)));
    }
    return best;
}

class KitVehicleAITest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetConsole(false);
        car_rig::FlatGround(300);
    }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) engine.Tick(0.02f);
    }
    Engine engine;
};

}  // namespace

TEST_F(KitVehicleAITest, DrivesThreeLapsOfAClosedTwentyWaypointPathStayingOnTheRoad) {
    // An oval road, 160 m by 100 m, with tighter bends at its ends.
    std::vector<Vec3> pts;
    for (int i = 0; i < 20; ++i) {
        const float a = 6.2831853f * static_cast<float>(i) / 20.0f;
        pts.push_back({80 * std::sin(a), 0, 50 * std::cos(a)});
    }
    KitWaypointPath* path = Path(pts, true);
    const Vec3 start = path->GetWaypointPosition(0);
    const Vec3 next = path->GetWaypointPosition(1);
    const float yaw = std::atan2(next.x - start.x, next.z - start.z) * kRad2Deg;
    KitVehicleAI* ai = TrafficCar("Traffic", start + Vec3(0, 0.3f, 0), yaw, path, 0);
    ai->VehicleSpeed = 14;
    EXPECT_EQ(ai->CurrentWaypoint, 1);  // it stands at waypoint 0, so the route starts at the next one

    int laps = 0, last = ai->CurrentWaypoint;
    float worst = 0, fastest = 0;
    for (int step = 0; step < 20000 && laps < 3; ++step) {
        Steps(1);
        if (ai->CurrentWaypoint < last) ++laps;
        last = ai->CurrentWaypoint;
        worst = std::max(worst, DistanceToPath(*path, ai->transform()->position()));
        fastest = std::max(fastest, ai->vehicle->ForwardSpeed());
    }
    EXPECT_EQ(laps, 3);
    EXPECT_LT(worst, 2.0f);
    EXPECT_GT(fastest, 10.0f);  // it really cruises, not crawls
    EXPECT_GT(ai->transform()->up().y, 0.95f);
    RecordProperty("worstOffsetMetres", std::to_string(worst));
}

TEST_F(KitVehicleAITest, StopsForThePlayerAndForStopVehicleAiThenDrivesOn) {
    KitWaypointPath* path = Path({{0, 0, 0}, {0, 0, 50}, {0, 0, 100}, {0, 0, 150}, {0, 0, 200}}, false);
    KitVehicleAI* ai = TrafficCar("Traffic", {0, 0.3f, -5}, 0, path, 0);
    ai->VehicleSpeed = 12;
    GameObject* player = GameObject::Create("Player");
    player->tag = "Player";
    player->transform()->SetPosition({0, 1, 60});
    player->AddComponent<BoxCollider>()->size = {0.6f, 1.8f, 0.6f};

    Steps(800);
    const float gap = player->transform()->position().z - ai->transform()->position().z;
    EXPECT_TRUE(ai->playerAhead());
    EXPECT_LT(std::abs(ai->vehicle->ForwardSpeed()), 0.3f);
    EXPECT_GT(gap, 2.15f + 0.3f);  // stopped short: the bonnet never reached the player
    EXPECT_LT(gap, 20.0f);

    player->SetActive(false);
    Steps(200);
    EXPECT_GT(ai->vehicle->ForwardSpeed(), 5.0f);

    ai->StopVehicleAi();
    Steps(300);
    EXPECT_LT(std::abs(ai->vehicle->ForwardSpeed()), 0.3f);
    const float held = ai->transform()->position().z;
    ai->SetVehicleSpeedAi();
    Steps(200);
    EXPECT_GT(ai->transform()->position().z, held + 5);

    // The end of an open path is a stop, not a crash into nothing.
    Steps(2000);
    EXPECT_LT(std::abs(ai->vehicle->ForwardSpeed()), 0.3f);
    EXPECT_LT(ai->transform()->position().z, 205.0f);
}

// Two drivers on crossing roads who would meet in the middle: one waits short of the crossing, the
// other goes, and neither ever comes near the other.
TEST_F(KitVehicleAITest, DriversOnCrossingRoadsGiveWayInsteadOfMeetingInTheMiddle) {
    KitWaypointPath* northbound =
        Path({{2.5f, 0, -60}, {2.5f, 0, -30}, {2.5f, 0, 0}, {2.5f, 0, 30}, {2.5f, 0, 90}}, false);
    KitWaypointPath* westbound =
        Path({{60, 0, 2.5f}, {30, 0, 2.5f}, {0, 0, 2.5f}, {-30, 0, 2.5f}, {-90, 0, 2.5f}}, false);
    // Equally far from the crossing at (2.5, 2.5), at the same speed.
    KitVehicleAI* a = TrafficCar("North", {2.5f, 0.3f, -57.5f}, 0, northbound, 1);
    KitVehicleAI* b = TrafficCar("West", {62.5f, 0.3f, 2.5f}, -90, westbound, 1);
    a->VehicleSpeed = b->VehicleSpeed = 10;
    float closest = 1e9f;
    bool waited[2] = {false, false};
    for (int i = 0; i < 1000; ++i) {
        Steps(1);
        closest = std::min(closest, glm::length(a->transform()->position() - b->transform()->position()));
        waited[0] = waited[0] || a->givingWay();
        waited[1] = waited[1] || b->givingWay();
    }
    EXPECT_NE(waited[0], waited[1]) << "exactly one gives way";
    EXPECT_GT(closest, 4.0f);
    // Both went on through.
    EXPECT_GT(a->transform()->position().z, 30);
    EXPECT_LT(b->transform()->position().x, -30);
}

// A pedestrian standing in the lane: the car slows and stops short of it, and drives on once it has gone.
TEST_F(KitVehicleAITest, SlowsAndStopsForAPedestrianInTheLane) {
    KitWaypointPath* path = Path({{0, 0, 0}, {0, 0, 50}, {0, 0, 100}, {0, 0, 150}}, false);
    KitVehicleAI* ai = TrafficCar("Traffic", {0, 0.3f, -5}, 0, path, 0);
    ai->VehicleSpeed = 12;
    GameObject* walker = GameObject::Create("Pedestrian");
    walker->transform()->SetPosition({0.4f, 0.9f, 70});
    auto* capsule = walker->AddComponent<CapsuleCollider>();
    capsule->height = 1.8f;
    capsule->radius = 0.3f;
    Steps(900);
    EXPECT_TRUE(ai->obstacleAhead());
    EXPECT_LT(std::abs(ai->vehicle->ForwardSpeed()), 0.3f);
    const float gap = 70 - ai->transform()->position().z;
    EXPECT_GT(gap, 2.15f + 0.3f);
    walker->SetActive(false);
    Steps(200);
    EXPECT_GT(ai->vehicle->ForwardSpeed(), 5.0f);
}

// The player always has the way: walking across the road ahead, or driving down the middle of it the
// other way, the traffic car stops short and lets the player by.
TEST_F(KitVehicleAITest, GivesThePlayerTheWayAcrossAndComingTheOtherWay) {
    const struct {
        const char* what;
        Vec3 from, velocity;
        float gap;         // never nearer than this, centre to centre
        bool standsAbeam;  // the car stands still while the player goes by alongside
    } cases[] = {{"walking across", {-7, 0.9f, 45}, {1.5f, 0, 0}, 3.0f, false},
                 {"driving the other way", {2.4f, 0.9f, 140}, {0, 0, -10}, 2.3f, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Engine world;
        car_rig::FlatGround(300);
        KitWaypointPath* path = Path({{0, 0, 0}, {0, 0, 50}, {0, 0, 100}, {0, 0, 150}, {0, 0, 200}}, false);
        KitVehicleAI* ai = TrafficCar("Traffic", {0, 0.3f, -5}, 0, path, 0);
        ai->VehicleSpeed = 10;
        GameObject* player = GameObject::Create("Player");
        player->tag = "Player";
        player->AddComponent<BoxCollider>()->size = {0.6f, 1.8f, 0.6f};
        auto* body = player->AddComponent<Rigidbody>();
        body->isKinematic = true;
        Vec3 at = c.from;
        float closest = 1e9f;
        bool gaveWay = false;
        float speedAbeam = 0;
        for (int i = 0; i < 900; ++i) {
            at += c.velocity * 0.02f;
            player->transform()->SetPosition(at);
            body->SetVelocity(c.velocity);
            world.Tick(0.02f);
            closest =
                std::min(closest, glm::length(player->transform()->position() - ai->transform()->position()));
            gaveWay = gaveWay || ai->givingWay();
            if (c.standsAbeam && std::abs(at.z - ai->transform()->position().z) < 2)
                speedAbeam = std::max(speedAbeam, std::abs(ai->vehicle->ForwardSpeed()));
        }
        EXPECT_TRUE(gaveWay);
        EXPECT_GT(closest, c.gap);
        EXPECT_LT(speedAbeam, 0.5f) << "it stood while the player went by";
        EXPECT_GT(ai->transform()->position().z, 60) << "and drove on once the player had gone by";
    }
}
