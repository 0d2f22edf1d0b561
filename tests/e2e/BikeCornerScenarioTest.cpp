// The city's motorbike ridden through a town corner in the real main game: east along
// the road south of the start at full throttle, hard on the brakes into the junction (the rear tyre
// slides and marks the road) and round to the left at speed, leaning into the turn, and away up the
// cross road. The rider's hands are the test's: it steers the keyboard axes at a line through the
// corner, as a player looks where they are going, while the view swings round behind the bike.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Trace.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/kit/character/KitCamera.h"
#include "platform/kit/vehicle/KitMotorcycle.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/SkidMarks.h"
#include "support/TempDataDir.h"
#include "vehicles/DriveVehicles.h"

namespace {

using namespace platform;

// The line: the eastbound lane of the road at z = -90, a left turn at the junction with the road at
// x = -90 and its northbound lane.
constexpr float kLaneSouth = -92.5f, kLaneEast = -87.5f, kTurnRadius = 12;
constexpr float kPi = 3.14159265f;

// Nearest point on the line ahead of p by `ahead` metres.
Vec3 AheadOnLine(Vec3 p, float ahead) {
    const float cx = kLaneEast - kTurnRadius, cz = kLaneSouth + kTurnRadius;  // the turn's centre
    if (p.x < cx) {
        const float x = p.x + ahead;
        if (x <= cx) return {x, 0, kLaneSouth};
        const float a = (x - cx) / kTurnRadius;
        return {cx + kTurnRadius * std::sin(a), 0, cz - kTurnRadius * std::cos(a)};
    }
    if (p.z < cz) {
        const float a = std::atan2(p.x - cx, cz - p.z) + ahead / kTurnRadius;
        if (a < kPi / 2) return {cx + kTurnRadius * std::sin(a), 0, cz - kTurnRadius * std::cos(a)};
        return {kLaneEast, 0, cz + (a - kPi / 2) * kTurnRadius};
    }
    return {kLaneEast, 0, p.z + ahead};
}

float Heading(Vec3 d) {
    return std::atan2(d.x, d.z);
}

float Turned(float from, float to) {
    return std::remainder(to - from, 2 * kPi);
}

}  // namespace

