// The city's motorbike ridden on flat ground as a player rides it: the cars' figures (launch, braking,
// coasting, a second at full lock, a double lane change, a knock into a wall), and what a bike adds:
// leaning into a turn as far as the turn asks, a wheelie, and falling over when it hits a wall hard.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "platform/core/Instantiate.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "vehicles/CityVehicleFixture.h"
#include "vehicles/Motorbike.h"

using namespace platform;

namespace {

// Prints each figure to the console and records it as a test property. GoogleTest keeps one value
// per key within a test, so after several calls the recorded property holds the last figure while
// the console shows them all.
void Report(const std::string& what) {
    std::printf("  %s\n", what.c_str());
    ::testing::Test::RecordProperty("figures", what);
}

// One bike on its own flat ground in its own engine, so each block that makes a CityBike starts
// from rest at the origin. The pointers are filled in by the constructor once the engine member
// exists.
struct CityBike {
    Engine engine;
    GameObject* go = nullptr;
    game::Motorbike* bike = nullptr;
    Rigidbody* body = nullptr;

    CityBike() {
        Log::SetConsole(false);
        car_rig::FlatGround(8000);
        go = city_vehicle::Spawn("Motorbike", {0, 0.05f, 0});
        // A failed spawn leaves bike and body null, which is what ok() reports.
        if (!go) return;
        bike = go->GetComponent<game::Motorbike>();
        body = go->GetComponent<Rigidbody>();
        // One second (50 x 0.02 s) to settle before the rider takes over.
        Steps(50);
        bike->isPlayerDriving = true;  // the rider is on
        bike->IsOn = true;
    }
    bool ok() const { return bike && body; }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) engine.Tick(0.02f);
    }
    // The order here is throttle, brake, steer, while SetVehicleInputs takes throttle, steer,
    // brake. The inputs are set again before every step.
    void Ride(float throttle, float brake, float steer, float handbrake = 0, int steps = 1) {
        for (int i = 0; i < steps; ++i) {
            bike->SetVehicleInputs(throttle, steer, brake, handbrake);
            Steps(1);
        }
    }
    float Kmh() const { return glm::length(body->velocity()) * 3.6f; }
    Vec3 Position() const { return go->transform()->position(); }
    // The y of the unit forward vector is the sine of the nose-up angle, so a lifted front gives a
    // positive pitch. The clamp keeps rounding just past 1 from making asin return NaN.
    float Pitch() const {
        return std::asin(std::clamp(go->transform()->forward().y, -1.0f, 1.0f)) * kRad2Deg;
    }
    // Full throttle until the speed is reached, giving up after about 60 s of simulated time so
    // that a bike too slow for it fails the test instead of hanging it.
    bool SpeedUpTo(float kmh) {
        for (int i = 0; Kmh() < kmh; ++i) {
            if (i > 3000) return false;
            Ride(1, 0, 0);
        }
        return true;
    }
    // One step of throttle in proportion to the missing speed: 2 km/h short gives 0.6, and about
    // 3.3 km/h or more gives full throttle. Above the target it coasts, as it never brakes.
    void Cruise(float kmh, float steer = 0) { Ride(std::clamp((kmh - Kmh()) * 0.3f, 0.0f, 1.0f), 0, steer); }
    // Angle in the ground plane between where the bike points and where it moves, without a sign.
    // Below 1 m/s the direction of travel means little, so the slip counts as 0.
    float BodySlip() const {
        const Vec3 v = body->velocity(), f = go->transform()->forward();
        const Vec2 v2(v.x, v.z), f2(f.x, f.z);
        if (glm::length(v2) < 1) return 0;
        return std::acos(std::clamp(glm::dot(glm::normalize(v2), glm::normalize(f2)), -1.0f, 1.0f)) *
               kRad2Deg;
    }
    float Yaw() const { return go->transform()->eulerAngles().y; }
};

// Signed shortest turn between two yaws across the 0/360 seam: from 350 to 10 is 200 after the
// fmod, so +20; from 10 to 350 is -20.
float Turned(float from, float to) {
    return std::fmod(to - from + 540.0f, 360.0f) - 180.0f;
}

}  // namespace

