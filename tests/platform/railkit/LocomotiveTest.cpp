#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/railkit/Locomotive.h"
#include "platform/railkit/RailPath.h"

using namespace platform;

namespace {

class LocomotiveTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetConsole(false);
        auto* railGo = GameObject::Create("Rail");
        rail = railGo->AddComponent<RailPath>();
        // A long gentle curve: straight out along +z, then bending towards +x.
        rail->points = {{0, 0, 0}, {0, 0, 400}, {100, 0, 800}, {400, 0, 1000}};
        rail->Rebuild();
        auto* trainGo = GameObject::Create("Train");
        trainGo->transform()->SetPosition({3, 0, 1});  // snapped onto the track at start
        loco = trainGo->AddComponent<Locomotive>();
        loco->rail = rail;
        wagon = GameObject::Create("Wagon")->transform();
        loco->wagons.emplace_back(wagon);
    }
    void Run(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds / 0.02f + 0.5f); ++i) engine.Tick(0.02f);
    }
    Engine engine;
    RailPath* rail = nullptr;
    Locomotive* loco = nullptr;
    Transform* wagon = nullptr;
};

}  // namespace

TEST(RailPathTest, ArcLengthPositionsFollowTheCurveAndWrapOnALoop) {
    Engine engine;
    auto* path = GameObject::Create("Loop")->AddComponent<RailPath>();
    path->loop = true;
    path->samplesPerSegment = 1;
    path->points = {{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}};
    path->Rebuild();
    EXPECT_NEAR(path->Length(), 40, 1e-4f);
    const Vec3 p = path->PositionAt(15);
    EXPECT_NEAR(p.x, 10, 1e-4f);
    EXPECT_NEAR(p.z, 5, 1e-4f);
    EXPECT_NEAR(glm::length(path->PositionAt(55) - p), 0, 1e-4f);  // wraps
    EXPECT_NEAR(path->TangentAt(15).z, 1, 1e-4f);
    EXPECT_NEAR(path->ClosestDistance({12, 3, 5}), 15, 1e-3f);

    auto* bad = GameObject::Create("Bad")->AddComponent<RailPath>();
    bad->points = {{1, 2, 3}};
    bad->Rebuild();
    EXPECT_FALSE(bad->valid());
    EXPECT_TRUE(Log::Contains("needs at least two control points", LogLevel::Warning));
}

TEST_F(LocomotiveTest, AcceleratesAlongTheRailsOnlyWithEnginesOnAndStopsOnTheEmergencyBrake) {
    engine.Tick(0.02f);
    EXPECT_NEAR(loco->distance, 1, 0.15f);
    // Engines off: the input does nothing.
    loco->SetAcceleration(1);
    Run(2);
    EXPECT_EQ(loco->speed(), 0);

    loco->EnginesOn();
    Run(10);
    EXPECT_NEAR(loco->speed(), 10 * (1.5f - 0.05f), 0.2f);
    Run(20);
    EXPECT_NEAR(loco->speed(), loco->maxSpeed, 1e-3f);
    const float before = loco->distance;
    Run(16);
    EXPECT_GT(loco->distance, before + 390);  // into the curve
    EXPECT_LT(loco->distance, rail->Length() - 100);
    // Still on the track: the pose is the track's point at the travelled distance.
    const Vec3 onTrack = rail->PositionAt(loco->distance);
    EXPECT_LT(glm::length(loco->transform()->position() - onTrack), 1e-3f);
    EXPECT_GT(loco->transform()->position().x, 20);
    EXPECT_NEAR(glm::length(loco->transform()->position() - wagon->position()), loco->wagonSpacing, 0.5f);

    loco->EmergencyBrake();
    EXPECT_TRUE(loco->emergencyBrakesOn());
    const float braking = loco->distance;
    Run(6);
    EXPECT_EQ(loco->speed(), 0);
    // 25 m/s at 5.05 m/s^2 stops in about 62 m despite full throttle.
    EXPECT_NEAR(loco->distance - braking, 25.0f * 25.0f / (2 * 5.05f), 2.0f);
    EXPECT_TRUE(loco->emergencyBrakesOn());
    Run(loco->emergencyReleaseDelay);
    EXPECT_FALSE(loco->emergencyBrakesOn());
    Run(1);
    EXPECT_GT(loco->speed(), 0.5f);
}

