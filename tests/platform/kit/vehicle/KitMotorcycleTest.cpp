/*
 * Simulates a motorcycle on flat ground, built from a box, a rigidbody and two wheel colliders.
 * The tests cover steering through a slalom, standing without a rider and flying off a ramp.
 * Ridden bikes get their inputs anew before every 0.02 s step, and measurements are gathered along
 * the way, because the worst lean or the lowest speed would not show at the end. Distances are in
 * metres and speeds in m/s, except where a test converts to km/h.
 */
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
    // Radius and suspension travel add up to 0.47 m, just under the 0.5 m at which the wheels are
    // mounted, so the bike's origin lies close to the ground.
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
    // The underside of the box is 0.45 m above the origin, so an upright bike rests on its tyres
    // and not on its body.
    box->center = {0, 0.75f, 0};
    box->size = {0.4f, 0.6f, 1.6f};
    // On the object before KitMotorcycle, whose rb the tests use without ever setting it.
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
    // Straight up to z = 10, then a sine wave 40 m long whose peaks fall on the cones: at z = 20
    // the line is at x = 1.6, at z = 40 at -1.6, and so on by turns.
    auto lineX = [](float z) { return z < 10 ? 0.0f : 1.6f * std::sin((z - 10) / 20.0f * 3.14159265f); };

    float maxLean = 0, minUp = 1, minSpeed = 1e9f;
    float sideAtCone[5] = {};
    int cone = 0;
    // The step limit of 60 s ends the loop if the bike falls or gets stuck; the cone count checked
    // afterwards then shows it.
    for (int i = 0; i < 3000 && cone < 5; ++i) {
        const Vec3 p = bike->transform()->position();
        const float ahead = p.z + 8;
        const Vec3 aim{lineX(ahead), 0, ahead};
        const Vec3 local = bike->transform()->InverseTransformDirection(aim - p);
        // Angle to the aim as a share of full steering, times 2.5: with 25 degrees of lock, 5
        // degrees off gives 0.5 and 10 degrees gives full steer.
        const float steer = std::atan2(local.x, local.z) * kRad2Deg / bike->MaxSteerAngle * 2.5f;
        const float kmh = bike->ForwardSpeed() * 3.6f;
        // Holds about 40 km/h: at 38 the throttle is 0.6, from 40 up it is zero, and the brake
        // joins only above 43, so that the two never work together.
        bike->SetVehicleInputs(std::clamp((40 - kmh) * 0.3f, 0.0f, 1.0f), steer, kmh > 43 ? 0.3f : 0.0f);
        Steps(1);
        // The first 60 m are the run-up from standstill, which would spoil the lowest speed.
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
        // The line passes 1.6 m from each cone; 0.6 m leaves the bike room to cut the curve but
        // not to pass on the wrong side.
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
    // Six seconds, time enough for a slow topple or creep to show.
    Steps(300);
    EXPECT_GT(bike->transform()->up().y, 0.99f);
    const Vec3 p = bike->transform()->position();
    EXPECT_LT(glm::length(Vec2(p.x, p.z)), 0.1f) << "the brake holds it";
    // Knocked well over, it stays down.
    bike->transform()->SetRotation(QuatFromEuler({0, 0, 60}));
    Steps(300);
    // At 60 degrees up.y is 0.5, so staying under 0.6 means that the bike has not righted itself.
    EXPECT_LT(bike->transform()->up().y, 0.6f);

    auto* health = bike->GetComponent<KitHealth>();
    health->DoDamage(30);
    health->DoDamage(100);
    // The second hit goes beyond the health left: it counts as damage and also brings the one
    // death.
    EXPECT_EQ(damaged, 2);
    EXPECT_EQ(died, 1);
}

