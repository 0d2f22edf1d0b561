/*
 * Exercises the transform hierarchy: world poses composed through parents, reparenting with and
 * without the world pose kept, child order, and conversion between Euler angles and quaternions.
 * The tests that create objects construct an Engine first and keep it for the whole test, because
 * the objects live in its scenes. Vectors are compared per component with a tolerance, since
 * rotations leave rounding errors.
 */
#include <gtest/gtest.h>

#include "platform/core/Engine.h"

using namespace platform;

namespace {
void ExpectNear(const Vec3& a, const Vec3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}
}  // namespace

TEST(TransformTest, WorldPoseFollowsTheParentChain) {
    Engine engine;
    Transform* p = GameObject::Create("p")->transform();
    Transform* c = GameObject::Create("c")->transform();
    p->SetPosition({10, 0, 0});
    p->SetEulerAngles({0, 90, 0});
    p->SetLocalScale({2, 2, 2});
    c->SetParent(p, false);
    c->SetLocalPosition({0, 0, 1});
    ExpectNear(c->position(), {12, 0, 0});  // +z turned by 90 degrees about y is +x, scaled by 2
    ExpectNear(c->forward(), {1, 0, 0});
    // The inverse undoes the same steps backwards: (12, 0, 0) less the parent's (10, 0, 0) is (2,
    // 0, 0), turned back it is (0, 0, 2), and halved it is the local (0, 0, 1).
    ExpectNear(p->InverseTransformPoint(c->position()), {0, 0, 1});
}

TEST(TransformTest, SetParentKeepsWorldPoseOrLocalPoseAsAsked) {
    Engine engine;
    Transform* p = GameObject::Create("p")->transform();
    p->SetPosition({5, 1, 0});
    p->SetEulerAngles({0, 45, 0});
    Transform* a = GameObject::Create("a")->transform();
    a->SetPosition({1, 2, 3});
    a->SetParent(p, true);
    ExpectNear(a->position(), {1, 2, 3});
    Transform* b = GameObject::Create("b")->transform();
    b->SetPosition({1, 2, 3});
    b->SetParent(p, false);
    ExpectNear(b->localPosition(), {1, 2, 3});
    b->SetParent(nullptr, true);
    EXPECT_EQ(b->parent(), nullptr);
    EXPECT_EQ(b->gameObject()->scene()->roots.back(), b);
}

TEST(TransformTest, SiblingIndexOrdersChildrenAndRefusesCycles) {
    Engine engine;
    Transform* p = GameObject::Create("p")->transform();
    Transform* a = GameObject::Create("a")->transform();
    Transform* b = GameObject::Create("b")->transform();
    a->SetParent(p);
    b->SetParent(p);
    EXPECT_EQ(b->GetSiblingIndex(), 1);
    b->SetAsFirstSibling();
    EXPECT_EQ(p->GetChild(0), b);
    EXPECT_EQ(a->GetSiblingIndex(), 1);
    EXPECT_EQ(p->Find("a"), a);
    p->SetParent(a);  // would make a cycle
    EXPECT_EQ(p->parent(), nullptr);
}

TEST(TransformTest, LookAtAndRotate) {
    Engine engine;
    Transform* t = GameObject::Create("t")->transform();
    t->LookAt(Vec3(0, 0, -5));
    ExpectNear(t->forward(), {0, 0, -1});
    ExpectNear(t->up(), {0, 1, 0});
    // Quat takes w first, so this is the identity; it clears the look-at pose before the turn is
    // measured.
    t->SetRotation(Quat(1, 0, 0, 0));
    t->Rotate(Vec3(0, 90, 0));
    ExpectNear(t->forward(), {1, 0, 0});
    ExpectNear(t->eulerAngles(), {0, 90, 0});
}

TEST(TransformTest, EulerRoundTrip) {
    for (Vec3 e : {Vec3(10, 20, 30), Vec3(350, 5, 0), Vec3(0, 270, 45), Vec3(80, 10, 190)}) {
        const Quat q = QuatFromEuler(e);
        // Angles are compared as rotations, because one rotation has several Euler triples: 350
        // degrees about x may come back as -10.
        EXPECT_LT(QuatAngle(q, QuatFromEuler(EulerFromQuat(q))), 0.01f) << e.x << " " << e.y << " " << e.z;
    }
}
