// Police cars: where a car is placed, the catch-up budget (2n + 1 after the n-th star), the arrest of a
// player sitting still next to a police car, the removal one by one, and the crew getting out of a car
// that has caught up.
#include <gtest/gtest.h>

#include "platform/carkit/PhysicsCar.h"
#include "platform/physics/Physics.h"
#include "police/PoliceCarAI.h"
#include "police/PoliceFixture.h"

using namespace platform;
using police_test::PoliceWorld;

namespace {

class PoliceCarSpawnerTest : public PoliceWorld {
protected:
    int arrests = 0;
    void SetUp() override {
        PoliceWorld::SetUp();
        game::PoliceCarSpawner::OnArrested.Add([this] { ++arrests; });
    }
    Vec3 Seat() const { return player->transform()->position(); }
    GameObject* Marker(Vec3 at) {
        GameObject* go = GameObject::Create("PoliceMarker");
        go->transform()->SetPosition(at);
        cars->policeCars.emplace_back(go);
        return go;
    }
};

}  // namespace

TEST_F(PoliceCarSpawnerTest, OneStarPlacesOneCarAtASpawnPointFacingThePlayer) {
    Kill(1);
    ASSERT_EQ(cars->policeCars.size(), 1u);
    EXPECT_EQ(cars->maxPoliceRespawnRange, 2);
    const Vec3 at = cars->policeCars[0]->transform()->position();
    float nearest = 1e9f;
    for (const Vec3& p : ring) nearest = std::min(nearest, glm::length(at - (p + Vec3(0, 0.05f + 0.4f, 0))));
    EXPECT_LT(nearest, 0.05f);
    const Vec3 toPlayer = glm::normalize(Vec3(-at.x, 0, -at.z));
    EXPECT_GT(glm::dot(cars->policeCars[0]->transform()->forward(), toPlayer), 0.999f);
    EXPECT_NE(cars->policeCars[0]->GetComponent<game::PoliceCarAI>()->targetChase.get(), nullptr);
}

TEST_F(PoliceCarSpawnerTest, ACarLeftBehindCatchesUpTwiceTheStarsPlusOneTimes) {
    for (int stars : {1, 2, 3}) {
        cars->OnWantedLevelAdded(nullptr, {stars});
        cars->SpawnCar(1);
        ASSERT_EQ(cars->policeCars.size(), 1u);
        int moves = 0;
        for (int jump = 0; jump < 20 && !cars->policeCars.empty(); ++jump) {
            // The player is suddenly 150 further on: the car is over 100 behind.
            const Vec3 before = cars->policeCars[0]->transform()->position();
            player->transform()->SetPosition(player->transform()->position() + Vec3(150, 0, 0));
            Steps(1);
            if (!cars->policeCars.empty() &&
                glm::length(cars->policeCars[0]->transform()->position() - before) > 20)
                ++moves;
        }
        EXPECT_EQ(moves, 2 * stars + 1) << stars << " stars";
        EXPECT_TRUE(cars->policeCars.empty()) << "lost beyond 200";
    }
}

TEST_F(PoliceCarSpawnerTest, ParkedTenSecondsNineUnitsFromAPoliceCarIsAnArrestOnce) {
    KitVehicle* car = MakeCar("PlayerCar", {0, 1, 30});
    Rigidbody* body = car->GetComponent<Rigidbody>();
    drive->VehicleToDrive = car;
    drive->IsDriving = true;
    Steps(1);  // seated
    GameObject* police = Marker(Seat() + Vec3(9, 0, 0));
    body->SetVelocity({0, 0, 0.3f});  // creeping is standing still
    Run(9.9f);
    EXPECT_EQ(arrests, 0);
    EXPECT_NEAR(cars->elapsedTime, 9.9f, 0.03f);
    Steps(6);
    EXPECT_EQ(arrests, 1);
    EXPECT_TRUE(cars->functionExecuted);
    EXPECT_LT(glm::length(body->velocity()), 0.15f);  // stopped (but for what the seated driver nudges)
    police->transform()->SetPosition(Seat() + Vec3(5, 0, 0));
    Run(15);
    EXPECT_EQ(arrests, 1);  // never a second time in this scene
}

