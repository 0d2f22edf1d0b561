#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/carkit/CarRig.h"
#include "platform/core/Log.h"
#include "platform/kit/character/KitHealth.h"
#include "platform/kit/vehicle/KitMotorcycle.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"

using namespace platform;

namespace {

WheelCollider* BikeWheel(GameObject* bike, const char* name, Vec3 local) {
    GameObject* w = GameObject::Create(name);
    w->transform()->SetParent(bike->transform(), false);
    w->transform()->SetLocalPosition(local);
    auto* wc = w->AddComponent<WheelCollider>();
    wc->radius = 0.32f;
    wc->suspensionDistance = 0.15f;
    wc->mass = 12;
    wc->suspensionSpring.spring = 25000;
    wc->suspensionSpring.damper = 1500;
    wc->forwardFriction = WheelFrictionCurve{0.25f, 1.2f, 0.9f, 1.0f, 1};
    wc->sidewaysFriction = WheelFrictionCurve{0.2f, 1.3f, 0.5f, 1.0f, 1};
    return wc;
}

KitMotorcycle* Bike(Vec3 pos) {
    GameObject* go = GameObject::Create("Bike");
    go->transform()->SetPosition(pos);
    auto* box = go->AddComponent<BoxCollider>();
    box->center = {0, 0.75f, 0};
    box->size = {0.4f, 0.6f, 1.6f};
    auto* rb = go->AddComponent<Rigidbody>();
    rb->mass = 260;  // bike and rider
    go->AddComponent<KitHealth>();
    auto* bike = go->AddComponent<KitMotorcycle>();
    bike->FrontWheel = BikeWheel(go, "Front", {0, 0.5f, 0.72f});
    bike->RearWheel = BikeWheel(go, "Rear", {0, 0.5f, -0.72f});
    bike->VehicleEngine.MaxVelocity = 30;
    bike->VehicleEngine.TorqueForce = 600;
    bike->MaxSteerAngle = 25;
    return bike;
}

class MotorcycleTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetConsole(false);
        car_rig::FlatGround(400);
    }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) engine.Tick(0.02f);
    }
    Engine engine;
};

}  // namespace

TEST_F(MotorcycleTest, RiddenBikeStaysUprightThroughAFiveConeSlalomAt40) {
    KitMotorcycle* bike = Bike({0, 0.2f, -60});
    bike->isPlayerDriving = true;
    bike->IsOn = true;
    EXPECT_TRUE(bike->isBikeRiding);
    const float cones[5] = {20, 40, 60, 80, 100};  // on the z axis; passed left, right, left...
    auto lineX = [](float z) { return z < 10 ? 0.0f : 1.6f * std::sin((z - 10) / 20.0f * 3.14159265f); };

    float maxLean = 0, minUp = 1, minSpeed = 1e9f;
    float sideAtCone[5] = {};
    int cone = 0;
    for (int i = 0; i < 3000 && cone < 5; ++i) {
        const Vec3 p = bike->transform()->position();
        const float ahead = p.z + 8;
        const Vec3 aim{lineX(ahead), 0, ahead};
        const Vec3 local = bike->transform()->InverseTransformDirection(aim - p);
        const float steer = std::atan2(local.x, local.z) * kRad2Deg / bike->MaxSteerAngle * 2.5f;
        const float kmh = bike->ForwardSpeed() * 3.6f;
        bike->SetVehicleInputs(std::clamp((40 - kmh) * 0.3f, 0.0f, 1.0f), steer, kmh > 43 ? 0.3f : 0.0f);
        Steps(1);
        if (p.z > 0) {
            maxLean = std::max(maxLean, std::abs(bike->LeanAngle()));
            minUp = std::min(minUp, bike->transform()->up().y);
            minSpeed = std::min(minSpeed, kmh);
        }
        if (bike->transform()->position().z >= cones[cone])
            sideAtCone[cone++] = bike->transform()->position().x;
    }
    ASSERT_EQ(cone, 5);
    for (int c = 0; c < 5; ++c) {
        const float expected = (c % 2 == 0) ? 1.0f : -1.0f;  // right of the cone, then left...
        EXPECT_GT(sideAtCone[c] * expected, 0.6f) << "cone " << c;
    }
    EXPECT_GT(minUp, 0.6f);
    EXPECT_LT(maxLean, bike->MaxLeanAngle + 5);
    EXPECT_GT(maxLean, 3.0f);  // it did lean into the turns
    EXPECT_GT(minSpeed, 34.0f);
    RecordProperty("maxLeanDegrees", std::to_string(maxLean));
}

TEST_F(MotorcycleTest, RiderlessBikeStandsUntilKnockedOverAndHealthHooksFire) {
    KitMotorcycle* bike = Bike({0, 0.2f, 0});
    int damaged = 0, died = 0;
    bike->OnBikeDamagedEvent.Add([&](float) { ++damaged; });
    bike->OnBikeDeathEvent.Add([&] { ++died; });
    bike->rb->SetAngularVelocity({0, 0, 0.3f});  // a nudge: it stays on its stand
    Steps(300);
    EXPECT_GT(bike->transform()->up().y, 0.99f);
    const Vec3 p = bike->transform()->position();
    EXPECT_LT(glm::length(Vec2(p.x, p.z)), 0.1f) << "the brake holds it";
    // Knocked well over, it stays down.
    bike->transform()->SetRotation(QuatFromEuler({0, 0, 60}));
    Steps(300);
    EXPECT_LT(bike->transform()->up().y, 0.6f);

    auto* health = bike->GetComponent<KitHealth>();
    health->DoDamage(30);
    health->DoDamage(100);
    EXPECT_EQ(damaged, 2);
    EXPECT_EQ(died, 1);
}
