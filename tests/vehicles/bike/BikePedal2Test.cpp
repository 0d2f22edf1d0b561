// The city's bicycle pedalled along: the crank turns with the throttle as fast as the bike goes for its top
// speed, the other way when the rear wheel is driven backwards, the pedals stay level, and in the air
// nothing turns.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/physics/Rigidbody.h"
#include "vehicles/CityVehicleFixture.h"
#include "vehicles/Motorbike.h"
#include "vehicles/bike/BikePedal2.h"

using namespace platform;
using game::BikePedal2;

namespace {

// The crank's turn about its own x axis, degrees.
float CrankAngle(const BikePedal2* p) {
    const Vec3 f = p->transform()->localRotation() * Vec3(0, 0, 1);
    return std::atan2(-f.y, f.z) * kRad2Deg;
}

}  // namespace

TEST(BikePedal2Test, TheCrankTurnsWithThePedallingAndThePedalsStayLevel) {
    Engine engine;
    Log::SetConsole(false);
    car_rig::FlatGround(2000);
    GameObject* go = city_vehicle::Spawn("Bicycle", {0, 0.05f, 0});
    ASSERT_NE(go, nullptr);
    auto* bike = go->GetComponent<game::Motorbike>();
    auto* pedals = go->GetComponentInChildren<BikePedal2>();
    ASSERT_TRUE(bike && pedals);
    for (int i = 0; i < 50; ++i) engine.Tick(0.02f);
    bike->isPlayerDriving = true;
    bike->IsOn = true;
    for (int i = 0; i < 150; ++i) {
        bike->SetVehicleInputs(0.6f, 0, 0);
        engine.Tick(0.02f);
    }
    // One frame: the turn is frame time x throttle x speed share x the rate.
    const float before = CrankAngle(pedals);
    bike->SetVehicleInputs(0.6f, 0, 0);
    engine.Tick(0.02f);
    const float share = bike->Speed() / bike->VehicleEngine.MaxVelocity;
    ASSERT_GT(share, 0.2f);
    float turned = CrankAngle(pedals) - before;
    turned = std::fmod(turned + 540.0f, 360.0f) - 180.0f;
    EXPECT_NEAR(turned, 0.02f * 0.6f * pedals->PedalRotateSpeed * share, 0.15f);
    for (const Transform* p : {pedals->RightPedal.get(), pedals->LeftPedal.get()})
        EXPECT_GT(glm::dot(p->up(), go->transform()->up()), 0.9999f) << "level";
    EXPECT_TRUE(pedals->RightFootTarget && pedals->LeftFootTarget);

    // Backing the bike: the crank turns back.
    for (int i = 0; i < 200; ++i) {
        bike->SetVehicleInputs(-0.6f, 0, 0);
        engine.Tick(0.02f);
    }
    ASSERT_LT(bike->RearWheel->motorTorque, 0);
    const float backFrom = CrankAngle(pedals);
    bike->SetVehicleInputs(-0.6f, 0, 0);
    engine.Tick(0.02f);
    float back = CrankAngle(pedals) - backFrom;
    back = std::fmod(back + 540.0f, 360.0f) - 180.0f;
    EXPECT_LT(back * turned, 0) << "backwards";

    // In the air the crank holds still.
    go->transform()->SetPosition(go->transform()->position() + Vec3(0, 8, 0));
    engine.Tick(0.02f);
    engine.Tick(0.02f);
    const float held = CrankAngle(pedals);
    bike->SetVehicleInputs(1, 0, 0);
    engine.Tick(0.02f);
    EXPECT_FLOAT_EQ(CrankAngle(pedals), held);
}
