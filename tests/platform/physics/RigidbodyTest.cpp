// Force modes, drag, constraints, kinematic pushing, teleports.
#include <algorithm>

#include "PhysicsFixture.h"

namespace physics_test {

TEST_F(PhysicsTest, ForceModesChangeVelocityByTheirOwnRule) {
    // Without gravity, the velocities measured below come from the applied forces alone.
    Physics::gravity = Vec3(0);
    struct Case {
        ForceMode mode;
        float expected;  // velocity after one step for 10 N-ish along x on 2 kg
    };
    // Force divides by mass and scales by the step (10 / 2 * 0.02 = 0.1), Acceleration only scales
    // by the step (0.2), Impulse only divides by mass (5), and VelocityChange does neither (10).
    const Case cases[] = {
        {ForceMode::Force, 10.0f / 2 * 0.02f},
        {ForceMode::Acceleration, 10.0f * 0.02f},
        {ForceMode::Impulse, 10.0f / 2},
        {ForceMode::VelocityChange, 10.0f},
    };
    std::vector<Rigidbody*> bodies;
    // The balls stand 5 m apart in z and are pushed along x, so they never touch and each shows
    // its own mode only.
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        bodies.push_back(
            Ball("B" + std::to_string(i), Vec3(0, 0, 5.0f * i), 0.5f, 2)->GetComponent<Rigidbody>());
    }
    Step();
    for (std::size_t i = 0; i < std::size(cases); ++i) bodies[i]->AddForce(Vec3(10, 0, 0), cases[i].mode);
    Step();
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_NEAR(bodies[i]->velocity().x, cases[i].expected, 1e-4f) << static_cast<int>(cases[i].mode);
    }
    // A force lasts one step only.
    Step();
    EXPECT_NEAR(bodies[0]->velocity().x, cases[0].expected, 1e-4f);
}

TEST_F(PhysicsTest, TorqueAndOffCentreForcesSpinTheBody) {
    Physics::gravity = Vec3(0);
    Rigidbody* a = Box("A", Vec3(0), Vec3(1), 1)->GetComponent<Rigidbody>();
    Rigidbody* b = Box("B", Vec3(5, 0, 0), Vec3(1), 1)->GetComponent<Rigidbody>();
    Step();
    // VelocityChange ignores inertia, so the body spins at exactly the given 1 rad/s.
    a->AddTorque(Vec3(0, 1, 0), ForceMode::VelocityChange);
    // The push acts 0.5 m to the +x side of the centre. The moment is (0.5, 0, 0) x (0, 0, 1) =
    // (0, -0.5, 0), which is why the spin is negative, while the full impulse still moves the
    // centre.
    b->AddForceAtPosition(Vec3(0, 0, 1), Vec3(5.5f, 0, 0), ForceMode::Impulse);
    Step();
    EXPECT_NEAR(a->angularVelocity().y, 1, 1e-3f);
    EXPECT_NEAR(b->velocity().z, 1, 1e-3f);
    // A unit cube of 1 kg has inertia 1/6: the impulse's moment 0.5 spins it at -3 rad/s about y.
    EXPECT_NEAR(b->angularVelocity().y, -3, 1e-2f);
}

TEST_F(PhysicsTest, DragSlowsByOneOverOnePlusDragPerStep) {
    Physics::gravity = Vec3(0);
    Rigidbody* rb = Ball("B", Vec3(0), 0.5f, 1)->GetComponent<Rigidbody>();
    rb->drag = 1;
    rb->SetVelocity(Vec3(10, 0, 0));
    Step(50);
    // This gives about 3.715 m/s. The tolerance is tight enough to tell the per-step rule from a
    // true exponential decay, which would give 3.68.
    EXPECT_NEAR(rb->velocity().x, 10 * std::pow(1 / 1.02f, 50.0f), 0.02f);
}

