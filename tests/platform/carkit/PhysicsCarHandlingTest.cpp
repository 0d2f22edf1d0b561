// Handling of the default car on flat ground, measured in simulated time and distance.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/carkit/CarRig.h"
#include "platform/core/Log.h"
#include "platform/physics/Rigidbody.h"

using namespace platform;

namespace {

// Fixture with the default car at rest on the ground at x = 0, facing +z, so z measures progress
// and x sideways drift. Speeds are in km/h, and one step is 0.02 s of simulated time.
class HandlingTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetConsole(false);
        car_rig::FlatGround();
        car = car_rig::DefaultCar("Car", {0, 0.3f, 0});
        Steps(50);  // settle on the springs
    }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) engine.Tick(0.02f);
    }
    // The override stays in force until the next call, so a test can set it once and step many
    // times. Inputs not set here keep their defaults.
    void Input(float throttle, float brake, float steer) {
        PhysicsCarInputs in;
        in.throttleInput = throttle;
        in.brakeInput = brake;
        in.steerInput = steer;
        car->OverrideInputs(in);
    }
    // Throttle to hold a speed (km/h).
    float HoldThrottle(float kmh) const { return std::clamp((kmh - car->speed()) * 0.25f, 0.0f, 1.0f); }
    // Angle in degrees between the car's up and the world's up, so pitch counts as well as roll.
    // The clamp keeps acos from returning NaN when rounding takes the value past 1.
    float Tilt() const { return std::acos(std::clamp(car->transform()->up().y, -1.0f, 1.0f)) * kRad2Deg; }

    Engine engine;
    PhysicsCar* car = nullptr;
};

}  // namespace

TEST_F(HandlingTest, ZeroToHundredInFiveToTenSecondsThenStopsWithin45Metres) {
    float t = 0;
    Input(1, 0, 0);
    // The 20 s cap ends the loop for a car that never reaches 100, and the upper bound below then
    // fails instead of the test hanging.
    while (car->speed() < 100 && t < 20) {
        Steps(1);
        t += 0.02f;
    }
    EXPECT_GE(t, 5.0f);
    EXPECT_LE(t, 10.0f);
    EXPECT_GE(car->currentGear(), 2);  // the automatic box went up through the gears

    const Vec3 start = car->transform()->position();
    Input(0, 1, 0);
    float braking = 0;
    while (car->speed() > 0.5f && braking < 10) {
        Steps(1);
        braking += 0.02f;
    }
    const float distance = glm::length(car->transform()->position() - start);
    EXPECT_LT(distance, 45.0f);
    EXPECT_GT(distance, 25.0f);                                           // tyres, not a teleport
    EXPECT_LT(std::abs(car->transform()->position().x - start.x), 0.5f);  // stays straight under full braking
    RecordProperty("zeroToHundredSeconds", std::to_string(t));
    RecordProperty("brakingMetres", std::to_string(distance));
}

TEST_F(HandlingTest, HoldsA30MetreCircleAt60WithoutRollingOrSpinning) {
    // Pure pursuit round a circle of radius 30 centred to the car's right.
    const Vec3 centre{30, 0, 0};
    float maxTilt = 0, maxSlip = 0, minR = 1e9f, maxR = 0, minSpeed = 1e9f;
    for (int i = 0; i < 2500; ++i) {
        const Vec3 p = car->transform()->position();
        const Vec3 fromCentre = Vec3(p.x, 0, p.z) - centre;
        // The car starts at angle pi on the circle; 0.35 rad less is about 10.5 m of arc and puts
        // the first aim point near (1.8, 10.3), ahead and slightly right.
        const float a = std::atan2(fromCentre.z, fromCentre.x) - 0.35f;  // a point 10 m ahead, clockwise
        const Vec3 aim = centre + 30.0f * Vec3(std::cos(a), 0, std::sin(a));
        const Vec3 local = car->transform()->InverseTransformDirection(aim - p);
        const float alpha = std::atan2(local.x, local.z);
        // Bicycle-model steering, with 2.7 m as the wheelbase (axles at +1.35 and -1.35 in the
        // rig). On the circle alpha is about 0.175 and the chord 10.4 m, which gives atan(2.7 /
        // 30), about 5.1 degrees.
        const float steerDeg =
            std::atan(2 * 2.7f * std::sin(alpha) / glm::length(Vec2(local.x, local.z))) * kRad2Deg;
        // The steering limit at the current speed, blended from steerAngle at rest to
        // highspeedsteerAngle. The steer input is a fraction of it, so this has to match the car's
        // own blend or the wheels turn by another angle than the one computed.
        const float limit =
            car->steerAngle +
            (car->highspeedsteerAngle - car->steerAngle) *
                std::clamp(std::abs(car->speed()) / car->highspeedsteerAngleAtspeed, 0.0f, 1.0f);
        Input(HoldThrottle(60), 0, steerDeg / limit);
        Steps(1);
        // The first 15 s are not measured. The other 35 s at 60 km/h cover about 580 m, some three
        // laps of the 188 m circle.
        if (i < 750) continue;  // up to speed and on the circle
        maxTilt = std::max(maxTilt, Tilt());
        const Vec3 v = car->rigid()->velocity();
        const Vec3 f = car->transform()->forward();
        // Slip is the angle between the direction of travel and the heading, both flattened to the
        // ground. Normalizing needs a moving car, which the skipped run-up provides.
        const float slip = std::acos(std::clamp(
                               glm::dot(glm::normalize(Vec3(v.x, 0, v.z)), glm::normalize(Vec3(f.x, 0, f.z))),
                               -1.0f, 1.0f)) *
                           kRad2Deg;
        maxSlip = std::max(maxSlip, slip);
        const float r = glm::length(Vec3(p.x, 0, p.z) - centre);
        minR = std::min(minR, r);
        maxR = std::max(maxR, r);
        // The slowest measured speed shows that the hold worked: its throttle is full from 4 km/h
        // below the target, which is the 56 checked below.
        minSpeed = std::min(minSpeed, car->speed());
    }
    EXPECT_GT(minSpeed, 56.0f);
    EXPECT_LT(maxTilt, 10.0f);  // body roll only, far from rolling over
    EXPECT_LT(maxSlip, 8.0f);   // no spin
    EXPECT_GT(minR, 27.0f);
    EXPECT_LT(maxR, 33.0f);
    RecordProperty("circle", "tilt " + std::to_string(maxTilt) + " slip " + std::to_string(maxSlip) + " r " +
                                 std::to_string(minR) + ".." + std::to_string(maxR));
}

TEST_F(HandlingTest, RunsStraightAt80WithoutSteering) {
    // At most 1500 steps, or 30 s; a car that stays too slow still leaves both loops and fails the
    // speed check at the end.
    for (int guard = 0; car->speed() < 80 && guard < 1500; ++guard) {
        Input(1, 0, 0);
        Steps(1);
    }
    // Drift is taken from this point, so sideways movement during the run-up is not counted.
    const Vec3 start = car->transform()->position();
    float travelled = 0;
    for (int guard = 0; travelled < 200 && guard < 1500; ++guard) {
        Input(HoldThrottle(80), 0, 0);
        Steps(1);
        travelled = car->transform()->position().z - start.z;
    }
    EXPECT_LT(std::abs(car->transform()->position().x - start.x), 0.5f);
    EXPECT_GT(car->speed(), 75.0f);
    RecordProperty("driftMetres", std::to_string(std::abs(car->transform()->position().x - start.x)));
}
