// The city's four-wheelers, driven on flat ground as a player drives them: launch, top speed, braking,
// coasting, the handbrake, a second at full lock, a double lane change and a knock into a wall. Each
// figure is the same table for every vehicle.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/physics/BoxCollider.h"
#include "vehicles/CityVehicleFixture.h"

using namespace platform;
using city_vehicle::CityCar;

namespace {

struct Figures {
    const char* prefab;
    float launchKmh, launchMinS, launchMaxS;  // standstill to launchKmh within this time
    float brakeFromKmh, brakeMaxM;            // full brake to a stop within this distance
    float coastFromKmh, coastToKmh;           // off the throttle, between 8 and 20 s
    std::vector<float> fullLockKmh;           // one second at full lock at each speed
    float laneChangeKmh;                      // a double lane change
    bool handbrakeTurns = true;               // the handbrake swings the rear out within a second
};

// The cars hold the same figures; the bus and the auto-rickshaw have their own city speeds.
const Figures kVehicles[] = {
    {"Hatchback", 100, 5, 12, 100, 45, 100, 50, {50, 70}, 60},
    {"Sedan", 100, 5, 12, 100, 45, 100, 50, {50, 70}, 60},
    {"Taxi", 100, 5, 12, 100, 45, 100, 50, {50, 70}, 60},
    {"PoliceCar", 100, 5, 12, 100, 45, 100, 50, {50, 70}, 60},
    // Locked, the bus's rear wheels slide too, but its length takes longer than a second to swing.
    {"Bus", 60, 5, 30, 60, 30, 80, 40, {50, 70}, 60, false},
    {"AutoRickshaw", 50, 4, 15, 50, 20, 50, 25, {50}, 45},
};

void Report(const std::string& what) {
    std::printf("  %s\n", what.c_str());
    ::testing::Test::RecordProperty("figures", what);
}

}  // namespace

TEST(CityVehicleHandling, LaunchesWithinItsTimeAndTopsOutWhereDragMeetsPower) {
    for (const Figures& f : kVehicles) {
        SCOPED_TRACE(f.prefab);
        CityCar c(f.prefab);
        ASSERT_TRUE(c.ok());
        int steps = 0;
        for (; c.Kmh() < f.launchKmh && steps < 3000; ++steps) {
            c.Input(1, 0, 0);
            c.Steps(1);
        }
        const float seconds = steps * 0.02f;
        EXPECT_GE(seconds, f.launchMinS);
        EXPECT_LE(seconds, f.launchMaxS);
        EXPECT_LT(std::abs(c.Position().x), 0.5f) << "pulls straight";
        // With the cap out of the way the car still stops gaining speed short of it: the air holds it.
        const float cap = c.car->maxspeed;
        c.car->maxspeed = 1000;
        for (int i = 0; i < 3000; ++i) {
            c.Input(1, 0, 0);
            c.Steps(1);
        }
        const float top = c.Kmh();
        for (int i = 0; i < 250; ++i) {
            c.Input(1, 0, 0);
            c.Steps(1);
        }
        EXPECT_LT(std::abs(c.Kmh() - top), 2.5f) << "still gaining speed after a minute";
        EXPECT_GT(top, cap * 0.85f);
        if (std::string(f.prefab) != "Bus") {
            EXPECT_LT(top, cap) << "the cap, not the drag, sets its top speed";
        }
        Report(std::string(f.prefab) + ": 0-" + std::to_string(int(f.launchKmh)) + " km/h " +
               std::to_string(seconds) + " s, top speed " + std::to_string(top) + " km/h (cap " +
               std::to_string(cap) + ")");
    }
}

TEST(CityVehicleHandling, BrakesStraightToAStopAndCoastsDownOffTheThrottle) {
    for (const Figures& f : kVehicles) {
        SCOPED_TRACE(f.prefab);
        {
            CityCar c(f.prefab);
            ASSERT_TRUE(c.SpeedUpTo(f.brakeFromKmh));
            const Vec3 start = c.Position();
            for (int i = 0; c.Kmh() > 0.5f && i < 1000; ++i) {
                c.Input(0, 1, 0);
                c.Steps(1);
            }
            const float metres = glm::length(c.Position() - start);
            EXPECT_LT(metres, f.brakeMaxM);
            EXPECT_LT(std::abs(c.Position().x - start.x), 0.5f) << "stops straight";
            Report(std::string(f.prefab) + ": " + std::to_string(int(f.brakeFromKmh)) + "-0 km/h in " +
                   std::to_string(metres) + " m");
        }
        {
            CityCar c(f.prefab);
            ASSERT_TRUE(c.SpeedUpTo(f.coastFromKmh));
            int steps = 0;
            for (; c.Kmh() > f.coastToKmh && steps < 2500; ++steps) {
                c.Input(0, 0, 0);
                c.Steps(1);
            }
            const float seconds = steps * 0.02f;
            EXPECT_GE(seconds, 8.0f) << "engine braking is not a brake";
            EXPECT_LE(seconds, 20.0f) << "the air and the engine slow it";
            Report(std::string(f.prefab) + ": coasting " + std::to_string(int(f.coastFromKmh)) + "-" +
                   std::to_string(int(f.coastToKmh)) + " km/h in " + std::to_string(seconds) + " s");
        }
    }
}

