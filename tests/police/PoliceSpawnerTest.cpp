// Officers on foot: the cap, where they appear (out of view, clear of things), the catch-up of a player
// who runs off on foot, removal of the dead, and standing down on an arrest.
#include <gtest/gtest.h>

#include "platform/kit/character/KitHealth.h"
#include "police/PoliceFixture.h"

using namespace platform;
using police_test::PoliceWorld;

namespace {

class PoliceSpawnerTest : public PoliceWorld {
protected:
    void Fill(int n) {
        for (int i = 0; i < n; ++i)
            officers->spawnPolice({-30.0f + 4.0f * static_cast<float>(i), 0.05f, -30});
    }
};

}  // namespace

TEST_F(PoliceSpawnerTest, AtEightOfficersARequestIsRefusedButAStartedOneFinishes) {
    Fill(8);
    ASSERT_EQ(Officers(), 8);
    officers->StartSequence(officers->SpawnPoliceNpc(3));
    Run(1);
    EXPECT_EQ(Officers(), 8);

    // Two stars while eight are alive: no officers, the cars still come.
    Kill(3);
    Run(1);
    EXPECT_EQ(Officers(), 8);
    EXPECT_EQ(cars->policeCars.size(), 3u);

    // The cap is looked at once, when a sequence starts: from seven, a crew of two still gets out.
    officers->RemovePoliceNpc();
    Fill(7);
    officers->StartSequence(officers->SpawnPoliceNpc(std::vector<Vec3>{{5, 0.05f, -20}, {7, 0.05f, -20}}));
    Run(1);
    EXPECT_EQ(Officers(), 9);
}

TEST_F(PoliceSpawnerTest, OfficersAppearBehindTheCameraInsideTheBoxAndClearOfWalls) {
    GameObject* wall = GameObject::Create("Wall");
    wall->transform()->SetPosition({0, 2, -15});
    wall->AddComponent<BoxCollider>()->size = {70, 4, 6};
    Steps(1);  // in the physics world
    const Vec3 p = player->transform()->position();
    for (int i = 0; i < 40; ++i) {
        const Vec3 at = officers->IsPositionValidToSpawn();
        EXPECT_FALSE(game::PoliceSpawner::InPlayerView(camera->gameObject(), at)) << i;
        EXPECT_LE(std::abs(at.x - p.x), 35.0f);
        EXPECT_LE(std::abs(at.z - p.z), 35.0f);
        EXPECT_GE(at.y, p.y);
        EXPECT_LE(at.y, p.y + 0.3f);
        EXPECT_FALSE(std::abs(at.x) < 35 + 1.2f && std::abs(at.z + 15) < 3 + 1.2f) << "in the wall";
    }
}

TEST_F(PoliceSpawnerTest, InViewUnlessMoreThan120DegreesFromWhereTheViewLooks) {
    GameObject* view = GameObject::Create("View");  // at the origin, looking along +z
    struct Case {
        Vec3 target;
        bool inView;
    };
    // The edge is 120 degrees off: (10, 0, -5.77).
    const Case cases[] = {{{0, 0, 10}, true},       {{10, 0, 0}, true},   {{10, 0, -5.7f}, true},
                          {{10, 0, -5.85f}, false}, {{0, 0, -10}, false}, {{0, 0, 0}, true}};
    for (const Case& c : cases)
        EXPECT_EQ(game::PoliceSpawner::InPlayerView(view, c.target), c.inView)
            << c.target.x << ", " << c.target.z;
}

TEST_F(PoliceSpawnerTest, AnOfficerLeftFarBehindIsBroughtBackUnlessThePlayerDrives) {
    KitPatrolAI* officer = officers->spawnPolice({0, 0.05f, -20});
    officer->SetEnabled(false);  // standing still
    // The player 120 units away, in a car.
    drive->VehicleToDrive = MakeCar("PlayerCar", {0, 1, 100});
    drive->IsDriving = true;
    Steps(3);
    EXPECT_NEAR(officer->transform()->position().z, -20, 0.5f);
    // On foot: back within the box, behind the camera, in the same frame.
    drive->IsDriving = false;
    Steps(1);
    const Vec3 at = officer->transform()->position(), p = player->transform()->position();
    EXPECT_LE(std::abs(at.x - p.x), 35.5f);
    EXPECT_LE(std::abs(at.z - p.z), 35.5f);
    EXPECT_LT(at.z, p.z);  // behind a camera that looks north
}

TEST_F(PoliceSpawnerTest, ADeadOfficerStaysFiveSecondsAndTheResetTakesOneThatIsWaiting) {
    manager->minCrimeRate = 100;  // the kills bring no police car (and its crew)
    KitPatrolAI* first = officers->spawnPolice({10, 0.05f, -20});
    KitPatrolAI* second = officers->spawnPolice({-10, 0.05f, -20});
    Ref<GameObject> firstBody = first->gameObject();
    Ref<GameObject> secondBody = second->gameObject();
    first->character()->KillCharacter();
    Run(4.9f);
    EXPECT_TRUE(firstBody);
    EXPECT_EQ(Officers(), 2);
    Run(0.2f);
    EXPECT_FALSE(firstBody);
    EXPECT_EQ(Officers(), 1);

    second->character()->KillCharacter();
    Run(1);
    officers->RemovePoliceNpc();
    Steps(1);
    EXPECT_FALSE(secondBody);
    EXPECT_EQ(Officers(), 0);
    Run(5);  // the pending removal finds nothing
    EXPECT_EQ(Officers(), 0);
}

TEST_F(PoliceSpawnerTest, OfficersHuntThePlayerAndStandDownOnAnArrest) {
    KitPatrolAI* officer = officers->spawnPolice({0, 0.05f, -40});
    Run(3);
    EXPECT_TRUE(officer->ShouldPlayerAttack);
    EXPECT_EQ(officer->Target.get(), player->transform());
    EXPECT_LT(glm::length(officer->transform()->position() - player->transform()->position()), 38.0f);

    game::PoliceCarSpawner::OnArrested.Invoke();
    EXPECT_FALSE(officer->ShouldPlayerAttack);
    EXPECT_TRUE(officer->HasArrested);
    Steps(1);
    EXPECT_FALSE(officer->enabled());
}
