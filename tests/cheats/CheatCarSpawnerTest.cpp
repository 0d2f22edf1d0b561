/*
 * Checks the probe that looks for room to spawn a car: it has to follow the player's position and
 * heading, and its free or blocked state must change as boxes appear in it and vanish.
 */
#include "cheats/CheatCarSpawner.h"

#include <gtest/gtest.h>

#include "cheats/CheatFixture.h"

using namespace cheat_test;

TEST_F(CheatWorld, TheProbeKeepsFiveMetresAheadAndOnlySolidThingsBlockIt) {
    // Turned away from the default heading, so an offset along a fixed world axis would fail.
    character->transform()->SetPositionAndRotation(Vec3(-20, 0, 10), QuatFromEuler(Vec3(0, -90, 0)));
    Run(0.1f);
    const Transform* me = character->transform();
    EXPECT_LT(glm::length(spawner->transform()->position() - (me->position() + 5.0f * me->forward())), 0.01f);
    EXPECT_LT(glm::dot(spawner->transform()->forward(), me->forward()), -0.999f)
        << "looks back at the player";
    EXPECT_TRUE(spawner->canSpawnCar) << "the ground under it does not count";

    // Raised by 1 m, the 2 m box spans y 0 to 2 and overlaps the probe's volume, which starts at
    // 0.5.
    const Vec3 ahead = me->position() + 5.0f * me->forward() + Vec3(0, 1, 0);
    struct Case {
        const char* tag;
        bool trigger;
        bool blocks;
    };
    // Of the four combinations only the solid, untagged box blocks; the VehicleArea tag exempts
    // even a solid one.
    const Case cases[] = {{"VehicleArea", true, false},
                          {"Untagged", true, false},
                          {"Untagged", false, true},
                          {"VehicleArea", false, false}};
    for (const Case& c : cases) {
        GameObject* thing = GameObject::Create("Thing");
        thing->tag = c.tag;
        thing->transform()->SetPosition(ahead);
        auto* box = thing->AddComponent<BoxCollider>();
        box->isTrigger = c.trigger;
        box->size = Vec3(2, 2, 2);
        Run(0.1f);
        EXPECT_EQ(spawner->canSpawnCar, !c.blocks) << c.tag << (c.trigger ? " trigger" : " solid");
        Destroy(thing);
        Run(0.1f);
        EXPECT_TRUE(spawner->canSpawnCar) << "free again once it has gone";
    }
}