// The handbrake alone stops a car from 40 km/h within 20 m, and pulled in a turn it swings the rear out;
// let go with nobody at the wheel, a car rolls to a stop instead of gliding on.
TEST(CityVehicleHandling, HandbrakeStopsAndSwingsTheRearAndAReleasedCarRollsToAStop) {
    for (const Figures& f : kVehicles) {
        SCOPED_TRACE(f.prefab);
        {
            CityCar c(f.prefab);
            ASSERT_TRUE(c.SpeedUpTo(40));
            const Vec3 start = c.Position();
            for (int i = 0; c.Kmh() > 0.5f && i < 1000; ++i) {
                c.Input(0, 0, 0, 1);
                c.Steps(1);
            }
            EXPECT_LT(glm::length(c.Position() - start), 20.0f);
        }
        if (f.handbrakeTurns) {
            // Turning at 40 km/h: the rear wheels lock and the car rotates more than the plain turn.
            float plainYaw = 0, handbrakeYaw = 0;
            for (bool pull : {false, true}) {
                CityCar c(f.prefab);
                ASSERT_TRUE(c.SpeedUpTo(40));
                const float yaw0 = c.go->transform()->eulerAngles().y;
                for (int i = 0; i < 50; ++i) {
                    c.Input(0, 0, 0.5f, pull ? 1.0f : 0.0f);
                    c.Steps(1);
                }
                float yaw = c.go->transform()->eulerAngles().y - yaw0;
                yaw = std::fmod(yaw + 540.0f, 360.0f) - 180.0f;
                (pull ? handbrakeYaw : plainYaw) = yaw;
                if (pull) {
                    EXPECT_GT(c.BodySlip(), 15.0f) << "the rear slides out";
                    EXPECT_LT(c.Tilt(), 30.0f);
                }
            }
            EXPECT_GT(handbrakeYaw, plainYaw + 10.0f);
        }
        {
            CityCar c(f.prefab);
            ASSERT_TRUE(c.SpeedUpTo(45));
            c.car->canControl = false;
            const Vec3 start = c.Position();
            c.Steps(750);
            EXPECT_LT(c.Kmh(), 0.5f);
            EXPECT_LT(glm::length(c.Position() - start), 35.0f);
        }
    }
}

// Full lock for one second at city speeds: the stability aid turns the car only as hard as the tyres
// hold, so it neither spins nor rolls over.
TEST(CityVehicleHandling, ASecondAtFullLockNeitherSpinsNorRollsOver) {
    for (const Figures& f : kVehicles) {
        for (float kmh : f.fullLockKmh) {
            SCOPED_TRACE(std::string(f.prefab) + " at " + std::to_string(int(kmh)));
            CityCar c(f.prefab);
            ASSERT_TRUE(c.SpeedUpTo(kmh));
            for (int i = 0; i < 50; ++i) c.Cruise(kmh);
            const float yaw0 = c.go->transform()->eulerAngles().y;
            float slip = 0, tilt = 0;
            for (int i = 0; i < 150; ++i) {
                if (i < 50) {
                    c.Cruise(kmh, 1);
                } else {
                    c.Input(0, 0, 0);  // let go
                    c.Steps(1);
                }
                slip = std::max(slip, c.BodySlip());
                tilt = std::max(tilt, c.Tilt());
            }
            float turned = c.go->transform()->eulerAngles().y - yaw0;
            turned = std::fmod(turned + 540.0f, 360.0f) - 180.0f;
            EXPECT_LT(slip, 15.0f);
            EXPECT_LT(tilt, 20.0f);
            EXPECT_GT(turned, 20.0f) << "it did turn";
            Report(std::string(f.prefab) + ": full lock at " + std::to_string(int(kmh)) + " km/h, slip " +
                   std::to_string(slip) + " deg, tilt " + std::to_string(tilt) + " deg, turned " +
                   std::to_string(turned) + " deg");
        }
    }
}

