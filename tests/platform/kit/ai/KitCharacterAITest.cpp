/*
 * Runs the kit's character brains in a small simulated world and checks what they bring about:
 * distances walked, health lost, objects removed. Scenes are built first, then Run alternates with
 * checks, so later expectations in a test depend on the state left by earlier steps. Bounds are
 * mostly ranges, since movement is simulated and exact positions would be brittle.
 */
#include <gtest/gtest.h>

#include "platform/kit/KitFixture.h"
#include "platform/kit/ai/KitCharacterAI.h"
#include "platform/kit/ai/KitPatrolAI.h"
#include "platform/kit/ai/KitZombieAI.h"
#include "platform/kit/character/KitAutoDestroy.h"
#include "platform/kit/weapons/KitInventory.h"
#include "platform/kit/weapons/KitWeapon.h"

using namespace kit_test;

TEST_F(KitWorld, PedestrianWalksItsPathOfFiveWaypointsToTheEnd) {
    KitWaypointPath* path = MakePath({{0, 0, 0}, {0, 0, 4}, {4, 0, 4}, {4, 0, 8}, {0, 0, 8}});
    KitCharacter* c = MakeCharacter("Pedestrian", Vec3(0, 0.02f, -1));
    auto* brain = c->gameObject()->AddComponent<KitCharacterAI>();
    brain->waypointPath = path;
    // Waypoint 0 is skipped: from z = -1 the first goal is waypoint 1 at z = 4.
    brain->currentWaypoint = 1;
    Run(4.0f);  // 5 m at walking pace
    EXPECT_EQ(brain->currentWaypoint, 2);
    EXPECT_FALSE(brain->PathCompleted);
    Run(10.0f);
    EXPECT_TRUE(brain->PathCompleted);
    // The index rests on the last waypoint, 4 of 0 to 4, instead of running past it.
    EXPECT_EQ(brain->currentWaypoint, 4);
    EXPECT_LT(Flat(c->transform()->position(), Vec3(0, 0, 8)), brain->WaypointReachDistance + 0.2f);
    const Vec3 end = c->transform()->position();
    Run(1.0f);
    EXPECT_LT(Flat(c->transform()->position(), end), 0.05f);  // stays at the end
}

TEST_F(KitWorld, HurtPedestrianFightsBackOrFlees) {
    KitCharacter* player = MakeCharacter("Player", Vec3(0, 0.02f, 0), "Player");
    KitCharacter* fighter = MakeCharacter("Fighter", Vec3(0, 0.02f, 6));
    auto* fight = fighter->gameObject()->AddComponent<KitCharacterAI>();
    KitCharacter* coward = MakeCharacter("Coward", Vec3(-6, 0.02f, 0));
    auto* flee = coward->gameObject()->AddComponent<KitCharacterAI>();
    flee->FleeWhenAttacked = true;
    Run(1.0f);
    EXPECT_EQ(player->health()->Health, 100);  // calm pedestrians leave the player alone
    // One flag provokes both brains; only FleeWhenAttacked, set on the coward alone, makes them
    // react differently.
    fight->ShouldPlayerAttack = flee->ShouldPlayerAttack = true;
    Run(4.0f);
    EXPECT_LT(player->health()->Health, 100);
    EXPECT_LT(Flat(fighter->transform()->position(), player->transform()->position()), 1.5f);
    // The coward began 6 m away, so passing 15 m takes at least 9 m of flight.
    EXPECT_GT(Flat(coward->transform()->position(), player->transform()->position()), 15.0f);
}

