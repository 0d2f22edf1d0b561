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
    KitVehicleAI* ai = car_rig::KitTrafficCar(name, pos, yaw);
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

// In a turn the sensors look straight along the car, past its path: a player standing beside the way it
// turns is driven by, not waited for in the middle of the turn; one on that way is stopped for.
TEST_F(KitVehicleAITest, APlayerBesideTheTurnIsDrivenByAndOneOnItsWayStoppedFor) {
    const struct {
        const char* what;
        Vec3 player;
        bool stopsFor;
    } cases[] = {{"straight ahead of the turn, off its way", {1, 1, 7}, false},
                 {"on the road out of the turn", {-30, 1, 10}, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Engine world;
        car_rig::FlatGround(300);
        std::vector<Vec3> points = {{0, 0, -60}, {0, 0, -30}, {0, 0, 0}};
        for (int i = 1; i <= 6; ++i) {  // a quarter circle of 10 m round (-10, 0, 0)
            const float a = 1.5707963f * static_cast<float>(i) / 6;
            points.push_back({-10 + 10 * std::cos(a), 0, 10 * std::sin(a)});
        }
        points.push_back({-40, 0, 10});
        points.push_back({-90, 0, 10});
        KitWaypointPath* path = Path(points, false);
        KitVehicleAI* ai = TrafficCar("Traffic", {0, 0.3f, -62}, 0, path, 0);
        ai->VehicleSpeed = 8;
        GameObject* player = GameObject::Create("Player");
        player->tag = "Player";
        player->transform()->SetPosition(c.player);
        player->AddComponent<BoxCollider>()->size = {0.6f, 1.8f, 0.6f};
        for (int i = 0; i < 1000; ++i) world.Tick(0.02f);
        const Vec3 at = ai->transform()->position();
        if (c.stopsFor) {
            EXPECT_LT(std::abs(ai->vehicle->ForwardSpeed()), 0.3f);
            EXPECT_GT(at.x, c.player.x + 2.5f) << "stopped short of the player";
        } else {
            EXPECT_LT(at.x, -60) << "held in the turn at " << at.x << ", " << at.z;
        }
    }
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

namespace {

// A crossroads of two-lane roads through the origin, one lane each way: the eastbound lane with a right
// turn south and a left turn north, each a quarter circle of its own path leading on into the lane it
// joins (the way the city's junctions are laid out).
struct Crossroads {
    KitWaypointPath* east;   // z = -2.5, x -80 .. 80
    KitWaypointPath* west;   // z = 2.5, x 80 .. -80
    KitWaypointPath* south;  // x = -2.5, z 80 .. -80
    KitWaypointPath* north;  // x = 2.5, z -80 .. 80
    KitWaypointPath* right;  // east -> south
    KitWaypointPath* left;   // east -> north
};

std::vector<Vec3> Straight(Vec3 from, Vec3 step, int n) {
    std::vector<Vec3> out;
    for (int i = 0; i < n; ++i) out.push_back(from + step * static_cast<float>(i));
    return out;
}

std::vector<Vec3> QuarterCircle(Vec3 centre, Vec3 start, Vec3 end, int steps) {
    std::vector<Vec3> out;
    for (int i = 0; i <= steps; ++i) {
        const float t = 1.5707963f * static_cast<float>(i) / static_cast<float>(steps);
        out.push_back(centre + start * std::cos(t) + end * std::sin(t));
    }
    return out;
}

Crossroads MakeCrossroads() {
    Crossroads c{};
    // Waypoints every 10 m with one 8 m short of the middle on each way in, where the turns begin.
    c.east = Path(Straight({-78, 0, -2.5f}, {10, 0, 0}, 17), false);   // ..., -8, 2, ...
    c.west = Path(Straight({78, 0, 2.5f}, {-10, 0, 0}, 17), false);    // ..., 8, -2, ...
    c.south = Path(Straight({-2.5f, 0, 78}, {0, 0, -10}, 17), false);  // ..., 8, -2, -12, ...
    c.north = Path(Straight({2.5f, 0, -78}, {0, 0, 10}, 17), false);   // ..., -8, 2, 12, ...
    c.right = Path(QuarterCircle({-8, 0, -8}, {0, 0, 5.5f}, {5.5f, 0, 0}, 4), false);
    c.left = Path(QuarterCircle({-8, 0, 8}, {0, 0, -10.5f}, {10.5f, 0, 0}, 7), false);
    c.right->giveWay = c.left->giveWay = true;
    // East's waypoint 7 is at x = -8: the turns start there and join south at z = -8 / north at z = 8,
    // going on at the next waypoint of each.
    c.east->branches = {{7, c.right, 0}, {7, c.left, 0}};
    c.right->branches = {{4, c.south, 9}};  // south's waypoint 9 is at z = -12
    c.left->branches = {{7, c.north, 9}};   // north's waypoint 9 is at z = 12
    return c;
}

float DistanceToLine(const std::vector<Vec3>& line, Vec3 p) {
    p.y = 0;
    float best = 1e9f;
    for (std::size_t i = 0; i + 1 < line.size(); ++i) {
        Vec3 a = line[i], b = line[i + 1];
        a.y = b.y = 0;
        const Vec3 ab = b - a;
        const float t = std::clamp(glm::dot(p - a, ab) / std::max(glm::dot(ab, ab), 1e-6f), 0.0f, 1.0f);
        best = std::min(best, glm::length(p - (a + ab * t)));
    }
    return best;
}

}  // namespace

// Where its path branches a driver turns off as often as it is told to, round the turn and on along the
// lane it joins, keeping to the line all the way; told not to, it goes straight on.
TEST_F(KitVehicleAITest, TurnsOffAtABranchRoundTheTurnAndOnAlongTheLaneItJoins) {
    const struct {
        const char* what;
        float chance;
        int branch;  // which of east's branches it is made to take (-1: none)
    } cases[] = {{"straight on", 0, -1}, {"right", 1, 0}, {"left", 1, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Engine world;
        car_rig::FlatGround(300);
        Crossroads x = MakeCrossroads();
        if (c.branch >= 0) x.east->branches = {x.east->branches[static_cast<std::size_t>(c.branch)]};
        KitVehicleAI* ai = TrafficCar("Traffic", {-75, 0.3f, -2.5f}, 90, x.east, 1);
        ai->VehicleSpeed = 10;
        ai->TurnChance = c.chance;
        // The line it should keep to.
        std::vector<Vec3> route = x.east->waypointPositions;
        const KitWaypointPath* onto = c.branch < 0 ? nullptr : c.branch == 0 ? x.south : x.north;
        if (onto) {
            const KitWaypointPath* turn = c.branch == 0 ? x.right : x.left;
            route.resize(8);
            route.insert(route.end(), turn->waypointPositions.begin(), turn->waypointPositions.end());
            route.insert(route.end(), onto->waypointPositions.begin() + 9, onto->waypointPositions.end());
        }
        float worst = 0;
        for (int i = 0; i < 1500; ++i) {
            world.Tick(0.02f);
            worst = std::max(worst, DistanceToLine(route, ai->transform()->position()));
        }
        EXPECT_EQ(ai->turnsTaken(), onto ? 1 : 0);
        EXPECT_EQ(ai->WaypointPath.get(), onto ? onto : x.east);
        const Vec3 at = ai->transform()->position();
        if (c.branch == 0) {
            EXPECT_LT(at.z, -60);
        } else if (c.branch == 1) {
            EXPECT_GT(at.z, 60);
        } else {
            EXPECT_GT(at.x, 60);
        }
        EXPECT_LT(worst, 1.25f);
        EXPECT_GT(ai->transform()->up().y, 0.95f);
    }
}

// A driver turning left across the oncoming lane waits for the car coming straight on, though it would
// have got to the crossing first, and turns once it has gone by.
TEST_F(KitVehicleAITest, ATurnAcrossTheOncomingLaneGivesWayToTheCarGoingStraightOn) {
    Crossroads x = MakeCrossroads();
    x.east->branches = {x.east->branches[1]};
    KitVehicleAI* turner = TrafficCar("Turner", {-40, 0.3f, -2.5f}, 90, x.east, 4);
    KitVehicleAI* oncoming = TrafficCar("Oncoming", {47, 0.3f, 2.5f}, -90, x.west, 4);
    turner->TurnChance = 1;
    turner->VehicleSpeed = oncoming->VehicleSpeed = 9;
    float closest = 1e9f;
    bool waited = false;
    int oncomingPassed = -1, turnerCrossed = -1;
    for (int i = 0; i < 1500; ++i) {
        Steps(1);
        const Vec3 t = turner->transform()->position(), o = oncoming->transform()->position();
        closest = std::min(closest, glm::length(t - o));
        waited = waited || turner->givingWay();
        if (oncomingPassed < 0 && o.x < -3) oncomingPassed = i;
        if (turnerCrossed < 0 && t.z > 2.5f) turnerCrossed = i;
    }
    EXPECT_TRUE(waited);
    EXPECT_FALSE(oncoming->givingWay());
    ASSERT_GE(oncomingPassed, 0);
    ASSERT_GE(turnerCrossed, 0) << "the turner never turned";
    EXPECT_LT(oncomingPassed, turnerCrossed);
    EXPECT_GT(closest, 3.0f);  // 1.2 m between the two cars' sides at the nearest
    EXPECT_EQ(turner->WaypointPath.get(), x.north);
    EXPECT_GT(turner->transform()->position().z, 40);
}

// A car held up by a wall counts as stuck (the traffic takes such a car off the road); one held up by
// another driver, or told to stop, does not.
TEST_F(KitVehicleAITest, StuckOnlyWhenHeldUpByWhatIsNotADriver) {
    const struct {
        const char* what;
        bool wall, driverAhead, stopped;
        bool stuck;
    } cases[] = {{"a wall across the lane", true, false, false, true},
                 {"queued behind a driver", false, true, false, false},
                 {"told to stop", false, false, true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Engine world;
        car_rig::FlatGround(300);
        KitWaypointPath* path = Path({{0, 0, 0}, {0, 0, 50}, {0, 0, 100}, {0, 0, 150}}, false);
        KitVehicleAI* ai = TrafficCar("Traffic", {0, 0.3f, -5}, 0, path, 0);
        ai->VehicleSpeed = 10;
        if (c.wall) {
            GameObject* wall = GameObject::Create("Wall");
            wall->transform()->SetPosition({0, 1, 30});
            wall->AddComponent<BoxCollider>()->size = {10, 2, 1};
        }
        if (c.driverAhead) {
            KitVehicleAI* ahead = TrafficCar("Ahead", {0, 0.3f, 25}, 0, path, 1);
            ahead->StopVehicleAi();
        }
        if (c.stopped) ai->StopVehicleAi();
        for (int i = 0; i < 1000; ++i) world.Tick(0.02f);
        EXPECT_LT(std::abs(ai->vehicle->ForwardSpeed()), 0.5f);
        if (c.stuck) {
            EXPECT_GT(ai->stuckFor(), 8.0f);
        } else {
            EXPECT_EQ(ai->stuckFor(), 0.0f);
        }
    }
}