// Out into the next lane 3.5 m over, along it, and back, at speed: the car follows the path closely.
TEST(CityVehicleHandling, DoubleLaneChangeIsCompleted) {
    // Lateral offset of the path at distance z.
    auto path = [](float z) {
        auto ramp = [](float t) { return t <= 0 ? 0.0f : t >= 1 ? 1.0f : t * t * (3 - 2 * t); };
        return 3.5f * (ramp((z - 40) / 30) - ramp((z - 95) / 30));
    };
    for (const Figures& f : kVehicles) {
        SCOPED_TRACE(f.prefab);
        CityCar c(f.prefab);
        ASSERT_TRUE(c.SpeedUpTo(f.laneChangeKmh));
        const float z0 = c.Position().z;
        float worst = 0, slip = 0, tilt = 0, slowest = 1000;
        while (c.Position().z - z0 < 160) {
            const Vec3 p = c.Position();
            const float z = p.z - z0;
            // Pure pursuit of a point 12 m ahead on the path.
            const Vec3 aim(path(z + 12), p.y, z0 + z + 12);
            const Vec3 local = c.go->transform()->InverseTransformDirection(aim - p);
            const float alpha = std::atan2(local.x, local.z);
            const float wheelbase = glm::length(c.car->FrontLeftWheelCollider->transform()->position() -
                                                c.car->RearLeftWheelCollider->transform()->position());
            const float steerDeg =
                std::atan(2 * wheelbase * std::sin(alpha) / glm::length(Vec2(local.x, local.z))) * kRad2Deg;
            const float share = std::clamp(c.Kmh() / c.car->highspeedsteerAngleAtspeed, 0.0f, 1.0f);
            const float limit = c.car->steerAngle + (c.car->highspeedsteerAngle - c.car->steerAngle) * share;
            c.Cruise(f.laneChangeKmh, std::clamp(steerDeg / limit, -1.0f, 1.0f));
            worst = std::max(worst, std::abs(c.Position().x - path(c.Position().z - z0)));
            slip = std::max(slip, c.BodySlip());
            tilt = std::max(tilt, c.Tilt());
            slowest = std::min(slowest, c.Kmh());
        }
        EXPECT_LT(worst, 1.0f) << "off its path";
        EXPECT_LT(slip, 8.0f);
        EXPECT_LT(tilt, 12.0f);
        EXPECT_GT(slowest, f.laneChangeKmh - 10);
        Report(std::string(f.prefab) + ": lane change at " + std::to_string(int(f.laneChangeKmh)) +
               " km/h, off the path by " + std::to_string(worst) + " m, slip " + std::to_string(slip) +
               " deg, tilt " + std::to_string(tilt) + " deg");
    }
}

// A knock into a wall at 30 km/h costs a little health and leaves the car drivable.
TEST(CityVehicleHandling, AThirtyKilometreKnockIntoAWallLeavesTheCarDrivable) {
    for (const Figures& f : kVehicles) {
        SCOPED_TRACE(f.prefab);
        CityCar c(f.prefab);
        GameObject* wall = GameObject::Create("Wall");
        wall->transform()->SetPosition({0, 1.5f, 40});
        wall->transform()->SetLocalScale({30, 3, 1});
        wall->AddComponent<BoxCollider>();
        bool hit = false;
        for (int i = 0, fast = 0; i < 1000 && !hit; ++i) {
            c.Cruise(30);
            fast += c.Kmh() > 28 ? 1 : 0;
            hit = fast > 10 && c.body->velocity().z < 1;
        }
        ASSERT_TRUE(hit);
        c.Steps(50);
        const float share = c.health->Health / c.health->MaxHealth;
        EXPECT_GT(share, 0.7f);
        EXPECT_LT(share, 1.0f) << "a knock is not free";
        EXPECT_GT(c.car->maxspeed, 0.6f * c.car->_maxSpeed);
        EXPECT_LT(c.Tilt(), 5.0f);
        // Back away from the wall and drive off.
        const float z = c.Position().z;
        for (int i = 0; i < 150; ++i) {
            c.Input(0, 1, 0);
            c.Steps(1);
        }
        EXPECT_LT(c.Position().z, z - 3) << "it reverses";
        Report(std::string(f.prefab) + ": health after a 30 km/h knock " + std::to_string(share * 100) + "%");
    }
}
