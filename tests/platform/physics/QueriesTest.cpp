// Raycasts and overlap tests with layer masks and trigger inclusion.
#include "PhysicsFixture.h"
#include "platform/core/Log.h"

namespace physics_test {

// Each ball has a radius of 0.05 m, so it can stand in for a point: whether a box finds it depends
// almost wholly on where its centre lies.
TEST_F(PhysicsTest, OverlapBoxFollowsItsRotation) {
    // Markers along the x axis and along the diagonal x = z.
    GameObject* onAxis = Ball("OnAxis", Vec3(1.5f, 0, 0), 0.05f, 0);
    GameObject* onDiagonal = Ball("OnDiagonal", Vec3(1.2f, 0, 1.2f), 0.05f, 0);
    GameObject* farDiagonal = Ball("FarDiagonal", Vec3(2, 0, 2), 0.05f, 0);
    Step();
    // These are half extents, so the unturned box spans x from -2 to 2 but z only from -0.25 to
    // 0.25. That takes in the ball at x 1.5 and leaves out the two at z 1.2 and z 2.
    const Vec3 half(2, 1, 0.25f);
    const auto plain = Physics::OverlapBox(Vec3(0), half);
    ASSERT_EQ(plain.size(), 1u);
    EXPECT_EQ(plain[0]->gameObject(), onAxis);
    // Turned 45 degrees about y (x towards -z is negative yaw), the long side lies along x = z.
    const Quat turned = glm::angleAxis(-45 * kDeg2Rad, Vec3(0, 1, 0));
    // Along the diagonal the balls lie at 1.2 * 1.414 = 1.70 m and 2 * 1.414 = 2.83 m, and the
    // long half extent of 2 m falls between them. The ball on the x axis is now 1.06 m off the
    // long axis, well beyond 0.25.
    const auto rotated = Physics::OverlapBox(Vec3(0), half, turned);
    ASSERT_EQ(rotated.size(), 1u);
    EXPECT_EQ(rotated[0]->gameObject(), onDiagonal);
    (void)farDiagonal;
    // A big box sees all three in creation order.
    const auto all = Physics::OverlapBox(Vec3(1, 0, 1), Vec3(3));
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0]->gameObject(), onAxis);
    EXPECT_EQ(all[2]->gameObject(), farDiagonal);
}

TEST_F(PhysicsTest, QueriesHonourLayerMasksAndTriggerOption) {
    LayerMask::SetLayerName(8, "Cars");
    GameObject* car = Box("Car", Vec3(0, 0, 5), Vec3(1), 0);
    car->layer = 8;
    GameObject* zone = Box("Zone", Vec3(0, 0, 3), Vec3(1), 0);
    zone->GetComponent<Collider>()->isTrigger = true;
    GameObject* hidden = Box("Hidden", Vec3(0, 0, 1.5f), Vec3(0.5f), 0);
    hidden->layer = LayerMask::NameToLayer("Ignore Raycast");
    Step();
    RaycastHit hit;
    struct Case {
        int mask;
        QueryTriggerInteraction q;
        GameObject* expected;
    };
    // Along +z the ray meets the front faces at 1.25 (hidden), 2.5 (zone) and 4.5 (car). Each row
    // expects the nearest object that passes both its mask and its trigger option. The first row
    // gets the zone because UseGlobal follows queriesHitTriggers, which is still on here.
    const Case cases[] = {
        {Physics::kDefaultRaycastLayers, QueryTriggerInteraction::UseGlobal, zone},
        {Physics::kDefaultRaycastLayers, QueryTriggerInteraction::Ignore, car},
        {Physics::kAllLayers, QueryTriggerInteraction::Ignore, hidden},
        {LayerMask::GetMask("Cars"), QueryTriggerInteraction::Collide, car},
        {LayerMask::GetMask("Default"), QueryTriggerInteraction::Collide, zone},
        {LayerMask::GetMask("Water"), QueryTriggerInteraction::Collide, nullptr},
    };
    for (const Case& c : cases) {
        const bool got = Physics::Raycast(Vec3(0), Vec3(0, 0, 1), hit, 100, c.mask, c.q);
        EXPECT_EQ(got, c.expected != nullptr) << c.mask;
        // The collider is read only after a hit that was expected, so a wrong result fails the
        // check above instead of dereferencing a null collider.
        if (got && c.expected) {
            EXPECT_EQ(hit.collider->gameObject(), c.expected) << c.mask;
        }
    }
    // The direction has length 2, yet the distance comes back in metres: 5 - 0.5 = 4.5 to the
    // car's face, where counting in direction lengths would give 2.25.
    ASSERT_TRUE(Physics::Raycast(Vec3(0), Vec3(0, 0, 2), hit, 100, LayerMask::GetMask("Cars")));
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    EXPECT_NEAR(hit.point.z, 4.5f, 1e-3f);
    EXPECT_NEAR(hit.normal.z, -1, 1e-3f);
    EXPECT_FALSE(Physics::Raycast(Vec3(0), Vec3(0, 0, 1), 4.0f, LayerMask::GetMask("Cars")));

    const auto hits = Physics::RaycastAll(Vec3(0), Vec3(0, 0, 1), 100, Physics::kAllLayers);
    // Hits are sorted by distance. The objects were created in the opposite order (car, zone,
    // hidden), so creation order would fail here.
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].collider->gameObject(), hidden);
    EXPECT_EQ(hits[2].collider->gameObject(), car);

    // With the global switch off, a query that names no trigger option passes through the zone,
    // while an explicit Collide overrides the switch.
    Physics::queriesHitTriggers = false;
    EXPECT_FALSE(Physics::CheckSphere(Vec3(0, 0, 3), 0.1f));
    EXPECT_TRUE(
        Physics::CheckSphere(Vec3(0, 0, 3), 0.1f, Physics::kAllLayers, QueryTriggerInteraction::Collide));
    // The sphere spans z 2 to 6 and touches both the zone and the car. Only the solid car counts
    // until Collide is passed, which makes it two.
    EXPECT_EQ(Physics::OverlapSphere(Vec3(0, 0, 4), 2, LayerMask::GetMask("Cars", "Default")).size(), 1u);
    EXPECT_EQ(Physics::OverlapSphere(Vec3(0, 0, 4), 2, LayerMask::GetMask("Cars", "Default"),
                                     QueryTriggerInteraction::Collide)
                  .size(),
              2u);
}