TEST_F(PhysicsTest, ConstraintsHoldPositionAndRotationUntilCleared) {
    Rigidbody* rb = Box("B", Vec3(0, 5, 0), Vec3(1), 1)->GetComponent<Rigidbody>();
    rb->constraints = RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezePositionX |
                      RigidbodyConstraints::FreezeRotation;
    Step();
    // The force is added again before each step because it lasts for one step only. Over 25 steps,
    // 20 N on 1 kg moves the free z axis by roughly 2.5 m, while the x push and the torque must
    // leave no trace.
    for (int i = 0; i < 25; ++i) {
        rb->AddForce(Vec3(50, 0, 20));
        rb->AddTorque(Vec3(3, 2, 1), ForceMode::Impulse);
        Step();
    }
    const Vec3 p = rb->transform()->position();
    EXPECT_FLOAT_EQ(p.x, 0);
    EXPECT_FLOAT_EQ(p.y, 5);  // gravity is held off too
    EXPECT_GT(p.z, 0.5f);     // the free axis moves
    EXPECT_LT(QuatAngle(rb->transform()->rotation(), Quat(1, 0, 0, 0)), 1e-3f);

    rb->constraints = RigidbodyConstraints::None;
    // Ten steps are 0.2 s, enough to fall about 0.2 m from y 5 once the y axis is free.
    Step(10);
    EXPECT_LT(rb->transform()->position().y, 4.9f);
    rb->AddTorque(Vec3(0, 1, 0), ForceMode::VelocityChange);
    // At 1 rad/s, five steps turn the body by 0.1 rad, about 5.7 degrees.
    Step(5);
    EXPECT_GT(QuatAngle(rb->transform()->rotation(), Quat(1, 0, 0, 0)), 1.0f);
}

TEST_F(PhysicsTest, KinematicBodyPushesDynamicOne) {
    Ground();
    GameObject* pusher = Box("Pusher", Vec3(-2, 0.5f, 0), Vec3(1), 100);
    Rigidbody* kin = pusher->GetComponent<Rigidbody>();
    // As a kinematic body the pusher ignores gravity and the crate's resistance, so its mass of
    // 100 plays no part.
    kin->isKinematic = true;
    Rigidbody* crate = Box("Crate", Vec3(0, 0.5f, 0), Vec3(1), 1)->GetComponent<Rigidbody>();
    Step(10);
    for (int i = 0; i < 100; ++i) {
        // The target is taken from the body's current position, 0.04 m further each step. That is
        // 2 m/s, and 100 steps carry it from x -2 to x 2.
        kin->MovePosition(kin->position() + Vec3(2 * 0.02f, 0, 0));
        Step();
    }
    // The pusher travelled 4 m and stays unaffected; the crate was shoved ahead of it.
    EXPECT_NEAR(pusher->transform()->position().x, 2, 1e-3f);
    EXPECT_NEAR(pusher->transform()->position().y, 0.5f, 1e-4f);
    // The pusher's front face ends at x 2.5 and the crate is 0.5 m deep to its centre, so the
    // crate must be near x 3 or beyond. The bound of 2.9 leaves room for slight overlap.
    EXPECT_GT(crate->transform()->position().x, 2.9f);
    EXPECT_GT(crate->transform()->position().x, pusher->transform()->position().x);
}

TEST_F(PhysicsTest, MovingTheTransformTeleportsTheBodyAndKeepsItsVelocity) {
    Physics::gravity = Vec3(0);
    GameObject* go = Ball("B", Vec3(0), 0.5f, 1);
    Rigidbody* rb = go->GetComponent<Rigidbody>();
    rb->SetVelocity(Vec3(1, 0, 0));
    Step(5);
    go->transform()->SetPosition(Vec3(100, 0, 0));
    Step();
    // The step after the teleport adds the usual 1 * 0.02 m. The 100 m jump must not count as
    // motion, or the velocity would be thousands of metres per second.
    EXPECT_NEAR(go->transform()->position().x, 100.02f, 1e-4f);
    EXPECT_NEAR(rb->velocity().x, 1, 1e-5f);
    // A static collider moved by game code is found at its new place.
    GameObject* wall = Box("Wall", Vec3(0, 0, 50), Vec3(1), 0);
    // This step runs with the wall at its first place, so the next one has to move a known
    // collider, not merely add one.
    Step();
    wall->transform()->SetPosition(Vec3(0, 0, -50));
    Step();
    EXPECT_TRUE(Physics::CheckSphere(Vec3(0, 0, -50), 0.2f));
    EXPECT_FALSE(Physics::CheckSphere(Vec3(0, 0, 50), 0.2f));
}

