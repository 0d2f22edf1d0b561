#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/carkit/CarRig.h"
#include "platform/carkit/PhysicsCarAI.h"
#include "platform/carkit/PhysicsCarAIRoads.h"
#include "platform/core/Log.h"
#include "platform/kit/ai/KitWaypointPath.h"
#include "platform/physics/BoxCollider.h"

using namespace platform;

namespace {

class ChaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetConsole(false);
        car_rig::FlatGround(400);
    }
    PhysicsCarAI* Police(Vec3 pos, float yaw, Transform* target) {
        PhysicsCar* car = car_rig::DefaultCar("Police", pos, yaw);
        auto* ai = car->gameObject()->AddComponent<PhysicsCarAI>();
        ai->targetChase = target;
        ai->stopFollowDistance = 10;
        ai->OnChaseNavigationStep.Add([this](float d) {
            ++hookCalls;
            lastHookDistance = d;
        });
        return ai;
    }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) engine.Tick(0.02f);
    }
    Engine engine;
    int hookCalls = 0;
    float lastHookDistance = 0;
};

}  // namespace

TEST_F(ChaseTest, CatchesACarParked100MetresAwayAndStopsWithinTheStopFollowDistance) {
    PhysicsCar* parked = car_rig::DefaultCar("Parked", {40, 0.3f, 91.65f}, 90);  // 100 m off, to the right
    parked->canControl = false;
    PhysicsCarAI* ai = Police({0, 0.3f, 0}, 0, parked->transform());
    PhysicsCar* police = ai->carController.get();

    float closest = 1e9f, top = 0;
    int steps = 0;
    for (; steps < 3000; ++steps) {
        Steps(1);
        closest = std::min(closest, ai->distanceToTarget());
        top = std::max(top, police->speed());
        if (ai->distanceToTarget() <= ai->stopFollowDistance && std::abs(police->speed()) < 0.5f) break;
    }
    Steps(100);  // and it stays put
    EXPECT_LT(steps, 3000);
    EXPECT_LE(ai->distanceToTarget(), ai->stopFollowDistance);
    EXPECT_GT(closest, 4.5f);  // stopped beside it, not in it
    EXPECT_LT(std::abs(police->speed()), 0.5f);
    EXPECT_GT(top, 50.0f);  // it raced there
    EXPECT_EQ(police->damageTaken(), 0);
    EXPECT_GT(hookCalls, steps / 2);
    EXPECT_NEAR(lastHookDistance, ai->distanceToTarget(), 0.5f);
    RecordProperty("catchSeconds", std::to_string(steps * 0.02f));
}