TEST_F(PoliceCarSpawnerTest, MovingOrLeavingTheRangeResetsTheArrestTimerAndGettingOutPausesIt) {
    KitVehicle* car = MakeCar("PlayerCar", {0, 1, 30});
    Rigidbody* body = car->GetComponent<Rigidbody>();
    drive->VehicleToDrive = car;
    drive->IsBikeDriving = true;                        // a bike counts as much as a car
    const Vec3 seat = player->transform()->position();  // a bike's rider is not put on a seat here
    GameObject* police = Marker(seat + Vec3(9, 0, 0));
    Run(6);
    EXPECT_NEAR(cars->elapsedTime, 6, 0.03f);
    body->SetVelocity({4, 0, 0});  // 16 > 15: moving
    Steps(1);
    EXPECT_FALSE(cars->timerStarted);
    EXPECT_EQ(cars->elapsedTime, 0);
    body->SetVelocity(Vec3(0));
    car->transform()->SetPosition({0, 1, 30});
    Run(6);
    police->transform()->SetPosition(seat + Vec3(10, 0, 0));  // not strictly closer than 10
    Steps(1);
    EXPECT_EQ(cars->elapsedTime, 0);
    police->transform()->SetPosition(seat + Vec3(9, 0, 0));
    Run(6);
    drive->IsBikeDriving = false;  // out of the vehicle: the timer waits
    Run(5);
    EXPECT_NEAR(cars->elapsedTime, 6, 0.03f);
    EXPECT_EQ(arrests, 0);
    drive->IsBikeDriving = true;
    Run(4.1f);
    EXPECT_EQ(arrests, 1);
}

TEST_F(PoliceCarSpawnerTest, TheResetRemovesTheCarsOneByOneAndLeavesLaterOnes) {
    Ref<GameObject> a = Marker({20, 0, 0}), b = Marker({25, 0, 0}), c = Marker({30, 0, 0});
    cars->maxPoliceRespawnRange = 6;
    cars->RemoveAllPoliceCar();
    EXPECT_EQ(cars->maxPoliceRespawnRange, 0);
    EXPECT_EQ(cars->policeCars.size(), 2u);
    Ref<GameObject> late = Marker({35, 0, 0});  // arrives during the removal: not part of it
    Steps(1);
    EXPECT_FALSE(c);
    EXPECT_TRUE(b);
    Run(0.2f);
    EXPECT_FALSE(b);
    EXPECT_TRUE(a);
    Run(0.2f);
    EXPECT_FALSE(a);
    Run(1);
    EXPECT_TRUE(late);
    ASSERT_EQ(cars->policeCars.size(), 1u);
    EXPECT_EQ(cars->policeCars[0], late);
}

TEST_F(PoliceCarSpawnerTest, ACarThatHasCaughtUpLetsItsCrewOutASecondAfterItStopped) {
    GameObject* car = Instantiate(cars->carPrefab, {3, 0.4f, -45}, Quat(1, 0, 0, 0));
    auto* ai = car->GetComponent<game::PoliceCarAI>();
    ai->targetChase = player->transform();
    PhysicsCar* physics = car->GetComponent<PhysicsCar>();
    int steps = 0;
    while (physics->canControl && steps < 1500) {
        Steps(1);
        ++steps;
    }
    ASSERT_FALSE(physics->canControl) << "the car never stopped by the player";
    EXPECT_LE(ai->distanceToTarget(), ai->stopFollowDistance);
    EXPECT_GT(ai->distanceToTarget(), 3.0f);  // beside the player, not on top
    Run(0.94f);
    EXPECT_EQ(Officers(), 0);
    Run(0.1f);
    EXPECT_EQ(Officers(), 1);
    Run(0.2f);
    ASSERT_EQ(Officers(), 2);
    for (std::size_t i = 0; i < 2; ++i) {
        const Vec3 crew = ai->policeSpawnPositions[i]->position();
        const Vec3 officer = officers->patrolAIs[i]->transform()->position();
        EXPECT_LT(glm::length(Vec2(crew.x - officer.x, crew.z - officer.z)), 0.5f) << i;
    }
    // Its control stays off: the crew gets out once.
    Run(5);
    EXPECT_FALSE(physics->canControl);
    EXPECT_EQ(Officers(), 2);
}

TEST_F(PoliceCarSpawnerTest, ACarThatCannotGetRoundWhatStandsBeforeThePlayerLetsItsCrewOutThere) {
    // A wall across the way a few metres short of the player, too wide to drive round.
    const Vec3 seat = Seat();
    GameObject* wall = GameObject::Create("Wall");
    wall->transform()->SetPosition(seat + Vec3(0, 1, -6));
    wall->AddComponent<BoxCollider>()->size = {60, 2, 1};
    GameObject* car = Instantiate(cars->carPrefab, seat + Vec3(3, 0.4f, -45), Quat(1, 0, 0, 0));
    auto* ai = car->GetComponent<game::PoliceCarAI>();
    ai->targetChase = player->transform();
    int steps = 0;
    while (!ai->crewOut() && steps < 2000) {
        Steps(1);
        ++steps;
    }
    ASSERT_TRUE(ai->crewOut()) << "the car ended " << ai->distanceToTarget() << " from the player";
    EXPECT_LT(car->transform()->position().z, seat.z - 6) << "on its own side of the wall";
    EXPECT_LE(ai->distanceToTarget(), 3 * ai->stopFollowDistance);  // where it backed off to
    Run(0.5f);
    EXPECT_EQ(Officers(), 2);
}