TEST_F(PhysicsTest, CollidersOnChildrenFormOneBodyAndLeaveItWhenDisabled) {
    Ground();
    GameObject* cart = GameObject::Create("Cart");
    cart->transform()->SetPosition(Vec3(0, 2, 0));
    auto* rb = cart->AddComponent<Rigidbody>();
    rb->mass = 10;
    // The halves have mass 0 and no body of their own. Once parented, their colliders belong to
    // the cart's Rigidbody, even before a step has run.
    GameObject* left = Box("Left", Vec3(-1, 2, 0), Vec3(1), 0);
    GameObject* right = Box("Right", Vec3(1, 2, 0), Vec3(1), 0);
    left->transform()->SetParent(cart->transform());
    right->transform()->SetParent(cart->transform());
    EXPECT_EQ(left->GetComponent<Collider>()->attachedRigidbody(), rb);
    Step(100);
    // Resting on both halves, level, the centre of mass between them.
    EXPECT_NEAR(left->transform()->position().y, 0.5f, 0.02f);
    EXPECT_NEAR(right->transform()->position().y, 0.5f, 0.02f);
    EXPECT_NEAR(rb->worldCenterOfMass().x, 0, 1e-3f);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vec3(1, 5, 0), Vec3(0, -1, 0), hit));
    // The hit names the child's collider, but its rigidbody is the one on the parent.
    EXPECT_EQ(hit.collider->gameObject(), right);
    EXPECT_EQ(hit.rigidbody(), rb);

    right->SetActive(false);
    Step();
    EXPECT_FALSE(Physics::Raycast(Vec3(1, 5, 0), Vec3(0, -1, 0), 4.0f));
    // With the right half gone, the centre of mass is worked out again from the left half alone,
    // and one step is too short for the cart to tip noticeably.
    EXPECT_NEAR(rb->worldCenterOfMass().x, -1, 1e-3f);
}

}  // namespace physics_test