TEST_F(ChaseTest, AStoppedCarHeadOnInTheWayIsDrivenRoundAlsoFromNoseToNose) {
    struct Case {
        const char* what;
        float startZ;
        float shove;  // how far the car in the way may be pushed
    };
    // Coming at it from well back it is passed untouched; starting with the nose against its bumper the
    // police car backs off and squeezes past, scraping it.
    const Case cases[] = {{"from 50 m back", -50, 0.3f}, {"nose to nose", -4.9f, 8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PhysicsCar* parked = car_rig::DefaultCar("Target", {0, 0.3f, 40}, 0);
        parked->canControl = false;
        // An oncoming car held on its brakes, straight between the police car and its target.
        PhysicsCar* oncoming = car_rig::DefaultCar("Oncoming", {0, 0.3f, 0}, 180);
        PhysicsCarInputs braking;
        braking.handbrakeInput = 1;  // (the brake pedal of a stopped car is reverse)
        oncoming->OverrideInputs(braking);
        PhysicsCarAI* ai = Police({0.3f, 0.3f, c.startZ}, 0, parked->transform());
        int steps = 0;
        for (; steps < 1500; ++steps) {
            Steps(1);
            if (ai->distanceToTarget() <= ai->stopFollowDistance &&
                std::abs(ai->carController->speed()) < 0.5f)
                break;
        }
        EXPECT_LT(steps, 1000) << "never got past; ended " << ai->distanceToTarget() << " from the target";
        const Vec3 moved = oncoming->transform()->position();
        EXPECT_LT(glm::length(Vec2(moved.x, moved.z)), c.shove);
        for (GameObject* go : {parked->gameObject(), oncoming->gameObject(), ai->gameObject()}) Destroy(go);
        Steps(1);
    }
}

TEST_F(ChaseTest, BacksOutWhenStuckAgainstAWallAndSkipsTheHookWhileReversing) {
    GameObject* target = GameObject::Create("Target");
    target->transform()->SetPosition({0, 0, 60});
    GameObject* wall = GameObject::Create("Wall");
    wall->transform()->SetPosition({0, 1.5f, 6});
    wall->AddComponent<BoxCollider>()->size = {30, 3, 1};
    PhysicsCarAI* ai = Police({0, 0.3f, 0}, 0, target->transform());

    bool reversed = false;
    int hookDuringReverse = 0;
    ai->OnChaseNavigationStep.Add([&](float) { hookDuringReverse += ai->reversing() ? 1 : 0; });
    for (int i = 0; i < 600; ++i) {
        Steps(1);
        reversed = reversed || ai->reversing();
    }
    EXPECT_TRUE(reversed);
    EXPECT_EQ(hookDuringReverse, 0);
}

TEST_F(ChaseTest, ControlSwitchedOffByTheHookLeavesTheCarUndriven) {
    GameObject* target = GameObject::Create("Target");
    target->transform()->SetPosition({0, 0, 40});
    PhysicsCarAI* ai = Police({0, 0.3f, 0}, 0, target->transform());
    // What the game's crew hand-over does once the car has stopped next to its target.
    ai->OnChaseNavigationStep.Add([ai](float d) {
        if (d <= ai->stopFollowDistance && std::abs(ai->carController->speed()) < 3.5f)
            ai->carController->canControl = false;
    });
    Steps(1500);
    EXPECT_FALSE(ai->carController->canControl);
    EXPECT_LT(std::abs(ai->carController->speed()), 1.0f);
    EXPECT_EQ(ai->carController->throttleInput, 0);
}

namespace {

// Three lanes round a building: north from the car's start, east along the top, south again to where
// the target stands, straight east of the start but behind the building.
class RoadChaseTest : public ChaseTest {
protected:
    GameObject* roads = nullptr;
    void SetUp() override {
        ChaseTest::SetUp();
        roads = GameObject::Create("Roads");
        Lane("West", {0, 0, -10}, {0, 0, 100});
        Lane("North", {0, 0, 100}, {100, 0, 100});
        Lane("East", {100, 0, 100}, {100, 0, -10});
        GameObject* building = GameObject::Create("Building");
        building->transform()->SetPosition({50, 5, 42});
        building->AddComponent<BoxCollider>()->size = {80, 10, 100};
    }
    void Lane(const std::string& name, Vec3 from, Vec3 to) {
        GameObject* lane = GameObject::Create(name);
        lane->transform()->SetParent(roads->transform(), false);
        const int n = static_cast<int>(glm::length(to - from) / 5);
        for (int i = 0; i <= n; ++i) {
            GameObject* w = GameObject::Create("Waypoint " + std::to_string(i));
            w->transform()->SetParent(lane->transform(), false);
            w->transform()->SetPosition(from + (to - from) * (static_cast<float>(i) / static_cast<float>(n)));
        }
        lane->AddComponent<KitWaypointPath>();
    }
};

}  // namespace

TEST_F(RoadChaseTest, TheWayRoundTheBuildingFollowsTheLanesAndEndsAtTheTarget) {
    PhysicsCarAIRoads network(*roads->transform(), 7);
    const std::vector<Vec3> route = network.Route({0, 0, 5}, {0, 0, 1}, {100, 0, 5});
    ASSERT_GE(route.size(), 3u);
    EXPECT_EQ(route.back(), Vec3(100, 0, 5));
    float top = -1e9f;
    for (const Vec3& p : route) top = std::max(top, p.z);
    EXPECT_GT(top, 95);  // round the north side, not through the building
    // Each step of the way is along a lane or across a junction.
    for (std::size_t i = 1; i + 1 < route.size(); ++i) EXPECT_LT(glm::length(route[i] - route[i - 1]), 7.5f);
    // A target by the start is reached without going round.
    EXPECT_LT(network.Route({0, 0, 5}, {0, 0, 1}, {0, 0, 40}).size(), 12u);
}

TEST_F(RoadChaseTest, ThePoliceDriveRoundTheBuildingBrakingForTheCornersAndStopByTheTarget) {
    GameObject* target = GameObject::Create("Target");
    target->transform()->SetPosition({100, 0, 5});
    PhysicsCarAI* ai = Police({0, 0.3f, 0}, 0, target->transform());
    ai->roadNetwork = roads->transform();
    PhysicsCar* car = ai->carController.get();
    float straight = 0, corner = 1e9f, topZ = -1e9f;
    int steps = 0;
    for (; steps < 3000; ++steps) {
        Steps(1);
        const Vec3 p = car->transform()->position();
        topZ = std::max(topZ, p.z);
        const float kmh = std::abs(car->speed());
        if (p.z > 30 && p.z < 70 && p.x < 5) straight = std::max(straight, kmh);
        if (glm::length(Vec2(p.x, p.z - 100)) < 10) corner = std::min(corner, kmh);
        if (ai->distanceToTarget() <= ai->stopFollowDistance && kmh < 0.5f) break;
    }
    EXPECT_LT(steps, 3000) << "never reached the target";
    EXPECT_GT(topZ, 90);
    EXPECT_GT(straight, 60);  // fast on the straight...
    EXPECT_LT(corner, 45);    // ...and slowed for the corner
    EXPECT_EQ(car->damageTaken(), 0) << "it hit the building";
    RecordProperty("catchSeconds", std::to_string(steps * 0.02f));
}

TEST_F(RoadChaseTest, ATargetOffTheRoadBehindAWallIsWaitedForAtTheRoadsEnd) {
    // South of the east lane's end, behind a wall across the way.
    GameObject* target = GameObject::Create("Target");
    target->transform()->SetPosition({100, 0, -40});
    GameObject* wall = GameObject::Create("Wall");
    wall->transform()->SetPosition({100, 2, -22});
    wall->AddComponent<BoxCollider>()->size = {40, 4, 2};
    PhysicsCarAI* ai = Police({100, 0.3f, 60}, 180, target->transform());
    ai->roadNetwork = roads->transform();
    bool held = false;
    for (int i = 0; i < 2000 && !held; ++i) {
        Steps(1);
        held = ai->heldShort() && std::abs(ai->carController->speed()) < 1;
    }
    EXPECT_TRUE(held);
    EXPECT_EQ(ai->carController->damageTaken(), 0);
}

TEST_F(ChaseTest, ACarOnItsRoofIsPutBackOnItsWheels) {
    GameObject* target = GameObject::Create("Target");
    target->transform()->SetPosition({0, 0, 60});
    PhysicsCarAI* ai = Police({0, 2, 0}, 0, target->transform());
    ai->transform()->SetRotation(QuatFromEuler({0, 30, 180}));
    Steps(250);
    EXPECT_EQ(ai->overturnRecoveries(), 1);
    EXPECT_GT(ai->transform()->up().y, 0.95f);
    Steps(500);
    EXPECT_LT(ai->distanceToTarget(), 15) << "and it chases on";
}