TEST_F(PhysicsTest, SphereAndBoxCastsHitWhatARayWouldMiss) {
    // The pole covers x 0.3 to 0.5, so a ray along x = 0 passes it and reaches the wall behind.
    GameObject* pole = Box("Pole", Vec3(0.4f, 0, 3), Vec3(0.2f, 4, 0.2f), 0);
    Box("Wall", Vec3(0, 0, 10), Vec3(10, 10, 1), 0);
    Step();
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vec3(0), Vec3(0, 0, 1), hit));
    EXPECT_EQ(hit.collider->gameObject()->name, "Wall");
    // The sphere's side touches the pole's near face (z 2.9) at x 0.3: 0.4 m short of its centre line.
    ASSERT_TRUE(Physics::SphereCast(Vec3(0), 0.5f, Vec3(0, 0, 1), hit));
    EXPECT_EQ(hit.collider->gameObject(), pole);
    // At 0.3 m to the side, a sphere of radius 0.5 reaches sqrt(0.25 - 0.09) = 0.4 m ahead, so its
    // centre travels 2.9 - 0.4 = 2.5.
    EXPECT_NEAR(hit.distance, 2.5f, 0.03f);
    // It meets the pole's edge, so the normal points from that edge back to the sphere's centre.
    EXPECT_NEAR(hit.normal.z, -0.8f, 0.05f);
    EXPECT_NEAR(hit.normal.x, -0.6f, 0.05f);
    // The box's flat front is 0.5 m ahead of its centre over its whole width, hence 2.9 - 0.5 =
    // 2.4.
    ASSERT_TRUE(Physics::BoxCast(Vec3(0), Vec3(0.5f), Vec3(0, 0, 1), hit));
    EXPECT_EQ(hit.collider->gameObject(), pole);
    EXPECT_NEAR(hit.distance, 2.4f, 0.03f);
    // Turned 45 degrees, its slanted front is 0.41 m ahead of the centre where the pole stands.
    ASSERT_TRUE(
        Physics::BoxCast(Vec3(0), Vec3(0.5f), Vec3(0, 0, 1), hit, glm::angleAxis(0.785398f, Vec3(0, 1, 0))));
    EXPECT_NEAR(hit.distance, 2.9f - (0.7071f - 0.3f), 0.03f);
    // The first contact is at 2.5 m, so a range of 2 ends before it.
    EXPECT_FALSE(Physics::SphereCast(Vec3(0), 0.5f, Vec3(0, 0, 1), hit, 2.0f));
    EXPECT_FALSE(Physics::SphereCast(Vec3(0), 0.5f, Vec3(0, 0, 1), hit, 100, LayerMask::GetMask("Water")));
}

TEST_F(PhysicsTest, LayerNamesHaveDefaultsAndFreeSlots) {
    EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
    EXPECT_EQ(LayerMask::NameToLayer("TransparentFX"), 1);
    EXPECT_EQ(LayerMask::NameToLayer("Ignore Raycast"), 2);
    EXPECT_EQ(LayerMask::NameToLayer("Water"), 4);
    EXPECT_EQ(LayerMask::NameToLayer("UI"), 5);
    // An unused name gives -1, which must not be used as a shift count when building a mask.
    EXPECT_EQ(LayerMask::NameToLayer("Vehicle"), -1);
    EXPECT_TRUE(LayerMask::SetLayerName(10, "Vehicle"));
    EXPECT_EQ(LayerMask::GetMask("Vehicle", "Water"), (1 << 10) | (1 << 4));
    EXPECT_FALSE(LayerMask::SetLayerName(4, "Lava"));    // built in
    EXPECT_FALSE(LayerMask::SetLayerName(11, "Water"));  // taken
    // An unknown name adds no bit and logs a warning, so the mask is empty and matches no layer.
    EXPECT_EQ(LayerMask::GetMask("Nope"), 0);
    EXPECT_TRUE(Log::Contains("unknown layer 'Nope'", LogLevel::Warning));

    // The pair is unordered: setting (10, 4) also answers for (4, 10), and a layer's collisions
    // with itself are untouched.
    Physics::IgnoreLayerCollision(10, 4);
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(4, 10));
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(4, 4));
    Physics::IgnoreLayerCollision(10, 4, false);
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(10, 4));
}

TEST_F(PhysicsTest, LayerCollisionMatrixLetsBodiesFallThroughTheGround) {
    LayerMask::SetLayerName(12, "Debris");
    Physics::IgnoreLayerCollision(0, 12);
    Ground();
    GameObject* debris = Ball("Debris", Vec3(0, 1, 0), 0.25f, 1);
    debris->layer = 12;
    GameObject* rock = Ball("Rock", Vec3(2, 1, 0), 0.25f, 1);
    // One second of free fall is nearly 5 m, so the debris ends far below the ground, while the
    // rock, which keeps its layer, rests at its radius of 0.25.
    Step(50);
    EXPECT_LT(debris->transform()->position().y, -1);
    EXPECT_NEAR(rock->transform()->position().y, 0.25f, 0.02f);
}

}  // namespace physics_test