TEST_F(KitWorld, PatrolOfficerApproachesAndShootsThePlayer) {
    KitCharacter* player = MakeCharacter("Player", Vec3(0, 0.02f, 0), "Player");
    KitCharacter* officer = MakeCharacter("Officer", Vec3(0, 0.02f, 40));
    GameObject* gun = GameObject::Create("Pistol");
    gun->transform()->SetParent(officer->transform(), false);
    auto* pistol = gun->AddComponent<KitWeapon>();
    pistol->Damage = 5;
    pistol->FireRate = 2;
    auto* ai = officer->gameObject()->AddComponent<KitPatrolAI>();
    ai->weapon = pistol;
    ai->StartRunningAtDistance = 10;
    ai->AttackAtDistance = 15;
    // The officer starts 40 m off, inside this radius but beyond the attack distance of 15, so he
    // has to close in before he can shoot.
    ai->FieldOfViewRadius = 80;

    Run(2.0f);
    EXPECT_EQ(ai->Target, nullptr);  // not hunting yet
    // Starting from z = 40, he may have drifted less than a metre while ShouldPlayerAttack was
    // still unset.
    EXPECT_GT(officer->transform()->position().z, 39.0f);

    ai->ShouldPlayerAttack = true;
    Run(0.6f);  // the next target check takes the player
    EXPECT_EQ(ai->Target.get(), player->transform());
    Run(1.0f);
    EXPECT_TRUE(officer->IsRunning);  // far away: runs
    // Full health here shows that no shot has hit during the approach, so the damage checked later
    // comes from closer in.
    EXPECT_EQ(player->health()->Health, 100);
    Run(8.0f);
    // With AttackAtDistance at 15, the accepted gap runs from just over 13 m to 15.5 m.
    const float d = Flat(officer->transform()->position(), player->transform()->position());
    EXPECT_LE(d, ai->AttackAtDistance + 0.5f);
    EXPECT_GT(d, ai->AttackAtDistance - 2.0f);  // stops at shooting range
    EXPECT_GT(ai->shotsFired(), 3);
    EXPECT_LT(player->health()->Health, 100);

    ai->HasArrested = true;  // the game's arrest
    Run(0.1f);
    EXPECT_FALSE(ai->enabled());
    // Read after the brain is disabled, so a hit landing during the arrest's own 0.1 s does not
    // count against it.
    const float health = player->health()->Health;
    Run(2.0f);
    EXPECT_EQ(player->health()->Health, health);
}

TEST_F(KitWorld, ZombieChasesAndStrikesAtItsAttackDistance) {
    KitCharacter* player = MakeCharacter("Player", Vec3(0, 0.02f, 0), "Player");
    KitCharacter* zombie = MakeCharacter("Zombie", Vec3(8, 0.02f, 0));
    auto* brain = zombie->gameObject()->AddComponent<KitZombieAI>();
    brain->ShouldPlayerAttack = true;
    brain->AttackAtDistance = 1.25f;
    brain->AttackDamage = 20;
    Run(5.0f);
    EXPECT_LT(Flat(zombie->transform()->position(), player->transform()->position()), 1.25f);
    EXPECT_LT(player->health()->Health, 100);

    // Ten times the 100 health a character starts with, enough to kill in one blow.
    zombie->health()->DoDamage(1000, Vec3(0));
    Run(0.1f);
    EXPECT_FALSE(brain->enabled());  // a dead brain switches itself off
}

TEST_F(KitWorld, AutoDestroyRemovesObjectsFarFromThePlayer) {
    GameObject* player = GameObject::Create("Player");
    player->tag = "Player";
    GameObject* near = GameObject::Create("Near");
    near->transform()->SetPosition(Vec3(50, 0, 0));
    near->AddComponent<KitAutoDestroy>()->DestroyDistance = 100;
    GameObject* far = GameObject::Create("Far");
    far->transform()->SetPosition(Vec3(150, 0, 0));
    far->AddComponent<KitAutoDestroy>()->DestroyDistance = 100;
    // These references turn false once their object is destroyed, whereas the raw near and far
    // pointers would dangle.
    Ref<GameObject> nearRef(near), farRef(far);
    Run(0.1f);
    EXPECT_TRUE(nearRef);
    EXPECT_FALSE(farRef);
    // Near sits at x = 50, so this move stretches its distance from 50 to 150 m, past its limit of
    // 100.
    player->transform()->SetPosition(Vec3(-100, 0, 0));
    Run(1.1f);
    EXPECT_FALSE(nearRef);
}
