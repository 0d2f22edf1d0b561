#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/carkit/CarRig.h"
#include "platform/carkit/PhysicsCarAI.h"
#include "platform/core/Log.h"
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