// Straight off a kicker at 65 km/h and 80 km/h: the bike flies without rocking or turning, comes down
// on both wheels near level, and rides on straight where it was heading (it used to rock from side to
// side in the air, its lean chasing the yaw its own roll made about the pitched-up axis, and land turned).
TEST_F(MotorcycleTest, StraightOffAKickerItLandsLevelAndHeadingStraightOn) {
    struct Run {
        float speed, x;
        KitMotorcycle* bike = nullptr;
        float maxAirLean = 0, maxRollRate = 0, landingPitch = 99;
        bool flew = false, landed = false;
    };
    // Two lanes 40 m apart, so that both speeds run in the same simulation without meeting.
    Run runs[] = {{18, 0}, {22, 40}};
    for (Run& r : runs) {
        // A 6 m kicker rising 0.8 m, its top edge across the bike's line at z = 0.
        GameObject* kicker = GameObject::Create("Kicker");
        // About 7.6 degrees. The box is 6.05 m long because that is the length of the slope over 6
        // m of ground and 0.8 m of rise.
        const float slope = std::atan2(0.8f, 6.0f);
        kicker->transform()->SetRotation(QuatFromEuler({-slope * kRad2Deg, 0, 0}));
        // Positions refer to the middle of the box, so its height is lowered by half the 0.5 m
        // thickness, measured square to the slope. That puts the middle of the top face at 0.4 m,
        // half the rise.
        kicker->transform()->SetPosition(
            {r.x, 0.4f - 0.25f * std::cos(slope), -3.0f - 0.25f * std::sin(slope)});
        kicker->AddComponent<BoxCollider>()->size = {6, 0.5f, 6.05f};
        r.bike = Bike({r.x, 0.05f, -40});
        r.bike->isPlayerDriving = true;
        r.bike->IsOn = true;
        // Launched at full speed, so that the approach needs no long run-up.
        r.bike->GetComponent<Rigidbody>()->SetVelocity({0, 0, r.speed});
    }
    // Six seconds: at 18 m/s the slower bike covers 108 m from z = -40 and so gets past the 60 m
    // asked for below.
    for (int i = 0; i < 300; ++i) {
        for (Run& r : runs) r.bike->SetVehicleInputs(0.4f, 0, 0);
        Steps(1);
        for (Run& r : runs) {
            const bool front = r.bike->FrontWheel->isGrounded(), rear = r.bike->RearWheel->isGrounded();
            // Counts as flight only past the ramp's edge, so that a hop while settling at the
            // start is left out.
            if (!front && !rear && r.bike->transform()->position().z > 0) {
                r.flew = true;
                r.maxAirLean = std::max(r.maxAirLean, std::abs(r.bike->LeanAngle()));
                const Vec3 w = r.bike->GetComponent<Rigidbody>()->angularVelocity();
                // The part of the spin about the bike's own long axis, in radians per second:
                // rolling without pitching or turning.
                r.maxRollRate =
                    std::max(r.maxRollRate, std::abs(glm::dot(w, r.bike->transform()->forward())));
            } else if (r.flew && !r.landed && (front || rear)) {
                r.landed = true;
                // Taken once, at the first touch of either wheel; a pitch near zero then means
                // that the other wheel is about to land too.
                r.landingPitch = r.bike->PitchAngle();
            }
        }
    }
    for (const Run& r : runs) {
        SCOPED_TRACE(r.speed);
        // Without a flight the lean and roll maxima would still be zero and pass for nothing.
        ASSERT_TRUE(r.flew && r.landed);
        EXPECT_LT(r.maxAirLean, 2.0f);
        EXPECT_LT(r.maxRollRate, 0.2f) << "no rocking in the air";
        EXPECT_LT(std::abs(r.landingPitch), 5.0f) << "both tyres come down together";
        const Vec3 p = r.bike->transform()->position(), f = r.bike->transform()->forward();
        EXPECT_GT(p.z, 60.0f);
        EXPECT_LT(std::abs(p.x - r.x), 0.3f) << "on the line it took off on";
        EXPECT_LT(std::abs(std::atan2(f.x, f.z)) * kRad2Deg, 1.0f) << "heading straight on";
        EXPECT_LT(std::abs(r.bike->LeanAngle()), 2.0f);
    }
}
