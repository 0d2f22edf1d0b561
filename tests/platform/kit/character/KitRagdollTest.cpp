/*
 * Knocks over or kills a character and follows KitRagdoll through its states. The ragdoll unlocks
 * the body's rotation and takes movement away while it tumbles; a living character gets both back
 * once it has stood up, a dead one stays down.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/kit/KitFixture.h"
#include "platform/kit/character/KitRagdoll.h"

using namespace kit_test;

TEST_F(KitWorld, RagdollTumblesThenGetsUpOnceAtRest) {
    GameObject* go = GameObject::Create("Npc");
    go->transform()->SetPosition(Vec3(0, 0.02f, 0));
    go->AddComponent<KitHealth>();
    auto* ragdoll = go->AddComponent<KitRagdoll>();
    auto* c = go->AddComponent<KitCharacter>();
    ragdoll->Awake();  // the character was added after the ragdoll woke
    std::vector<RagdollState> states;
    ragdoll->OnStateChanged.Add([&](RagdollState s) { states.push_back(s); });
    Run(0.2f);

    ragdoll->Ragdoll(Vec3(0, 60, 250));  // knocked over
    EXPECT_EQ(ragdoll->State, RagdollState::Ragdolled);
    EXPECT_EQ(c->body()->constraints, RigidbodyConstraints::None);
    EXPECT_FALSE(c->CanMove);
    Run(0.6f);
    EXPECT_LT(c->transform()->up().y, 0.9f);  // no longer upright
    EXPECT_EQ(ragdoll->State, RagdollState::Ragdolled);

    Run(6.0f);
    // The exact list also rules out repeated states and a second fall during those seconds.
    EXPECT_EQ(states, (std::vector<RagdollState>{RagdollState::Ragdolled, RagdollState::BlendToAnim,
                                                 RagdollState::Animated}));
    EXPECT_GT(c->transform()->up().y, 0.999f);
    EXPECT_EQ(c->body()->constraints, RigidbodyConstraints::FreezeRotation);
    EXPECT_TRUE(c->CanMove);
    EXPECT_NEAR(c->transform()->position().y, 0, 0.1f);
    // A fresh request, to show that the character really obeys again and does not merely report
    // that it can move.
    c->Move(Vec3(1, 0, 0));
    Run(0.5f);
    EXPECT_GT(c->currentSpeed(), 1.0f);  // walks again
}

TEST_F(KitWorld, TheDeadStayRagdolled) {
    GameObject* go = GameObject::Create("Npc");
    go->transform()->SetPosition(Vec3(0, 0.02f, 0));
    go->AddComponent<KitHealth>();
    auto* ragdoll = go->AddComponent<KitRagdoll>();
    auto* c = go->AddComponent<KitCharacter>();
    // Woken again by hand, as above, because the character joined after the ragdoll.
    ragdoll->Awake();
    Run(0.2f);
    // Far more than the full health. Death alone starts the ragdoll here; nothing calls Ragdoll.
    c->health()->DoDamage(500, Vec3(0));
    EXPECT_EQ(ragdoll->State, RagdollState::Ragdolled);
    Run(5.0f);
    EXPECT_EQ(ragdoll->State, RagdollState::Ragdolled);
    EXPECT_FALSE(c->CanMove);
}
