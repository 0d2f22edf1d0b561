/*
 * Checks that KitPose moves and scales the parts of a figure between rest and a pose, driven by a
 * flag on the Animator. The pose is sampled after whole 0.02 s frames, and its weight runs from 0
 * at rest to 1 fully posed.
 */
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/kit/character/Animator.h"
#include "platform/kit/character/KitPose.h"

using namespace platform;

namespace {

// A two-part figure whose pose follows its animator's "Seated" flag.
struct KitPoseFixture : ::testing::Test {
    void SetUp() override {
        Log::SetConsole(false);
        // Both tests search the captured log, so warnings from earlier tests have to be gone.
        Log::ClearCaptured();
        figure = GameObject::Create("Figure");
        animator = figure->AddComponent<Animator>();
        body = Part("Body", {0, 0.75f, 0}, {0.5f, 0.75f, 0.5f});
        head = Part("Head", {0, 1.6f, 0}, Vec3(0.3f));
    }
    void TearDown() override { Log::SetConsole(true); }
    Transform* Part(const std::string& name, Vec3 at, Vec3 scale) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetParent(figure->transform(), false);
        go->transform()->SetLocalPosition(at);
        go->transform()->SetLocalScale(scale);
        return go->transform();
    }
    // Kept out of SetUp so that a test can take the animator away before the pose is added.
    KitPose* AddPose() {
        auto* pose = figure->AddComponent<KitPose>();
        pose->blendTime = 0.2f;
        // The entry without a transform has to be passed over quietly: the blend test also expects
        // no KitPose warning.
        pose->parts = {{body, {0, 0.3f, 0.1f}, {0.5f, 0.3f, 0.5f}},
                       {nullptr, {}, {}},
                       {head, {0, 0.75f, 0}, Vec3(0.3f)}};
        return pose;
    }
    void Run(float seconds) {
        // The added half rounds to the nearest frame count; without it, a quotient a hair under 15
        // would be cut to 14.
        for (int i = 0, n = static_cast<int>(seconds / 0.02f + 0.5f); i < n; ++i) engine.Tick(0.02f);
    }
    static void ExpectNear(Vec3 a, Vec3 b) {
        EXPECT_LT(glm::length(a - b), 1e-4f) << a.x << " " << a.y << " " << a.z;
    }

    Engine engine;
    GameObject* figure = nullptr;
    Animator* animator = nullptr;
    Transform* body = nullptr;
    Transform* head = nullptr;
};

TEST_F(KitPoseFixture, BlendsIntoThePoseWhileTheFlagIsSetAndBackToWhereThePartsWere) {
    KitPose* pose = AddPose();
    Run(0.1f);
    ExpectNear(body->localPosition(), {0, 0.75f, 0});
    EXPECT_EQ(pose->weight(), 0);

    animator->SetBool("Seated", true);
    Run(0.1f);
    // Half of the 0.2 s blend. One frame is worth 0.1 of weight, so the margin allows for being a
    // frame off.
    EXPECT_NEAR(pose->weight(), 0.5f, 0.11f);
    // Compared at the weight actually reached, which checks the straight-line blend independently
    // of the frame count.
    ExpectNear(body->localPosition(), glm::mix(Vec3(0, 0.75f, 0), Vec3(0, 0.3f, 0.1f), pose->weight()));
    Run(0.2f);
    EXPECT_EQ(pose->weight(), 1);
    ExpectNear(body->localPosition(), {0, 0.3f, 0.1f});
    ExpectNear(body->localScale(), {0.5f, 0.3f, 0.5f});
    ExpectNear(head->localPosition(), {0, 0.75f, 0});

    animator->SetBool("Seated", false);
    Run(0.3f);
    EXPECT_EQ(pose->weight(), 0);
    ExpectNear(body->localPosition(), {0, 0.75f, 0});
    ExpectNear(body->localScale(), {0.5f, 0.75f, 0.5f});
    ExpectNear(head->localPosition(), {0, 1.6f, 0});
    EXPECT_FALSE(Log::Contains("KitPose", LogLevel::Warning));
}

TEST_F(KitPoseFixture, WithoutAnAnimatorTheFigureStaysAtRestAndItIsLogged) {
    Destroy(animator);
    // A frame passes before the pose is added, so that it starts out with the animator already
    // gone.
    Run(0.02f);
    KitPose* pose = AddPose();
    Run(0.3f);
    EXPECT_EQ(pose->weight(), 0);
    ExpectNear(body->localPosition(), {0, 0.75f, 0});
    EXPECT_TRUE(Log::Contains("no animator to follow", LogLevel::Warning));
}

}  // namespace
