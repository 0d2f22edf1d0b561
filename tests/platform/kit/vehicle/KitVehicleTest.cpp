/*
 * Covers three sides of a kit vehicle: where a character gets out, how limits and inputs are
 * stored, and when the car drives. The exit and driving tests build a car with the rig helper and
 * step the engine at 0.02 s, because their results depend on physics. The storage test needs no
 * step: it reads the fields right after the component is added and right after the inputs are set.
 */
#include <gtest/gtest.h>

#include "platform/carkit/CarRig.h"
#include "platform/core/Log.h"
#include "platform/kit/vehicle/KitVehicle.h"
#include "platform/kit/vehicle/KitVehicleCar.h"
#include "platform/kit/vehicle/SetBoolVariable.h"
#include "platform/physics/BoxCollider.h"

using namespace platform;

namespace {

// Both a component and the switch interface, so FindOn can discover it on a game object through
// the interface; it records the value it is given.
class PlayerSwitch : public Component, public SetBoolVariable {
public:
    bool value = false;
    void SetBool(bool v) override { value = v; }
};

class KitVehicleTest : public ::testing::Test {
protected:
    void SetUp() override { Log::SetConsole(false); }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) engine.Tick(0.02f);
    }
    Engine engine;
};

}  // namespace

TEST_F(KitVehicleTest, ExitPositionLandsOnTheGroundBesideTheVehicleNotOnItsOwnBody) {
    // A kerb to the car's left, 0.3 m high; the car's own wide body must not count as ground.
    GameObject* kerb = GameObject::Create("Kerb");
    // Centred at 0.15 and 0.3 high, the kerb has its top at y 0.3. Its width of 3 covers x -4.5 to
    // -1.5, which includes the exit point at x -2.
    kerb->transform()->SetPosition({-3, 0.15f, 0});
    kerb->AddComponent<BoxCollider>()->size = {3, 0.3f, 10};
    car_rig::CarParts p = car_rig::BuildBody("Car", {0, 0, 0}, 0);
    p.body->isKinematic = true;
    GameObject* wing = GameObject::Create("Wing");  // a child collider reaching over the exit point
    wing->transform()->SetParent(p.root->transform(), false);
    wing->AddComponent<BoxCollider>()->size = {5, 0.1f, 1};
    // 5 wide, the wing covers x -2.5 to 2.5 at a height of 1.5, above the exit point. A search
    // from above that counted it would answer about 1.55 instead of 0.3.
    wing->transform()->SetLocalPosition({0, 1.5f, 0});
    auto* v = p.root->AddComponent<KitVehicle>();
    v->CharacterExitingPosition = {-2, 0.5f, 0};
    Steps(1);
    const Vec3 e = v->GetExitPosition();
    EXPECT_NEAR(e.x, -2, 1e-3f);
    EXPECT_NEAR(e.y, 0.3f, 1e-3f);

    kerb->SetActive(false);
    Steps(1);
    EXPECT_NEAR(v->GetExitPosition().y, 0.5f, 1e-3f);  // no ground: the raw point
}

TEST_F(KitVehicleTest, StoresItsDesignerLimitsAndFindsItsPlayerSwitch) {
    car_rig::CarParts p = car_rig::BuildBody("Car", {0, 0.3f, 0}, 0);
    auto* sw = p.root->AddComponent<PlayerSwitch>();
    auto* car = p.root->AddComponent<KitVehicleCar>();
    EXPECT_EQ(car->rb.get(), p.body);
    EXPECT_EQ(car->MaxVelocityVehicle, car->VehicleEngine.MaxVelocity);
    EXPECT_EQ(car->MaxTorgueVehicle, car->VehicleEngine.TorqueForce);
    EXPECT_EQ(car->MaxSteringAngle, car->MaxSteerAngle);
    SetBoolVariable* found = SetBoolVariable::FindOn(*p.root);
    ASSERT_EQ(found, sw);
    found->SetBool(true);
    EXPECT_TRUE(sw->value);
    EXPECT_EQ(SetBoolVariable::FindOn(*GameObject::Create("Other")), nullptr);

    // NaN fails every comparison, so a clamp made of comparisons alone could let it through; here
    // it becomes 0. Steering 3 is cut to 1 and brake -1 is raised to 0.
    car->SetVehicleInputs(std::nanf(""), 3, -1, 0.5f);
    EXPECT_EQ(car->throttleInput, 0);
    EXPECT_EQ(car->steerInput, 1);
    EXPECT_EQ(car->brakeInput, 0);
}

TEST_F(KitVehicleTest, KitCarDrivesOnlyWithTheEngineOnAndAcceleration) {
    car_rig::FlatGround(300);
    car_rig::CarParts p = car_rig::BuildBody("Car", {0, 0.3f, 0}, 0);
    auto* car = p.root->AddComponent<KitVehicleCar>();
    // The rig lists its wheels front left, front right, rear left, rear right; a swap would steer
    // or drive the wrong ones.
    car->FrontLeftWheel = p.wheels[0];
    car->FrontRightWheel = p.wheels[1];
    car->RearLeftWheel = p.wheels[2];
    car->RearRightWheel = p.wheels[3];
    Steps(30);
    // Full throttle is set once and stays for the rest of the test, so IsOn and Acceleration are
    // what changes between the stages.
    car->SetVehicleInputs(1, 0, 0);
    Steps(100);
    EXPECT_LT(car->Speed(), 0.5f);  // engine off
    car->IsOn = true;
    car->Acceleration = 0;
    Steps(100);
    EXPECT_LT(car->Speed(), 0.5f);
    car->Acceleration = 1;
    // 700 steps are 14 s, time enough to get within 1.5 of the top speed.
    Steps(700);
    EXPECT_NEAR(car->ForwardSpeed(), car->VehicleEngine.MaxVelocity, 1.5f);
}
