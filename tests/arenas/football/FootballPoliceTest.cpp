#include <gtest/gtest.h>

#include "arenas/football/FootballFixture.h"
#include "platform/physics/Rigidbody.h"

using namespace platform;
using game::FootballPoliceDriver;

namespace {

class FootballPoliceTest : public football_test::FootballWorld {
protected:
    // The player's car parked out of play in a corner.
    void ParkPlayer() {
        mission->SetCarLocation(Marker(mission->gameObject(), "Corner", {-28, 0.3f, 21}, {0, 0, 0}));
        PhysicsCarInputs hold;
        hold.handbrakeInput = 1;
        playerCar->OverrideInputs(hold);
    }
    float BallToGoal(const Transform* goal) const {
        const Vec3 d = Ball()->transform()->position() - goal->position();
        return glm::length(Vec3(d.x, 0, d.z));
    }
};

}  // namespace

// With the player parked in a corner the police team drives the ball from the kick-off spot into the
// player's goal: the player can lose.
TEST_F(FootballPoliceTest, ThePoliceScoreIntoThePlayersGoalWhenThePlayerDoesNothing) {
    KickOff();
    ParkPlayer();
    for (int i = 0; i < 45 * 50 && mission->policeScore == 0; ++i) Steps(1);
    EXPECT_GE(mission->policeScore, 1) << "ball at " << Ball()->transform()->position().x;
    EXPECT_EQ(mission->PlayerScore, 0);
}

// A ball left near the police's own goal with a car caught on the wrong side of it: the police go back and
// clear it rather than knock it in; it ends up further from their goal and nobody scores.
TEST_F(FootballPoliceTest, ThePoliceGoBackToDefendABallNearTheirOwnGoal) {
    KickOff();
    ParkPlayer();
    Run(2.2f);  // after the cars' reset
    Ball()->rb->SetVelocity(Vec3(0));
    Ball()->transform()->SetPosition({22, 1.2f, 4});
    PhysicsCar* striker = Police()[0];
    striker->transform()->SetPositionAndRotation({14, 0.3f, -8}, QuatFromEuler({0, 90, 0}));
    Steps(1);
    const float start = BallToGoal(goal2);
    bool defended = false;
    for (int i = 0; i < 12 * 50; ++i) {
        Steps(1);
        const auto* d = striker->GetComponent<FootballPoliceDriver>();
        if (d->plan() == FootballPoliceDriver::Plan::Defend) defended = true;
    }
    EXPECT_TRUE(defended) << "the striker ran back";
    EXPECT_EQ(mission->policeScore + mission->PlayerScore, 0) << "no own goal";
    EXPECT_GT(BallToGoal(goal2), start + 5);
}

// A police car left on its roof is set back on its wheels and plays on.
TEST_F(FootballPoliceTest, AnOverturnedPoliceCarIsPutBackOnItsWheels) {
    KickOff();
    ParkPlayer();
    PhysicsCar* car = Police()[1];
    car->rigid()->SetVelocity(Vec3(0));
    car->transform()->SetPositionAndRotation({0, 1.5f, -15}, QuatFromEuler({0, 0, 180}));
    Run(4);
    const auto* d = car->GetComponent<FootballPoliceDriver>();
    EXPECT_EQ(d->overturnRecoveries(), 1);
    EXPECT_GT(car->transform()->up().y, 0.9f);
    const Vec3 at = car->transform()->position();
    Run(2);
    EXPECT_GT(glm::distance(at, car->transform()->position()), 2.0f) << "driving again";
}