TEST_F(LocomotiveTest, BrakeSlowsWithoutReversingAndTheBufferStopHolds) {
    loco->EnginesOn();
    loco->SetAcceleration(1);
    Run(5);
    loco->SetAcceleration(0);
    loco->SetBrake(1);
    Run(5);
    EXPECT_EQ(loco->speed(), 0);
    loco->SetBrake(0);
    loco->SetAcceleration(-1);
    Run(10);
    EXPECT_EQ(loco->distance, 0);  // held at the start of the line
    EXPECT_EQ(loco->speed(), 0);
    int heard = 0;
    loco->onHorn.Add([&] { ++heard; });
    loco->Horn();  // no horn source set: counted and announced, nothing to play
    EXPECT_EQ(loco->hornCount(), 1);
    EXPECT_EQ(heard, 1);
    loco->SetAcceleration(std::nanf(""));
    EXPECT_EQ(loco->accelerationInput(), 0);
}

// Off the throttle towards a station, the train brakes by itself as the stop comes within its braking
// distance and stands at the stop; let off closer than that, it still stops within its braking distance of
// the let-off; on the throttle it runs through.
TEST_F(LocomotiveTest, CoastingIntoAStationStopsAtItsStopWithinTheBrakingDistance) {
    Transform* stop = GameObject::Create("Stop")->transform();
    stop->SetPosition(rail->PositionAt(700) + Vec3(2, 0, 0));  // beside the track
    loco->stations.emplace_back(stop);
    struct Case {
        float speed;     // at the let-off
        float letOffAt;  // distance along the track
        bool throttle;   // held through
    };
    const Case cases[] = {
        {8, 620, false}, {15, 500, false}, {25, 400, false}, {20, 640, false}, {20, 500, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE("at " + std::to_string(c.speed) + " m/s from " + std::to_string(c.letOffAt) +
                     (c.throttle ? " on the throttle" : ""));
        loco->distance = c.letOffAt - 250;
        loco->maxSpeed = c.speed;
        loco->EnginesOn();
        loco->SetAcceleration(1);
        loco->SetBrake(0);
        engine.Tick(0.02f);  // locates the stop
        const float stopAt = loco->distance + loco->DistanceToNextStation();
        while (loco->distance < c.letOffAt) Run(0.02f);
        ASSERT_NEAR(loco->speed(), c.speed, 0.1f);
        const float letOff = loco->distance, brakingDistance = loco->BrakingDistance();
        if (!c.throttle) loco->SetAcceleration(0);
        for (int i = 0; i < 6000 && loco->speed() > 0 && loco->distance < 900; ++i) Run(0.02f);
        if (c.throttle) {
            EXPECT_GT(loco->distance, 800) << "it ran through";
            EXPECT_FALSE(loco->atStation());
            continue;
        }
        EXPECT_EQ(loco->speed(), 0);
        EXPECT_TRUE(loco->atStation());
        if (stopAt - letOff > brakingDistance) {
            EXPECT_NEAR(loco->distance, stopAt, 0.5f) << "at the stop";
        } else {
            EXPECT_GT(loco->distance, stopAt) << "too close to stop at it";
            EXPECT_LE(loco->distance - letOff, brakingDistance + 0.2f) << "but as quickly as the brake can";
        }
        // The throttle takes it on.
        loco->SetAcceleration(1);
        Run(2);
        EXPECT_GT(loco->speed(), 2);
        EXPECT_FALSE(loco->atStation());
    }
}
