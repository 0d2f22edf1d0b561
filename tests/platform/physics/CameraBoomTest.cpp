// Where a follow camera may stand between what it looks at and where it would like to be.
#include "PhysicsFixture.h"
#include "platform/physics/CameraBoom.h"

namespace physics_test {

TEST_F(PhysicsTest, CameraBoomStopsShortOfWallsAndLeavesSolidsThatHoldTheAnchor) {
    // The camera looks at the origin from 6 m behind (-z).
    const Vec3 anchor(0, 1, 0), wanted(0, 1, -6);
    struct Case {
        const char* what;
        Vec3 boxAt, boxSize;
        bool boxIsTarget;
        float expectedZ;
    };
    const Case cases[] = {
        {"nothing in the way", Vec3(20, 0, 0), Vec3(1), false, -6},
        {"a wall 3 m back: kept the radius off it", Vec3(0, 1, -3.5f), Vec3(4, 4, 1), false, -3 + 0.3f},
        {"a wall right behind: no nearer than the least distance", Vec3(0, 1, -0.6f), Vec3(4, 4, 0.2f), false,
         -0.4f},
        {"a wall nearer than that: just short of it, not in it", Vec3(0, 1, -0.4f), Vec3(4, 4, 0.2f), false,
         -0.25f},
        {"the target's own body is looked through", Vec3(0, 1, -3.5f), Vec3(4, 4, 1), true, -6},
        // A 14 m train round the anchor: the wanted point is inside it, so the camera stands behind it.
        {"a long body holding the anchor", Vec3(0, 1, -3), Vec3(3, 3, 14), false, -10 - 0.3f},
        // A short car round the anchor: the wanted point is already outside.
        {"a short body holding the anchor", Vec3(0, 1, 0), Vec3(2, 1.5f, 4), false, -6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject* box = Box("Box", c.boxAt, c.boxSize, 0);
        GameObject* target = GameObject::Create("Target");
        if (c.boxIsTarget) box->transform()->SetParent(target->transform(), true);
        Step();
        CameraBoom boom;
        boom.ignoreRoot = target->transform();
        const Vec3 at = boom.Place(anchor, wanted);
        EXPECT_NEAR(at.x, 0, 1e-3f);
        EXPECT_NEAR(at.y, 1, 1e-3f);
        EXPECT_NEAR(at.z, c.expectedZ, 0.02f);
        Destroy(box);
        Destroy(target);
        Step();
    }
}

}  // namespace physics_test
