// Trigger enter/stay/exit and collision enter reports.
#include <algorithm>

#include "PhysicsFixture.h"
#include "platform/physics/PhysicMaterial.h"

namespace physics_test {

namespace {
// The log with runs of identical lines folded to "line xN".
std::vector<std::string> Folded(const std::vector<std::string>& log) {
    std::vector<std::string> out;
    std::size_t i = 0;
    while (i < log.size()) {
        std::size_t j = i;
        while (j < log.size() && log[j] == log[i]) ++j;
        out.push_back(j - i > 1 ? log[i] + " x" + std::to_string(j - i) : log[i]);
        i = j;
    }
    return out;
}

std::vector<std::string> Only(const std::vector<std::string>& log, const std::string& prefix) {
    std::vector<std::string> out;
    for (const auto& l : log) {
        if (l.rfind(prefix, 0) == 0) out.push_back(l);
    }
    return out;
}
}  // namespace

TEST_F(PhysicsTest, BodyPassingThroughTriggerGetsEnterStaysExitWithMasksAndIgnoredPair) {
    Physics::gravity = Vec3(0);
    std::vector<std::string> log;
    LayerMask::SetLayerName(8, "Zone");
    LayerMask::SetLayerName(9, "Ghost");
    Physics::IgnoreLayerCollision(8, 9);

    GameObject* zone = Box("Zone", Vec3(0, 0, 0), Vec3(2, 2, 2), 0);
    zone->layer = LayerMask::NameToLayer("Zone");
    zone->GetComponent<BoxCollider>()->isTrigger = true;
    zone->AddComponent<ContactRecorder>()->log = &log;

    // The runner's collider sits on a child: its body's object hears the reports too.
    GameObject* runner = GameObject::Create("Runner");
    runner->transform()->SetPosition(Vec3(-3, 0, 0));
    auto* rb = runner->AddComponent<Rigidbody>();
    runner->AddComponent<ContactRecorder>()->log = &log;
    GameObject* shell = GameObject::Create("Shell");
    shell->transform()->SetParent(runner->transform(), false);
    shell->AddComponent<SphereCollider>()->radius = 0.25f;
    shell->AddComponent<ContactRecorder>()->log = &log;

    GameObject* ghost = Ball("Ghost", Vec3(-3, 0, 3), 0.25f, 1);
    ghost->layer = 9;
    ghost->AddComponent<ContactRecorder>()->log = &log;
    GameObject* ignored = Ball("Ignored", Vec3(-3, 0, -3), 0.25f, 1);
    ignored->AddComponent<ContactRecorder>()->log = &log;
    Physics::IgnoreCollision(ignored->GetComponent<Collider>(), zone->GetComponent<Collider>());
    EXPECT_TRUE(
        Physics::GetIgnoreCollision(zone->GetComponent<Collider>(), ignored->GetComponent<Collider>()));

    Step();
    rb->SetVelocity(Vec3(5, 0, 0));  // 0.1 m per step
    ghost->GetComponent<Rigidbody>()->SetVelocity(Vec3(5, 0, 0));
    ignored->GetComponent<Rigidbody>()->SetVelocity(Vec3(5, 0, 0));
    Step(100);

    // Ghost and Ignored pass through unnoticed.
    for (const auto& l : log) {
        EXPECT_EQ(l.find("Ghost"), std::string::npos) << l;
        EXPECT_EQ(l.find("Ignored"), std::string::npos) << l;
    }
    // The zone sees the shell enter, stay while overlapping (1.5 m of 0.1 m steps, give or take
    // one step at each edge), then exit; the shell and its body see the zone likewise.
    for (const char* who : {"Zone", "Shell", "Runner"}) {
        const auto f = Folded(Only(log, std::string(who) + " "));
        ASSERT_EQ(f.size(), 3u) << who;
        const std::string other = std::string(who) == "Zone" ? "Shell" : "Zone";
        EXPECT_EQ(f[0], std::string(who) + " enter " + other);
        EXPECT_EQ(f[2], std::string(who) + " exit " + other);
        const std::string stays = std::string(who) + " stay " + other + " x";
        ASSERT_EQ(f[1].rfind(stays, 0), 0u) << f[1];
        const int n = std::stoi(f[1].substr(stays.size()));
        EXPECT_GE(n, 22);
        EXPECT_LE(n, 26);
    }
    // Within a step: the trigger first, then the collider's object, then its body's object.
    const auto first = std::find(log.begin(), log.end(), "Zone enter Shell");
    ASSERT_NE(first, log.end());
    EXPECT_EQ(*(first + 1), "Shell enter Zone");
    EXPECT_EQ(*(first + 2), "Runner enter Zone");
}

TEST_F(PhysicsTest, DeactivatedOrDestroyedInsideTriggerStopsReportingWithoutExit) {
    Physics::gravity = Vec3(0);
    std::vector<std::string> log;
    GameObject* zone = Box("Zone", Vec3(0), Vec3(4, 4, 4), 0);
    zone->GetComponent<BoxCollider>()->isTrigger = true;
    zone->AddComponent<ContactRecorder>()->log = &log;
    GameObject* a = Ball("A", Vec3(-1, 0, 0), 0.3f, 1);
    GameObject* b = Ball("B", Vec3(1, 0, 0), 0.3f, 1);
    Step(3);
    EXPECT_EQ(Folded(log), (std::vector<std::string>{"Zone enter A", "Zone enter B", "Zone stay A",
                                                     "Zone stay B", "Zone stay A", "Zone stay B"}));
    log.clear();
    a->SetActive(false);
    Step(3);
    EXPECT_EQ(Folded(log), (std::vector<std::string>{"Zone stay B x3"}));
    // Destruction takes effect at the end of the frame it was asked in.
    Destroy(b);
    Step(1);
    log.clear();
    Step(3);
    EXPECT_TRUE(log.empty()) << log.front();

    // Back on inside the volume: a fresh enter.
    a->SetActive(true);
    Step(1);
    EXPECT_EQ(log, (std::vector<std::string>{"Zone enter A"}));
}

TEST_F(PhysicsTest, DroppedBallReportsImpulseMatchingItsChangeOfMomentum) {
    GameObject* ground = Ground();
    auto* groundRec = ground->AddComponent<ContactRecorder>();
    const float mass = 2;
    GameObject* ball = Ball("Ball", Vec3(0, 3, 0), 0.5f, mass);
    auto* rec = ball->AddComponent<ContactRecorder>();
    Step(100);

    ASSERT_EQ(rec->collisions.size(), 1u);  // resting afterwards is not a new contact
    ASSERT_EQ(groundRec->collisions.size(), 1u);
    const Collision& c = rec->collisions[0];
    EXPECT_EQ(c.gameObject, ground);
    EXPECT_EQ(c.rigidbody, nullptr);
    const float dt = 0.02f;
    // What the contact did = change of momentum minus what gravity did during the step.
    const Vec3 dp = mass * (rec->velocityAtEnter - rec->velocityBeforeEnter) - mass * Physics::gravity * dt;
    EXPECT_GT(c.impulse.y, 0.5f * mass * std::abs(rec->velocityBeforeEnter.y));
    EXPECT_NEAR(c.impulse.y, dp.y, 0.02f * std::abs(dp.y));
    EXPECT_NEAR(c.impulse.x, 0, 1e-3f);
    // The fall speed from 2.5 m is about 7 m/s; the ground moved towards the ball at that speed.
    EXPECT_NEAR(c.relativeVelocity.y, 7.0f, 0.5f);
    ASSERT_FALSE(c.contacts.empty());
    EXPECT_NEAR(c.contacts[0].normal.y, 1, 1e-3f);
    EXPECT_NEAR(c.contacts[0].point.y, 0, 0.1f);  // it may sink in for the impact step

    const Collision& g = groundRec->collisions[0];
    EXPECT_EQ(g.gameObject, ball);
    EXPECT_EQ(g.rigidbody, ball->GetComponent<Rigidbody>());
    EXPECT_NEAR(g.impulse.y, -c.impulse.y, 1e-4f);
    EXPECT_NEAR(g.relativeVelocity.y, -c.relativeVelocity.y, 1e-4f);
    EXPECT_NEAR(g.contacts[0].normal.y, -1, 1e-3f);
}

TEST_F(PhysicsTest, BouncinessCombinesFromSharedMaterials) {
    Ground()->GetComponent<Collider>()->sharedMaterial = std::make_shared<PhysicMaterial>();
    auto rubber = std::make_shared<PhysicMaterial>();
    rubber->bounciness = 0.9f;
    rubber->bounceCombine = PhysicMaterialCombine::Maximum;
    GameObject* ball = Ball("Ball", Vec3(0, 2, 0), 0.5f, 1);
    ball->GetComponent<Collider>()->sharedMaterial = rubber;
    float peakAfterBounce = 0;
    bool fell = false;
    for (int i = 0; i < 150; ++i) {
        Step();
        const float vy = ball->GetComponent<Rigidbody>()->velocity().y;
        if (vy < -1) fell = true;
        if (fell && vy > 0) peakAfterBounce = std::max(peakAfterBounce, ball->transform()->position().y);
        if (fell && vy < 0 && peakAfterBounce > 0) break;
    }
    // Rebound to about 0.9^2 of the 1.5 m drop above the ground contact.
    EXPECT_GT(peakAfterBounce - 0.5f, 0.9f);
    EXPECT_LT(peakAfterBounce - 0.5f, 1.45f);
}

}  // namespace physics_test
