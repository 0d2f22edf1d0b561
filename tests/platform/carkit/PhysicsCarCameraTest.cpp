#include <gtest/gtest.h>

#include "platform/carkit/CarRig.h"
#include "platform/carkit/PhysicsCarCamera.h"
#include "platform/core/Log.h"

#include <cmath>

using namespace platform;

TEST(PhysicsCarCameraTest, FollowsBehindAndAboveAndBlendsInFromAnotherPose) {
    Log::SetConsole(false);
    Engine engine;
    car_rig::FlatGround(200);
    PhysicsCar* car = car_rig::DefaultCar("Car", {0, 0.3f, 0}, 90);  // facing +x
    auto* cam = GameObject::Create("CarCamera")->AddComponent<PhysicsCarCamera>();
    cam->SetTarget(car);
    cam->ResetCameraVariables();
    for (int i = 0; i < 30; ++i) engine.Tick(0.02f);
    const Vec3 c = cam->transform()->position();
    const Vec3 p = car->transform()->position();
    EXPECT_NEAR(c.x, p.x - cam->TPSDistance, 0.2f);  // behind the car
    EXPECT_NEAR(c.z, p.z, 0.2f);
    EXPECT_NEAR(c.y, p.y + cam->TPSHeight, 0.2f);
    EXPECT_GT(glm::dot(cam->transform()->forward(), car->transform()->forward()), 0.9f);  // looks ahead

    // Blending from a pose far away: halfway through the duration it is halfway round the car (in the
    // angle about the point looked at, its distance and its height), at the end it is at the follow pose.
    cam->SetEnabled(false);
    const Vec3 from{0, 30, -40};
    cam->elapsedTime = 0;
    Vec3 follow;
    Quat followRot;
    cam->FollowPose(follow, followRot);
    for (int i = 0; i < 50; ++i) {
        engine.Tick(0.02f);
        cam->BlendFromPose(from, Quat(1, 0, 0, 0), 2);
    }
    EXPECT_NEAR(cam->elapsedTime, 1.0f, 1e-3f);
    const Vec3 lookAt = car->transform()->position() + Vec3(0, cam->TPSLookAtHeight, 0);
    auto angle = [&](Vec3 p) { return std::atan2(p.x - lookAt.x, p.z - lookAt.z) * kRad2Deg; };
    auto reach = [&](Vec3 p) { return glm::length(Vec2(p.x - lookAt.x, p.z - lookAt.z)); };
    const Vec3 mid = cam->transform()->position();
    // (the last frame placed it one frame short of halfway)
    EXPECT_NEAR(angle(mid), -135, 3);  // from straight south (180) to west (-90) the short way
    EXPECT_NEAR(reach(mid), (reach(from) + reach(follow)) / 2, 1.0f);
    EXPECT_NEAR(mid.y, (from.y + follow.y) / 2, 0.5f);
    for (int i = 0; i < 60; ++i) {
        engine.Tick(0.02f);
        cam->BlendFromPose(from, Quat(1, 0, 0, 0), 2);
    }
    EXPECT_LT(glm::length(cam->transform()->position() - follow), 0.3f);
}
