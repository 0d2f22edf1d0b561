/*
 * Calls KitHealth directly and checks the health left and the events raised, without ticking the
 * engine, since damage takes effect within the call. An Engine is created first in each test,
 * before the objects that live in it.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/Engine.h"
#include "platform/kit/character/KitHealth.h"

using namespace platform;

TEST(KitHealthTest, DamageRaisesItsEventsAndDeathOnlyOnce) {
    Engine engine;
    auto* h = GameObject::Create("Npc")->AddComponent<KitHealth>();
    std::vector<std::string> log;
    h->OnDamaged.Add([&](float d) { log.push_back("damaged " + std::to_string(int(d))); });
    h->OnAttackedDamage.Add([&](float d, Vec3 p) {
        log.push_back("attacked " + std::to_string(int(d)) + " at " + std::to_string(int(p.x)));
    });
    h->OnDeath.Add([&] { log.push_back("death"); });

    h->DoDamage(30);                 // a fall: no attacker
    h->DoDamage(50, Vec3(7, 0, 0));  // a bullet
    h->DoDamage(40, Vec3(1, 0, 0));  // kills
    h->DoDamage(10);                 // already dead
    // A hit with a position raises the general event first and then the attacked one. The last hit
    // finds 20 health left but still reports its full 40, and death follows both damage events.
    EXPECT_EQ(log, (std::vector<std::string>{"damaged 30", "damaged 50", "attacked 50 at 7", "damaged 40",
                                             "attacked 40 at 1", "death"}));
    EXPECT_TRUE(h->IsDead);
    EXPECT_EQ(h->Health, 0);
    h->ResetHealth();  // the dead stay dead
    EXPECT_TRUE(h->IsDead);
    h->Revive();
    EXPECT_FALSE(h->IsDead);
    EXPECT_EQ(h->Health, 100);
}

TEST(KitHealthTest, ShieldIgnoresAllDamageUntilToggledOff) {
    Engine engine;
    auto* h = GameObject::Create("Player")->AddComponent<KitHealth>();
    int events = 0;
    h->OnDamaged.Add([&](float) { ++events; });
    // Each call flips the shield, so the second one below takes it off again.
    h->HandleShield();
    h->DoDamage(1000);
    h->DoDamage(1000, Vec3(0));
    EXPECT_EQ(h->Health, 100);
    EXPECT_FALSE(h->IsDead);
    EXPECT_EQ(events, 0);
    h->HandleShield();
    h->DoDamage(25);
    EXPECT_EQ(h->Health, 75);
    EXPECT_EQ(events, 1);
}

TEST(KitHealthTest, MaxHealthAndBadAmounts) {
    Engine engine;
    auto* h = GameObject::Create("Boss")->AddComponent<KitHealth>();
    h->SetMaxHealth(800);
    EXPECT_EQ(h->MaxHealth, 800);
    EXPECT_EQ(h->Health, 800);
    h->SetMaxHealth(-5);  // refused
    EXPECT_EQ(h->MaxHealth, 800);
    h->DoDamage(-50);  // would heal: refused
    // NaN must not get through, as it would turn the health itself into NaN.
    h->DoDamage(std::nanf(""));
    EXPECT_EQ(h->Health, 800);
    // Leaves 500, so the reset shows that it fills up to the raised maximum.
    h->DoDamage(300);
    h->ResetHealth();
    EXPECT_EQ(h->Health, 800);
}