namespace physics_test {

TEST_F(PhysicsTest, SleepingBodiesWakeWhenTheirSupportMovesOrGoes) {
    GameObject* shelf = Box("Shelf", Vec3(0, 1, 0), Vec3(4, 0.2f, 4), 0);
    GameObject* slab = Box("Slab", Vec3(10, 1, 0), Vec3(4, 0.2f, 4), 0);
    // The support's top is at 1 + 0.1 = 1.1, so a unit box centred at 1.6 starts in contact and
    // can fall asleep.
    Rigidbody* a = Box("A", Vec3(0, 1.6f, 0), Vec3(1), 1)->GetComponent<Rigidbody>();
    Rigidbody* b = Box("B", Vec3(10, 1.6f, 0), Vec3(1), 1)->GetComponent<Rigidbody>();
    Step(200);
    // Both must really be asleep first, otherwise the fall below would say nothing about waking.
    ASSERT_TRUE(a->IsSleeping());
    ASSERT_TRUE(b->IsSleeping());
    shelf->SetActive(false);
    slab->transform()->SetPosition(Vec3(10, -3, 0));
    // In 0.6 s a free body drops about 1.8 m, from 1.6 to below 0, whereas one left asleep would
    // stay at 1.6. The moved slab's top is at -2.9, too low to catch its box in that time.
    Step(30);
    EXPECT_LT(a->transform()->position().y, 0);
    EXPECT_LT(b->transform()->position().y, 0);
}

TEST_F(PhysicsTest, InterpolationSmoothsPosesBetweenFixedSteps) {
    Physics::gravity = Vec3(0);
    struct Case {
        RigidbodyInterpolation mode;
        float minStep, maxStep;  // movement per 0.01 s frame at 1 m/s
    };
    // A frame is half a fixed step. Without smoothing the transform moves 0.02 m on one frame and
    // 0 on the next, and with either smoothing mode it moves about 0.01 m on every frame.
    const Case cases[] = {
        {RigidbodyInterpolation::None, 0, 0.02f},
        {RigidbodyInterpolation::Interpolate, 0.009f, 0.011f},
        {RigidbodyInterpolation::Extrapolate, 0.009f, 0.011f},
    };
    for (const Case& c : cases) {
        GameObject* go = Ball("B", Vec3(0), 0.5f, 1);
        auto* rb = go->GetComponent<Rigidbody>();
        rb->interpolation = c.mode;
        rb->SetVelocity(Vec3(1, 0, 0));
        // These frames get the motion under way, so the start-up is kept out of the measured
        // steps.
        for (int i = 0; i < 10; ++i) engine.Tick(0.01f);
        float last = go->transform()->position().x;
        float lo = 1, hi = 0;
        for (int i = 0; i < 20; ++i) {
            engine.Tick(0.01f);
            const float x = go->transform()->position().x;
            lo = std::min(lo, x - last);
            hi = std::max(hi, x - last);
            last = x;
        }
        EXPECT_GE(lo, c.minStep - 1e-5f) << static_cast<int>(c.mode);
        EXPECT_LE(hi, c.maxStep + 1e-5f) << static_cast<int>(c.mode);
        if (c.mode == RigidbodyInterpolation::None) {
            EXPECT_LT(lo, 1e-6f);  // it stands still every other frame
        }
        // The simulation itself is not delayed by what the transform shows.
        EXPECT_NEAR(rb->position().x, 0.3f, 1e-4f);  // 15 steps of 0.02 m
        // A case takes 31 frames, so the next one begins half a fixed step later, but its 30
        // frames still hold 15 steps.
        Destroy(go);
        engine.Tick(0.01f);
    }
}

TEST_F(PhysicsTest, ColliderTurnedTriggerAtRunTimeStopsCollidingAndReportsOverlaps) {
    std::vector<std::string> log;
    GameObject* ground = Ground();
    ground->AddComponent<ContactRecorder>()->log = &log;
    GameObject* crate = Box("Crate", Vec3(0, 0.5f, 0), Vec3(1), 1);
    Step(25);
    EXPECT_NEAR(crate->transform()->position().y, 0.5f, 0.02f);
    crate->GetComponent<Collider>()->isTrigger = true;
    Step(10);
    // Ten steps of free fall take the crate from 0.5 to about 0.28, just under the bound.
    EXPECT_LT(crate->transform()->position().y, 0.3f);
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.front(), "Ground collide Crate");
    // The ground hears of the overlap although the trigger is the crate's collider, not its own.
    EXPECT_NE(std::find(log.begin(), log.end(), "Ground enter Crate"), log.end());

    // Ignoring a pair of solids lets one pass through the other.
    GameObject* floor = Box("Floor", Vec3(10, -0.5f, 0), Vec3(4, 1, 4), 0);
    GameObject* rock = Box("Rock", Vec3(10, 1, 0), Vec3(0.5f), 1);
    Physics::IgnoreCollision(floor->GetComponent<Collider>(), rock->GetComponent<Collider>());
    // The rock is above both the floor and the ground, so both pairs must be ignored or the other
    // one would catch it.
    Physics::IgnoreCollision(ground->GetComponent<Collider>(), rock->GetComponent<Collider>());
    Step(50);
    EXPECT_LT(rock->transform()->position().y, -1);
}

}  // namespace physics_test