TEST(BikeCornerScenario, RideTheMotorbikeThroughATownCornerAtSpeedLeavingSkidMarks) {
    testing_support::TempDataDir data;
    Log::SetConsole(false);
    Input::Reset();
    Trace::CaptureInMemory(true);
    Engine engine;
    ASSERT_NE(engine.LoadSceneFileNow("scenes/MainGame.json", LoadSceneMode::Single), nullptr);
    GameObject* player = engine.Find("Player");
    GameObject* bikeObject = engine.Find("City/Vehicles/Motorbike");
    ASSERT_TRUE(player && bikeObject);
    // The town's traffic is off the streets: the rider's hands steer blind at a line through the junction,
    // and a car turning there would decide the ride by where it happened to be.
    for (const char* traffic : {"City/Traffic", "City/GroupTraffic"}) {
        GameObject* go = engine.Find(traffic);
        ASSERT_NE(go, nullptr) << traffic;
        go->SetActive(false);
    }
    auto* bike = bikeObject->GetComponent<KitMotorcycle>();
    auto* body = bikeObject->GetComponent<Rigidbody>();
    auto* drive = player->GetComponent<game::DriveVehicles>();
    ASSERT_TRUE(bike && body && drive);
    const auto run = [&](float seconds) {
        for (int i = 0; i < static_cast<int>(seconds / 0.02f + 0.5f); ++i) engine.Tick(0.02f);
    };
    // The bike stands in the lane 70 m short of the junction, the player beside it; F to get on.
    bikeObject->transform()->SetPositionAndRotation({-160, 0.1f, kLaneSouth}, QuatFromEuler({0, 90, 0}));
    player->transform()->SetPosition({-160, 0.1f, kLaneSouth - 1.5f});
    run(1);
    Input::QueueKey(KeyCode::F, true);
    run(0.1f);
    Input::QueueKey(KeyCode::F, false);
    run(3);
    ASSERT_TRUE(drive->IsDriving);
    // Looking back down the road as they set off.
    auto* view = engine.FindObjectOfType<KitCamera>();
    ASSERT_NE(view, nullptr);
    view->Yaw = -90;

    float topSpeed = 0, cornerSpeed = 0, mostLean = 0;
    bool braked = false;
    for (int i = 0; i < 14 * 50; ++i) {
        const Vec3 p = bikeObject->transform()->position();
        const float speed = glm::length(body->velocity());
        // Looks 6 m ahead plus half a second's travel, and steers at it.
        const Vec3 aim = AheadOnLine(p, 6 + speed * 0.5f);
        const float error = Turned(Heading(bikeObject->transform()->forward()), Heading(aim - p));
        Input::QueueAxis("Horizontal", std::clamp(error * 2.5f, -1.0f, 1.0f));
        // Flat out to the junction, hard on the brakes for its last 25 m down to a corner speed, through
        // the corner on part throttle, then away.
        const float toCorner = kLaneEast - kTurnRadius - p.x;
        float throttle = 1;
        if (p.z < kLaneSouth + kTurnRadius && toCorner < 25 && toCorner > 0 && speed > 9) {
            throttle = -1;
            braked = true;
        } else if (p.z < kLaneSouth + kTurnRadius && toCorner <= 0) {
            throttle = 0.4f;
            cornerSpeed = std::max(cornerSpeed, speed);
            mostLean = std::max(mostLean, -bike->LeanAngle());  // leaning left
        }
        Input::QueueAxis("Vertical", throttle);
        topSpeed = std::max(topSpeed, speed);
        run(0.02f);
        if (p.z > -40) break;
    }
    Input::QueueAxis("Horizontal", 0);
    Input::QueueAxis("Vertical", 0);
    const Vec3 end = bikeObject->transform()->position();

    EXPECT_TRUE(braked);
    EXPECT_GT(topSpeed, 15) << "m/s before the brakes";
    EXPECT_GT(cornerSpeed, 8) << "m/s round the corner";
    EXPECT_GT(mostLean, 20) << "degrees into the turn";
    // Up the cross road in its lane, on its wheels and still ridden.
    EXPECT_GT(end.z, -45);
    EXPECT_NEAR(end.x, kLaneEast, 3);
    EXPECT_LT(std::abs(bike->LeanAngle()), 15);
    EXPECT_TRUE(drive->IsDriving);
    // The view has come round behind the bike, looking up the cross road.
    EXPECT_LT(std::abs(std::remainder(view->Yaw, 360.0f)), 20) << view->Yaw;

    // The marks: strips on the road from the braking into the junction, in the trace and drawn.
    std::vector<nlohmann::json> skids;
    for (const auto& l : Trace::Captured())
        if (l.value("kind", "") == "skid" && l.value("vehicle", "") == "Motorbike") skids.push_back(l);
    Trace::CaptureInMemory(false);
    ASSERT_FALSE(skids.empty());
    bool rearOnRoad = false;
    for (const auto& s : skids) {
        const float x = s["position"][0], z = s["position"][2];
        EXPECT_GT(x, kLaneEast - kTurnRadius - 30) << s.dump();
        EXPECT_LT(z, kLaneSouth + kTurnRadius + 5) << s.dump();
        rearOnRoad = rearOnRoad || (s["wheel"] == "Rear" && s["ground"] == "Road" && s["speed"] > 8.0f);
    }
    EXPECT_TRUE(rearOnRoad) << skids.front().dump();
    SkidMarks* marks = SkidMarks::Instance();
    ASSERT_NE(marks, nullptr);
    // Drawn in the lane before the junction: metres of strip.
    float drawn = 0;
    for (const SkidMarks::Quad& q : marks->Quads()) {
        const Vec3 from = (q.corners[0] + q.corners[1]) * 0.5f, to = (q.corners[2] + q.corners[3]) * 0.5f;
        if (to.x > kLaneEast - kTurnRadius - 30 && std::abs(to.z - kLaneSouth) < 2)
            drawn += glm::length(to - from);
    }
    EXPECT_GT(drawn, 3);
    Input::Reset();
}
