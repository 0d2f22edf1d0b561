// The wheel model: a car that parks still, drives, brakes and turns; wheels in the air.
#include "CarFixture.h"

namespace physics_test {

TEST_F(PhysicsTest, ParkedCarSettlesWithoutCreepOrJitter) {
    Ground();
    TestCar car = MakeCar(Vec3(0, 0.6f, 0));
    car.rb->sleepThreshold = 0;  // the tyres themselves must hold it, not sleeping
    Step(150);
    const Vec3 settled = car.root->transform()->position();
    float worst = 0;
    for (int i = 0; i < 100; ++i) {
        Step();
        worst = std::max(worst, glm::length(car.velocity()));
    }
    EXPECT_LT(worst, 0.01f);
    EXPECT_LT(glm::length(car.rb->angularVelocity()), 0.01f);
    EXPECT_LT(glm::length(car.root->transform()->position() - settled), 0.005f);

    float load = 0;
    for (auto* w : car.wheels) {
        WheelHit hit;
        ASSERT_TRUE(w->GetGroundHit(hit)) << w->gameObject()->name;
        EXPECT_TRUE(w->isGrounded());
        EXPECT_EQ(hit.collider->gameObject()->name, "Ground");
        EXPECT_NEAR(hit.normal.y, 1, 1e-4f);
        EXPECT_NEAR(hit.point.y, 0, 1e-3f);
        EXPECT_NEAR(std::abs(hit.forwardSlip) + std::abs(hit.sidewaysSlip), 0, 0.01f);
        EXPECT_NEAR(w->rpm(), 0, 0.5f);
        load += hit.force;
    }
    EXPECT_NEAR(load, 1200 * 9.81f, 0.02f * 1200 * 9.81f);
    // The suspension sits between its stops.
    EXPECT_GT(car.wheels[0]->suspensionExtension(), 0.01f);
    EXPECT_LT(car.wheels[0]->suspensionExtension(), 0.29f);
}

TEST_F(PhysicsTest, CarAcceleratesBrakesAndTurns) {
    Ground(500);
    TestCar car = MakeCar(Vec3(0, 0.5f, 0));
    Step(50);
    car.Drive(500);
    Step(150);
    const float speed = car.forwardSpeed();
    EXPECT_GT(speed, 3.0f);
    EXPECT_LT(std::abs(car.velocity().x), 0.1f);
    // Rolling, not spinning: the driven wheels turn at the road speed.
    const float roadRpm = speed / (6.2831853f * 0.35f) * 60;
    EXPECT_NEAR(car.wheels[2]->rpm(), roadRpm, 0.25f * roadRpm);
    EXPECT_NEAR(car.wheels[0]->rpm(), roadRpm, 0.1f * roadRpm);
    WheelHit hit;
    ASSERT_TRUE(car.wheels[2]->GetGroundHit(hit));
    EXPECT_LT(hit.forwardSlip, 0);  // driving: the tyre turns a little faster than the road
    EXPECT_GT(hit.forwardSlip, -car.wheels[2]->forwardFriction.extremumSlip);  // but grips

    // Steering right at speed turns the heading right (towards +x).
    car.Drive(150);
    car.Steer(15);
    Step(100);
    const Vec3 fwd = car.root->transform()->forward();
    EXPECT_GT(fwd.x, 0.35f);
    EXPECT_GT(car.root->transform()->up().y, 0.95f);  // still on its wheels
    ASSERT_TRUE(car.wheels[0]->GetGroundHit(hit));
    EXPECT_GT(std::abs(hit.sidewaysSlip), 0.005f);

    car.Steer(0);
    car.Drive(0);
    car.Brake(2500);
    float stopAfter = -1;
    for (int i = 0; i < 250 && stopAfter < 0; ++i) {
        Step();
        if (glm::length(car.velocity()) < 0.05f) stopAfter = i * 0.02f;
    }
    ASSERT_GE(stopAfter, 0) << "still moving at " << glm::length(car.velocity());
    EXPECT_LT(stopAfter, 3.0f);
    for (auto* w : car.wheels) EXPECT_NEAR(w->rpm(), 0, 1e-3f);
    // Held by the brakes.
    const Vec3 stopped = car.root->transform()->position();
    Step(50);
    EXPECT_LT(glm::length(car.root->transform()->position() - stopped), 0.01f);
}

TEST_F(PhysicsTest, WheelInTheAirReportsNoGroundHit) {
    Ground();
    TestCar car = MakeCar(Vec3(0, 20, 0));
    car.wheels[2]->motorTorque = 100;
    Step();
    for (auto* w : car.wheels) {
        WheelHit hit;
        hit.force = 123;
        EXPECT_FALSE(w->GetGroundHit(hit));
        EXPECT_FALSE(w->isGrounded());
        EXPECT_EQ(hit.collider, nullptr);
        EXPECT_EQ(hit.force, 0);
        // Hanging at full extension below its mount.
        Vec3 pos;
        Quat rot;
        w->GetWorldPose(pos, rot);
        const Vec3 mount = w->transform()->position();
        EXPECT_NEAR(mount.y - pos.y, 0.3f, 1e-4f);
    }
    // Torque spins a free wheel.
    EXPECT_GT(car.wheels[2]->rpm(), 10);
    // It lands on its wheels.
    Step(200);
    EXPECT_GT(car.root->transform()->up().y, 0.99f);
    EXPECT_LT(car.root->transform()->position().y, 0.5f);
    for (auto* w : car.wheels) EXPECT_TRUE(w->isGrounded());
}

TEST_F(PhysicsTest, FrictionCurveRisesToExtremumAndSettlesAtAsymptote) {
    WheelFrictionCurve c;  // 0.4 -> 1, 0.8 -> 0.5
    EXPECT_EQ(c.Evaluate(0), 0);
    EXPECT_NEAR(c.Evaluate(0.4f), 1, 1e-6f);
    EXPECT_NEAR(c.Evaluate(-0.4f), 1, 1e-6f);
    EXPECT_GT(c.Evaluate(0.2f), 0.5f);
    EXPECT_LT(c.Evaluate(0.2f), 1);
    EXPECT_NEAR(c.Evaluate(0.6f), 0.75f, 1e-6f);
    EXPECT_NEAR(c.Evaluate(5), 0.5f, 1e-6f);
    c.stiffness = 2;
    EXPECT_NEAR(c.Evaluate(5), 1, 1e-6f);
    EXPECT_NEAR(c.Peak(), 2, 1e-6f);
}

}  // namespace physics_test