TEST(CityBikeHandling, LaunchesBrakesAndCoastsAsTheCarsDo) {
    {
        CityBike b;
        ASSERT_TRUE(b.ok());
        int steps = 0;
        // Time is counted in steps, so 400 steps are 8 s. The cap of 3000 steps is 60 s, far over
        // the limit below, so a bike that never gets there fails.
        for (; b.Kmh() < 100 && steps < 3000; ++steps) b.Ride(1, 0, 0);
        const float seconds = steps * 0.02f;
        EXPECT_GE(seconds, 5.0f);
        EXPECT_LE(seconds, 12.0f);
        EXPECT_LT(std::abs(b.Position().x), 0.5f) << "pulls straight";
        EXPECT_GT(b.go->transform()->up().y, 0.98f);
        Report("Motorbike: 0-100 km/h " + std::to_string(seconds) + " s");
    }
    {
        CityBike b;
        ASSERT_TRUE(b.SpeedUpTo(100));
        const Vec3 start = b.Position();
        for (int i = 0; b.Kmh() > 0.5f && i < 1000; ++i) b.Ride(0, 1, 0);
        const float metres = glm::length(b.Position() - start);
        EXPECT_LT(metres, 45.0f);
        EXPECT_LT(std::abs(b.Position().x - start.x), 0.5f) << "stops straight";
        EXPECT_GT(b.go->transform()->up().y, 0.98f) << "and upright";
        Report("Motorbike: 100-0 km/h in " + std::to_string(metres) + " m");
    }
    {
        CityBike b;
        ASSERT_TRUE(b.SpeedUpTo(100));
        int steps = 0;
        for (; b.Kmh() > 50 && steps < 2500; ++steps) b.Ride(0, 0, 0);
        const float seconds = steps * 0.02f;
        EXPECT_GE(seconds, 8.0f) << "engine braking is not a brake";
        EXPECT_LE(seconds, 20.0f) << "the air and the engine slow it";
        Report("Motorbike: coasting 100-50 km/h in " + std::to_string(seconds) + " s");
    }
}

// Full lock for a second at 50 and 70 km/h: the bike leans into the turn, about as far as the turn's
// lateral acceleration asks, turns, and neither slides out nor falls.
TEST(CityBikeHandling, ASecondAtFullLockLeansIntoTheTurnWithoutSlidingOrFalling) {
    for (float kmh : {50.0f, 70.0f}) {
        for (float side : {1.0f, -1.0f}) {
            SCOPED_TRACE(std::to_string(int(kmh)) + (side > 0 ? " right" : " left"));
            CityBike b;
            ASSERT_TRUE(b.SpeedUpTo(kmh));
            // A second of steady riding before the yaw is taken as the baseline.
            for (int i = 0; i < 50; ++i) b.Cruise(kmh);
            const float yaw0 = b.Yaw();
            float slip = 0, leanError = 0, lean = 0;
            // One second at full lock, then two seconds with no throttle or steering. Slip is
            // watched throughout, so a slide on letting go counts too.
            for (int i = 0; i < 150; ++i) {
                if (i < 50) {
                    b.Cruise(kmh, side);
                } else {
                    b.Ride(0, 0, 0);
                }
                slip = std::max(slip, b.BodySlip());
                // Lean is compared only in the later half of the locked second, once the bike has
                // had time to tip in.
                if (i > 25 && i < 50) {
                    // The lean a steady turn needs: tan(lean) = v * yaw rate / g.
                    const float yawRate = glm::dot(b.body->angularVelocity(), Vec3(0, 1, 0));
                    // At 50 km/h (13.9 m/s) and 0.5 rad/s this is atan(0.71), about 35 degrees.
                    // The yaw rate carries the sign of the turn, so left and right are both
                    // compared with their sign.
                    const float needed =
                        std::atan(glm::dot(b.body->velocity(), b.go->transform()->forward()) * yawRate /
                                  9.81f) *
                        kRad2Deg;
                    leanError = std::max(leanError, std::abs(b.bike->LeanAngle() - needed));
                    // Multiplying by side makes a lean into the turn positive for both directions;
                    // a lean outwards would leave this at 0.
                    lean = std::max(lean, b.bike->LeanAngle() * side);
                }
            }
            EXPECT_GT(Turned(yaw0, b.Yaw()) * side, 20.0f) << "it did turn";
            EXPECT_GT(lean, 10.0f) << "into the turn";
            EXPECT_LT(leanError, 8.0f);
            EXPECT_LT(slip, 15.0f);
            EXPECT_GT(b.go->transform()->up().y, 0.9f) << "back up once let go";
            Report("Motorbike: full lock at " + std::to_string(int(kmh)) + " km/h, lean " +
                   std::to_string(lean) + " deg, slip " + std::to_string(slip) + " deg");
        }
    }
}

