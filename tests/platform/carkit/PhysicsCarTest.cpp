/*
 * Runs a car on flat ground for set counts of 0.02 s ticks and then checks its speed, gear, damage
 * and tyre values. The fixture builds the ground before the car and lets 0.8 s pass, so a test
 * begins with the car settled. Drive only sets the inputs, and nothing moves until Steps ticks the
 * engine. The settings sit in a static instance, so they are cleared after each test to keep one
 * test's presets from the next.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/carkit/CarRig.h"
#include "platform/carkit/PhysicsCarSceneManager.h"
#include "platform/carkit/PhysicsCarSettings.h"
#include "platform/core/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"

using namespace platform;

namespace {

class PhysicsCarTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetConsole(false);
        car_rig::FlatGround(400);
        car = car_rig::DefaultCar("Car", {0, 0.3f, 0});
        Steps(40);
    }
    void TearDown() override { PhysicsCarSettings::SetInstance(nullptr); }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) engine.Tick(0.02f);
    }
    // One call lasts over the steps that follow, so a test calls Drive once and then Steps.
    void Drive(float throttle, float brake = 0) {
        PhysicsCarInputs in;
        in.throttleInput = throttle;
        in.brakeInput = brake;
        car->OverrideInputs(in);
    }
    Engine engine;
    PhysicsCar* car = nullptr;
};

}  // namespace

TEST_F(PhysicsCarTest, TopSpeedFollowsMaxspeedAndNoEngineOrControlMeansNoDrive) {
    EXPECT_EQ(car->_maxSpeed, 200);
    // The limit in force; _maxSpeed keeps the 200 from which it is restored below.
    car->maxspeed = 40;
    Drive(1);
    Steps(500);
    EXPECT_NEAR(car->speed(), 40, 3);

    car->maxspeed = 0;  // a wreck: no drive at all
    Steps(100);
    EXPECT_EQ(car->RearLeftWheelCollider->motorTorque, 0);
    EXPECT_LT(car->speed(), 39);
    car->maxspeed = car->_maxSpeed;

    car->KillEngine();
    // Read with the throttle still held and the limit restored, so the fall in speed comes from
    // the stopped engine.
    const float before = car->speed();
    Steps(100);
    EXPECT_LT(car->speed(), before);  // coasting down

    // Control off: the override's throttle is ignored, the car rolls on.
    car->StartEngine();
    car->canControl = false;
    Steps(50);
    EXPECT_EQ(car->throttleInput, 0);
    EXPECT_GT(car->speed(), 1);
}

TEST_F(PhysicsCarTest, BrakingAtAStandstillEngagesReverse) {
    // Reverse is asked for by the brake alone: held without throttle at a standstill, it brings in
    // gear -1.
    Drive(0, 1);
    Steps(150);
    EXPECT_EQ(car->currentGear(), -1);
    EXPECT_LT(car->speed(), -5);
    EXPECT_GT(car->speed(), -car->maxReverseSpeed - 2);
    Drive(1);
    Steps(150);
    EXPECT_EQ(car->currentGear(), 1);
    EXPECT_GT(car->speed(), 0);
}

TEST_F(PhysicsCarTest, CrashDamageIsCappedPerHitAndRepairClearsTheKitDamage) {
    // Nothing up to 3 m/s, the square of the excess after that, the cap from 30 m/s on.
    EXPECT_EQ(car->DamageForImpact(3), 0);
    EXPECT_NEAR(car->DamageForImpact(8.3f), 10 * (5.3f / 27) * (5.3f / 27), 1e-4f);  // a 30 km/h knock: 0.39
    // Half of the 27 m/s range: (16.5 - 3) / 27 = 0.5, squared 0.25, times 10 is 2.5.
    EXPECT_NEAR(car->DamageForImpact(16.5f), 2.5f, 1e-4f);
    EXPECT_EQ(car->DamageForImpact(30), 10);
    EXPECT_EQ(car->DamageForImpact(40), 10);

    std::vector<float> hits;
    car->OnCollisionDamage.Add([&](float d) { hits.push_back(d); });
    GameObject* wall = GameObject::Create("Wall");
    wall->transform()->SetPosition({0, 1.5f, 60});
    // One unit deep and centred at z 60, so the near face stands at 59.5, across the car's path.
    wall->AddComponent<BoxCollider>()->size = {30, 3, 1};
    Drive(1);
    Steps(400);
    ASSERT_FALSE(hits.empty());
    for (float d : hits) {
        EXPECT_GT(d, 0);
        EXPECT_LE(d, 10);
    }
    EXPECT_GT(car->damageTaken(), 0);
    car->Repair();
    EXPECT_EQ(car->damageTaken(), 0);
    EXPECT_EQ(car->steerMisalignment(), 0);

    // Switched off, the same crash does nothing.
    car->useDamage = false;
    hits.clear();
    // The throttle override is still in force, so from the start position the car makes the same
    // run at the wall.
    car->transform()->SetPositionAndRotation({0, 0.3f, 0}, Quat(1, 0, 0, 0));
    car->rigid()->SetVelocity({0, 0, 0});
    Steps(400);
    EXPECT_TRUE(hits.empty());
}

TEST_F(PhysicsCarTest, SelectingAHandlingPresetRetunesEveryWheel) {
    auto settings = std::make_shared<PhysicsCarSettings>();
    settings->handlingPresets.resize(2);
    settings->handlingPresets[1].name = "Drift";
    settings->handlingPresets[1].sidewaysExtremumValue = 0.7f;
    settings->handlingPresets[1].sidewaysAsymptoteValue = 0.5f;
    PhysicsCarSettings::SetInstance(settings);
    // Taken before the switch to show that a preset leaves stiffness as it was.
    const float stiffness = car->FrontLeftWheelCollider->sidewaysFriction.stiffness;

    PhysicsCarSceneManager::Instance()->SetHandling(1);
    for (WheelCollider* w : car->AllWheelColliders()) {
        EXPECT_EQ(w->sidewaysFriction.extremumValue, 0.7f);
        EXPECT_EQ(w->sidewaysFriction.asymptoteValue, 0.5f);
        EXPECT_EQ(w->sidewaysFriction.stiffness, stiffness);
    }
    PhysicsCarSceneManager::Instance()->SetHandling(7);  // no such preset: logged, unchanged
    EXPECT_TRUE(Log::Contains("no handling preset 7", LogLevel::Warning));
    EXPECT_EQ(settings->selectedHandlingIndex, 1);
}
