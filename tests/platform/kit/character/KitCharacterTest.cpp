/*
 * Drives a KitCharacter through short simulated runs, then checks where it ends up, the state of
 * its flags and the events it raised. Movement tests make one request and let the world tick,
 * since a walk, a jump or a timed disable plays out over many frames. Damage and death tests call
 * the character or its health directly and read the log at once, without a tick in between. The
 * non-player death hook and OnNpcDead are static and so shared by all characters, which is why the
 * test that touches them also puts them back.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/kit/KitFixture.h"
#include "platform/kit/character/KitCameraShaker.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"

using namespace kit_test;

namespace {

// Records the death routine's steps, including the extension points a game overrides.
class RecordingCharacter : public KitCharacter {
public:
    // Must be set before the character can die: the overrides below write through it without a
    // null check.
    std::vector<std::string>* log = nullptr;
    bool skipFallDamage = false;

protected:
    void PlayDeathSound() override { log->push_back("sound"); }
    void OnNonPlayerDeath() override { log->push_back("others"); }
    // The flag can only turn fall damage off; otherwise the base class still decides.
    bool ShouldApplyFallDamage() const override {
        return !skipFallDamage && KitCharacter::ShouldApplyFallDamage();
    }
};

}  // namespace

TEST_F(KitWorld, CharacterWalksTurnsAndJumpsOnTheGround) {
    KitCharacter* c = MakeCharacter("Walker", Vec3(0, 0.02f, 0));
    Run(0.3f);
    EXPECT_TRUE(c->IsGrounded);
    EXPECT_NEAR(c->transform()->position().y, 0, 0.05f);

    // One call is enough: the request stays in force over the following frames until another Move
    // or a Stop replaces it.
    c->Move(Vec3(1, 0, 0), KitCharacter::Gait::Walk);
    Run(1.0f);
    const Vec3 p = c->transform()->position();
    EXPECT_NEAR(p.x, c->WalkSpeed * 1.0f, 0.25f);
    EXPECT_NEAR(p.z, 0, 0.05f);
    EXPECT_GT(c->transform()->forward().x, 0.95f);  // turned to where it walks
    EXPECT_TRUE(c->IsGrounded);

    // Running is faster than walking, and the multiplier scales it.
    c->Move(Vec3(0, 0, 1), KitCharacter::Gait::Run);
    Run(0.5f);
    EXPECT_NEAR(c->currentSpeed(), c->RunSpeed, 0.1f);
    c->VelocityMultiplier = 0.5f;
    Run(0.2f);
    EXPECT_NEAR(c->currentSpeed(), c->RunSpeed * 0.5f, 0.1f);
    c->VelocityMultiplier = 1;

    // Standing still again first, so that the jump is measured from rest on the ground.
    c->Stop();
    Run(0.2f);
    ASSERT_TRUE(c->Jump());
    float peak = 0;
    bool leftGround = false;
    // Ticked frame by frame, because the peak and the moment off the ground would be missed by
    // looking only at the end. The 100 frames make 2 s, long enough to be back on the ground for
    // the checks below.
    for (int i = 0; i < 100; ++i) {
        engine.Tick(0.02f);
        peak = std::max(peak, c->transform()->position().y);
        leftGround = leftGround || !c->IsGrounded;
    }
    EXPECT_TRUE(leftGround);
    // Height of a throw straight up, v² / 2g: a jump speed of 5 m/s, for example, would give 25 /
    // 19.62, about 1.27 m.
    const float expected = c->JumpSpeed * c->JumpSpeed / (2 * 9.81f);
    EXPECT_NEAR(peak, expected, 0.2f);
    EXPECT_TRUE(c->IsGrounded);
    EXPECT_FALSE(c->IsJumping);
    EXPECT_NEAR(c->transform()->position().y, 0, 0.05f);
}

TEST_F(KitWorld, PlayerMovesRelativeToTheCameraAndCanBeBlocked) {
    // Nothing hands this component to the character; having it in the scene is enough for the
    // queued axis to reach the player.
    auto* input = GameObject::Create("Input")->AddComponent<KitInput>();
    (void)input;
    KitCharacter* c = MakeCharacter("Player", Vec3(0, 0.02f, 0), "Player");
    c->UseInput = true;
    GameObject* cam = GameObject::Create("Camera");
    cam->transform()->SetRotation(QuatFromEuler(Vec3(20, 90, 0)));  // looking down along +x
    c->MovementReference = cam->transform();
    Run(0.2f);
    // Queued once, the axis stays at 1 for the rest of the test. That is why the player sets off
    // again by itself when the block is lifted.
    Input::QueueAxis("Vertical", 1);
    Run(1.0f);
    EXPECT_GT(c->transform()->position().x, 2.5f);
    EXPECT_NEAR(c->transform()->position().z, 0, 0.1f);

    // True blocks the movement and false allows it again. The 0.2 m allowed below leaves room for
    // coming to a halt.
    c->HandlePlayerMovementCheatCode(true);
    const Vec3 held = c->transform()->position();
    Run(0.5f);
    EXPECT_LT(Flat(c->transform()->position(), held), 0.2f);
    c->HandlePlayerMovementCheatCode(false);
    Run(0.5f);
    EXPECT_GT(Flat(c->transform()->position(), held), 1.0f);
}

TEST_F(KitWorld, LocomotionIsDisabledForATimeAndReEnabledAfterADelay) {
    KitCharacter* c = MakeCharacter("Npc", Vec3(0, 0.02f, 0));
    Run(0.2f);
    c->Move(Vec3(0, 0, 1));
    // The walk is requested before the disable, so this also shows that a request already in force
    // is held back. The 0.5 s are checked from both sides, at 0.4 s and at 0.6 s.
    c->DisableLocomotion(0.5f);
    Run(0.4f);
    EXPECT_FALSE(c->CanMove);
    EXPECT_LT(c->transform()->position().z, 0.1f);
    Run(0.2f);
    EXPECT_TRUE(c->CanMove);

    c->DisableLocomotion(0);  // until told otherwise
    Run(1.0f);
    EXPECT_FALSE(c->CanMove);
    c->enableMove(0.1f);
    c->DisableLocomotion(0);  // a later disable wins over the pending enable
    Run(0.3f);
    EXPECT_FALSE(c->CanMove);
    // The cancelled enable does not block a new one: asked for again with no disable after it, it
    // takes effect.
    c->enableMove(0.1f);
    Run(0.2f);
    EXPECT_TRUE(c->CanMove);
}

TEST_F(KitWorld, SprintDrainsStaminaOnceAndFallsBackToRunning) {
    KitCharacter* c = MakeCharacter("Sprinter", Vec3(0, 0.02f, 0));
    c->MaxStamina = c->Stamina = 0.5f;
    int drained = 0;
    c->OnStaminaDrain.Add([&] { ++drained; });
    Run(0.1f);
    c->Move(Vec3(0, 0, 1), KitCharacter::Gait::Sprint);
    // The stamina of 0.5 still lasts at 0.3 s and is gone by 0.9 s. The requested gait remains
    // Sprint throughout, so the drop to running speed comes from the character itself.
    Run(0.3f);
    EXPECT_TRUE(c->IsSprinting);
    EXPECT_NEAR(c->currentSpeed(), c->SprintSpeed, 0.1f);
    Run(0.6f);
    // Emptying is reported once, not on each frame spent without stamina.
    EXPECT_EQ(drained, 1);
    EXPECT_FALSE(c->IsSprinting);
    EXPECT_NEAR(c->currentSpeed(), c->RunSpeed, 0.1f);
}

// A fall of 10 m is 6 m beyond DamageHeight and costs 60, leaving 40; 20 m is past DeathHeight and
// kills outright. The skip hook saves the health, but the landing still counts as a hard one, so
// the last case expects full health and one event.
TEST_F(KitWorld, FallDamageByHeightWithShakeAndASkipHook) {
    struct Case {
        float height;
        bool skip;
        float expectedHealth;
        bool shaken;
    };
    // DamageHeight 4, DeathHeight 15, 10 per metre beyond 4.
    const Case cases[] = {
        {3, false, 100, false}, {10, false, 40, true}, {20, false, 0, true}, {20, true, 100, true}};
    float x = 0;
    for (const Case& k : cases) {
        std::vector<std::string> log;
        auto* c = MakeCharacter<RecordingCharacter>("Faller", Vec3(x, k.height, 0), "Player");
        c->log = &log;
        c->skipFallDamage = k.skip;
        auto* shaker = GameObject::Create("Cam")->AddComponent<KitCameraShaker>();
        c->cameraShaker = shaker;
        int hardLandings = 0;
        c->OnHardLanding.Add([&](float) { ++hardLandings; });
        // Long enough for the highest case: falling 20 m takes about 2 s.
        Run(2.5f);
        EXPECT_TRUE(c->IsGrounded) << k.height;
        // A margin of 4 points stands for 0.4 m of fall at 10 points a metre.
        EXPECT_NEAR(c->health()->Health, k.expectedHealth, 4.0f) << k.height;
        EXPECT_EQ(hardLandings, k.shaken ? 1 : 0) << k.height;
        EXPECT_EQ(c->IsDead, k.expectedHealth == 0) << k.height;
        // Earlier characters stay in the world, so each new one drops 10 m further along.
        x += 10;
    }
}

namespace {
// RecordExtension captures nothing, so it finds the current log through this pointer. While it is
// null the hook does nothing.
std::vector<std::string>* extensionLog = nullptr;
void RecordExtension(KitCharacter&) {
    if (extensionLog) extensionLog->push_back("extension");
}
}  // namespace

TEST_F(KitWorld, DeathRoutineRaisesItsEventsOnceInOrder) {
    // The game's extension is stood in for by one that only records when it runs.
    const KitCharacter::DeathRoutineExtension gameExtension = KitCharacter::nonPlayerDeathExtension;
    KitCharacter::nonPlayerDeathExtension = &RecordExtension;
    for (const std::string tag : {"Player", "Untagged"}) {
        std::vector<std::string> log;
        auto* c = MakeCharacter<RecordingCharacter>("Someone", Vec3(0, 0.02f, 0), tag);
        c->log = &log;
        extensionLog = &log;
        int npcDead = 0;
        const auto token = KitCharacter::OnNpcDead.Add([&] { ++npcDead; });
        c->OnDeath.Add([&] { log.push_back("OnDeath"); });
        c->OnPlayerDead.Add([&] { log.push_back("OnPlayerDead"); });
        Run(0.1f);
        // Of 100 health, the first 60 leaves 40 and must log nothing; the second 60 kills. The
        // third hit and the direct kill then come too late to add entries.
        c->health()->DoDamage(60, Vec3(0, 1, 0));
        EXPECT_TRUE(log.empty());
        c->health()->DoDamage(60, Vec3(0, 1, 0));
        c->health()->DoDamage(60);
        c->KillCharacter();
        if (tag == "Player") {
            EXPECT_EQ(log, (std::vector<std::string>{"sound", "OnDeath", "OnPlayerDead"}));
        } else {
            EXPECT_EQ(log, (std::vector<std::string>{"sound", "OnDeath", "extension", "others"}));
        }
        EXPECT_EQ(npcDead, 0);  // raised by the game's extension, not the kit
        EXPECT_TRUE(c->IsDead);
        EXPECT_FALSE(c->CanMove);
        // The handler refers to this pass's local counter, while the static event outlives it, so
        // it has to be removed before the pass ends. The same goes for the log pointer below.
        KitCharacter::OnNpcDead.Remove(token);
        extensionLog = nullptr;
        Destroy(c->gameObject());
        Run(0.02f);
    }
    // Static as well: left in place, the recorder would go on replacing the game's hook in later
    // tests.
    KitCharacter::nonPlayerDeathExtension = gameExtension;
}

TEST_F(KitWorld, KillingDirectlyMarksTheHealthDead) {
    std::vector<std::string> log;
    auto* c = MakeCharacter<RecordingCharacter>("Npc", Vec3(0, 0.02f, 0));
    c->log = &log;
    int healthDeaths = 0;
    c->health()->OnDeath.Add([&] { ++healthDeaths; });
    c->KillCharacter();
    c->KillCharacter();
    EXPECT_TRUE(c->health()->IsDead);
    EXPECT_EQ(c->health()->Health, 0);
    EXPECT_EQ(healthDeaths, 1);
    // No "extension" entry here, because the recording hook is not installed in this test.
    EXPECT_EQ(log, (std::vector<std::string>{"sound", "others"}));
}

TEST_F(KitWorld, AVehicleRunningIntoACharacterHurtsItByTheSpeedOfTheBlow) {
    struct Case {
        float speed;   // m/s of the vehicle
        float mass;    // kg
        float health;  // left of 100
    };
    // 4 m/s or less, or something lighter than a motorbike, does nothing; beyond it 15 a m/s, so a
    // motorbike at 40 km/h kills.
    const Case cases[] = {{3.5f, 1400, 100}, {9, 60, 100}, {8, 1400, 40}, {11, 200, 0}, {14, 1400, 0}};
    for (const Case& c : cases) {
        auto* person = MakeCharacter("Person", Vec3(0, 0.02f, 0));
        GameObject* car = GameObject::Create("Car");
        // The car is 4 m long, so its front starts at z = -2. Even the slowest, at 3.5 m/s,
        // reaches the person within the second that is run.
        car->transform()->SetPosition({0, 0.9f, -4});
        car->AddComponent<BoxCollider>()->size = {1.8f, 1.4f, 4};
        auto* body = car->AddComponent<Rigidbody>();
        body->mass = c.mass;
        // Without gravity the box keeps its underside 0.2 m off the ground, so no friction changes
        // its speed before the blow.
        body->useGravity = false;
        body->constraints = RigidbodyConstraints::FreezeRotation;
        body->SetVelocity({0, 0, c.speed});
        Run(1);
        EXPECT_NEAR(person->health()->Health, c.health, 6) << c.speed << " m/s, " << c.mass << " kg";
        EXPECT_EQ(person->IsDead, c.health == 0) << c.speed << " m/s";
        Destroy(car);
        Destroy(person->gameObject());
        Run(0.02f);
    }
}