// Out into the next lane 3.5 m over, along it, and back, at 60 km/h.
TEST(CityBikeHandling, DoubleLaneChangeIsCompleted) {
    // Sideways offset wanted at distance z: 0 up to 40 m, eased to 3.5 m by 70 m, held to 95 m and
    // back to 0 by 125 m. Halfway through either ramp, at 55 or 110 m, it is 1.75 m.
    auto path = [](float z) {
        auto ramp = [](float t) { return t <= 0 ? 0.0f : t >= 1 ? 1.0f : t * t * (3 - 2 * t); };
        return 3.5f * (ramp((z - 40) / 30) - ramp((z - 95) / 30));
    };
    CityBike b;
    ASSERT_TRUE(b.SpeedUpTo(60));
    const float z0 = b.Position().z;
    float worst = 0, slowest = 1000, minUp = 1;
    while (b.Position().z - z0 < 160) {
        const Vec3 p = b.Position();
        const float z = p.z - z0;
        // Steers for the point of the path 12 m ahead, so the bike starts each change before the
        // path under it bends.
        const Vec3 aim(path(z + 12), p.y, z0 + z + 12);
        const Vec3 local = b.go->transform()->InverseTransformDirection(aim - p);
        // The bearing to the aim point as a share of the steering range, times 2.5: a tenth of
        // MaxSteerAngle asks for a quarter of full steering, and two fifths or more reaches the
        // clamp.
        const float steer = std::atan2(local.x, local.z) * kRad2Deg / b.bike->MaxSteerAngle * 2.5f;
        b.Cruise(60, std::clamp(steer, -1.0f, 1.0f));
        worst = std::max(worst, std::abs(b.Position().x - path(b.Position().z - z0)));
        slowest = std::min(slowest, b.Kmh());
        minUp = std::min(minUp, b.go->transform()->up().y);
    }
    EXPECT_LT(worst, 1.0f) << "off its path";
    EXPECT_GT(slowest, 50.0f);
    EXPECT_GT(minUp, 0.8f);
    Report("Motorbike: lane change at 60 km/h, off the path by " + std::to_string(worst) + " m");
}

// Held, the wheelie control lifts the front wheel and balances the bike on its rear; let go, the front
// comes down and the bike rides on.
TEST(CityBikeHandling, AWheelieLiftsTheFrontAndSetsItDownAgain) {
    CityBike b;
    ASSERT_TRUE(b.SpeedUpTo(25));
    WheelCollider* front = b.bike->FrontWheel.get();
    float pitch = 0;
    int airborne = 0;
    for (int i = 0; i < 150; ++i) {
        // Ride does not set the wheelie control, so it is held here beside the throttle.
        b.bike->wheelieInput = 1;
        b.Ride(0.8f, 0, 0);
        // The first second is left for the front to rise. That leaves 99 samples, of which more
        // than 90 must have the front wheel off the ground.
        if (i > 50) {
            pitch = std::max(pitch, b.Pitch());
            airborne += front->isGrounded() ? 0 : 1;
        }
    }
    EXPECT_GT(pitch, b.bike->WheelieAngle * 0.7f);
    EXPECT_LT(pitch, b.bike->WheelieAngle + 8);
    EXPECT_GT(airborne, 90) << "the front wheel stays up";
    EXPECT_TRUE(b.bike->RearWheel->isGrounded());
    b.bike->wheelieInput = 0;
    b.Ride(0.5f, 0, 0, 0, 100);
    EXPECT_TRUE(front->isGrounded());
    EXPECT_LT(std::abs(b.Pitch()), 3.0f);
    EXPECT_GT(b.go->transform()->up().y, 0.95f);
    EXPECT_GT(b.Kmh(), 20.0f);
    Report("Motorbike: wheelie at " + std::to_string(pitch) + " deg");
}

// A 30 km/h knock into a wall leaves the rider on and the bike rideable; at 60 km/h the rider is thrown
// off and the bike falls over and stays down.
TEST(CityBikeHandling, AKnockLeavesItRideableAndAHardHitDropsIt) {
    for (float kmh : {30.0f, 60.0f}) {
        SCOPED_TRACE(kmh);
        CityBike b;
        GameObject* wall = GameObject::Create("Wall");
        wall->transform()->SetPosition({0, 1.5f, 60});
        wall->transform()->SetLocalScale({30, 3, 1});
        wall->AddComponent<BoxCollider>();
        int hits = 0;
        b.bike->OnBikeCollisionEvent.Add([&](const Collision&) { ++hits; });
        bool hit = false;
        // The standing start is also slower than 1 m/s, so a stop counts as the hit only after
        // more than 10 steps near the target speed.
        for (int i = 0, fast = 0; i < 1500 && !hit; ++i) {
            b.Cruise(kmh);
            fast += b.Kmh() > kmh - 2 ? 1 : 0;
            hit = fast > 10 && b.body->velocity().z < 1;
        }
        ASSERT_TRUE(hit);
        EXPECT_GE(hits, 1);
        if (kmh < 40) {
            b.Ride(0, 0, 0, 0, 50);
            EXPECT_FALSE(b.bike->fallen());
            EXPECT_GT(b.go->transform()->up().y, 0.95f);
            const float z = b.Position().z;
            // Negative throttle for two seconds backs the bike away from the wall, towards smaller
            // z.
            b.Ride(-1, 0, 0, 0, 100);
            EXPECT_LT(b.Position().z, z - 1) << "it backs away";
            EXPECT_GT(b.go->transform()->up().y, 0.95f);
        } else {
            EXPECT_TRUE(b.bike->fallen());
            // The test takes the rider off itself, then allows four seconds for the fall. An up.y
            // below 0.5 means tipped more than 60 degrees.
            b.bike->isPlayerDriving = false;  // the rider is thrown off
            b.bike->IsOn = false;
            b.Steps(200);
            EXPECT_LT(b.go->transform()->up().y, 0.5f) << "lying on its side";
        }
    }
}
