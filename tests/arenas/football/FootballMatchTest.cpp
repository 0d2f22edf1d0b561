#include <gtest/gtest.h>

#include <string>

#include "arenas/football/FootballFixture.h"
#include "platform/physics/Rigidbody.h"
#include "platform/sdk/AdNetwork.h"
#include "services/AdsConst.h"

using namespace platform;

namespace {

class FootballMatchTest : public football_test::FootballWorld {};

bool Kinematic(Component* c) {
    return c->GetComponent<Rigidbody>()->isKinematic;
}

}  // namespace

// Accepting: a countdown of 2.4 s with the police held at a top speed of 0, the ball on the minimap's
// highlight, the player's car on its kick-off point, whole and without damage, the markers cleared and the
// entrance closed; at "Go!" each police car gets a top speed between half and all of the template's.
TEST_F(FootballMatchTest, AcceptingStartsTheCountdownSpawnsBallAndPoliceAndPutsTheCarOnThePitch) {
    KitHealth* health = playerCar->GetComponent<KitHealth>();
    health->Health = health->MaxHealth * 0.4f;
    mission->OnMissionAccept();
    ASSERT_NE(Ball(), nullptr);
    ASSERT_EQ(Police().size(), 2u);
    EXPECT_TRUE(minimap->IsHighlighted(Ball()->someMinimapItem.get()));
    EXPECT_LT(glm::distance(playerCar->transform()->position(), kickOff->position()), 0.5f);
    EXPECT_TRUE(drive->IsInFootballGround);
    EXPECT_FALSE(enterArea->activeSelf());
    EXPECT_FALSE(shownMarker->gameObject()->activeSelf());
    EXPECT_EQ(health->Health, health->MaxHealth) << "repaired for the match";
    Run(0.6f);
    EXPECT_FALSE(playerCar->useDamage);
    EXPECT_EQ(ui->CountDownText->text, "2");
    for (PhysicsCar* p : Police()) EXPECT_EQ(p->maxspeed, 0);
    Run(1.9f);
    EXPECT_FALSE(ui->CountDownText->gameObject()->activeSelf());
    EXPECT_TRUE(ui->MatchStats->activeSelf());
    EXPECT_TRUE(clock->isCountingDown);
    for (PhysicsCar* p : Police()) {
        EXPECT_GE(p->maxspeed, 0.5f * mission->maxSpeed);
        EXPECT_LE(p->maxspeed, mission->maxSpeed);
    }
}

// A goal counts for the side of the car that touched the ball last, whichever goal it is: the player's
// own goal pays like any other, three player goals pay three times, a police touch scores for the police.
TEST_F(FootballMatchTest, GoalsCountForTheLastCarToTouchTheBallAndEachPlayerGoalPays) {
    KickOff();
    const int before = currency->GetCash();
    RollIntoGoal(goal2, playerCar);
    RollIntoGoal(goal1, playerCar);  // into the player's own goal
    RollIntoGoal(goal2, playerCar);
    EXPECT_EQ(mission->PlayerScore, 3);
    EXPECT_EQ(ui->PlayerScore->text, "3");
    EXPECT_EQ(currency->GetCash() - before, 3 * mission->GoalCash);
    RollIntoGoal(goal2, Police()[0]);
    EXPECT_EQ(mission->policeScore, 1);
    EXPECT_EQ(ui->PoliceScore->text, "1");
    EXPECT_EQ(currency->GetCash() - before, 3 * mission->GoalCash);
    EXPECT_EQ(ui->ScoringText->text, "Police Scored");
    // The ball is back on the spot at once; the cars 2 s after the goal.
    EXPECT_LT(glm::distance(Ball()->transform()->position(), mission->ballSpawnPosition->position()), 3.0f);
}

// When the clock runs out everything stands still and the result is offered; a ball that still rolls in
// counts nothing. The result reads by the score.
TEST_F(FootballMatchTest, TheFinalWhistleFreezesPlayAndAGoalAfterItCountsNothing) {
    struct Case {
        int player, police;
        const char* text;
        bool won;
    } cases[] = {{0, 0, "YOU LOSE!", false},
                 {1, 1, "Draw!", false},
                 {2, 1, "YOU WIN!", true},
                 {0, 1, "YOU LOSE!", false}};
    KickOff();
    clock->remainigTime = 1.0f;
    Run(0.2f);
    EXPECT_FALSE(clock->isCountingDown);
    EXPECT_EQ(clock->timerText->text, "00:00");
    EXPECT_TRUE(ui->AdUI->activeSelf());
    EXPECT_TRUE(Kinematic(playerCar));
    EXPECT_TRUE(Kinematic(Ball()));
    for (PhysicsCar* p : Police()) EXPECT_TRUE(Kinematic(p));
    EXPECT_EQ(ui->matchText->text, "YOU LOSE!");
    mission->OnGoal(playerCar);
    EXPECT_EQ(mission->PlayerScore, 0);
    for (const Case& c : cases) {
        mission->PlayerScore = c.player;
        mission->policeScore = c.police;
        mission->OnMatchFinished();
        EXPECT_EQ(ui->matchText->text, c.text);
        EXPECT_EQ(ui->youWon(), c.won);
    }
}

// Extra time after a rewarded video: the countdown again, then the cars move, the clock restarts at a full
// period and the score carries on. A reward for something else changes nothing.
TEST_F(FootballMatchTest, ExtraTimeKeepsTheScoreAndRestartsTheClock) {
    KickOff();
    RollIntoGoal(goal2, playerCar);
    RollIntoGoal(goal2, Police()[1]);
    clock->remainigTime = 0.95f;
    Run(0.2f);
    ASSERT_TRUE(ui->AdUI->activeSelf());
    AdPlacement other{"Repair_Car", "Repair_Car"};
    AdNetwork::Get().onAdRewarded.Invoke(other, AdInfo{});
    Run(3);
    EXPECT_TRUE(ui->AdUI->activeSelf());
    EXPECT_FALSE(clock->isCountingDown);
    AdPlacement extra{game::AdsConst::MatchRestart_RewardedAd, game::AdsConst::MatchRestart_RewardedAd};
    AdNetwork::Get().onAdRewarded.Invoke(extra, AdInfo{});
    EXPECT_FALSE(ui->AdUI->activeSelf());
    Run(1);
    EXPECT_TRUE(Kinematic(Ball())) << "still frozen during the countdown";
    Run(1.5f);
    EXPECT_FALSE(Kinematic(Ball()));
    EXPECT_FALSE(Kinematic(playerCar));
    EXPECT_TRUE(clock->isCountingDown);
    EXPECT_GT(clock->remainigTime, clock->RemainingTime - 0.5f);
    EXPECT_EQ(mission->PlayerScore, 1);
    EXPECT_EQ(mission->policeScore, 1);
    RollIntoGoal(goal2, playerCar);
    EXPECT_EQ(mission->PlayerScore, 2);
}

// Each way out (the exit zone's question, the result's button, the exit-vehicle button) ends the match
// alike: ball and police gone, the car outside as damaged as before, the markers that were shown shown
// again (the one that was off stays off), the entrance open and normal driving back a frame later.
TEST_F(FootballMatchTest, EachWayOutRestoresTheMapTheCarAndNormalPlay) {
    enum Way { ExitZone, ResultButton, ExitVehicleButton };
    for (Way way : {ExitZone, ResultButton, ExitVehicleButton}) {
        SCOPED_TRACE(static_cast<int>(way));
        KitHealth* health = playerCar->GetComponent<KitHealth>();
        health->Health = health->MaxHealth * 0.5f;
        KickOff();
        Ref<GameObject> ball = Ball()->gameObject();
        Ref<GameObject> police = Police()[0]->gameObject();
        switch (way) {
            case ExitZone: {
                auto* zone = GameObject::Create("ExitZone")->AddComponent<game::ExitGround>();
                zone->footBallMission = mission;
                Collider& capsule = *drive->GetComponent<CapsuleCollider>();
                zone->OnTriggerEnter(capsule);
                zone->OnTriggerStay(capsule);
                EXPECT_EQ(Time::timeScale(), 0) << "the question stops the game";
                ui->AcceptExit();
                EXPECT_EQ(Time::timeScale(), 1);
                break;
            }
            case ResultButton:
                clock->remainigTime = 0.95f;
                Run(0.2f);
                ui->AdUIConitinueButton();
                EXPECT_TRUE(ui->MatchOverUI->activeSelf());
                ui->MatchOverOkButton();
                break;
            case ExitVehicleButton:
                drive->ExitVehicle();
                EXPECT_TRUE(drive->IsDriving) << "kept in the car";
                break;
        }
        EXPECT_TRUE(drive->IsInFootballGround) << "cleared one frame later";
        Steps(2);
        EXPECT_FALSE(drive->IsInFootballGround);
        EXPECT_FALSE(ball);
        EXPECT_FALSE(police);
        EXPECT_TRUE(minimap->highlightedItems().empty());
        EXPECT_LT(glm::distance(playerCar->transform()->position(), exitAt->position()), 1.0f);
        EXPECT_FLOAT_EQ(health->Health, health->MaxHealth * 0.5f);
        EXPECT_TRUE(shownMarker->gameObject()->activeSelf());
        EXPECT_FALSE(offMarker->gameObject()->activeSelf());
        EXPECT_TRUE(enterArea->activeSelf());
        EXPECT_FALSE(ui->MatchStats->activeSelf());
        EXPECT_EQ(ui->PlayerScore->text, "0");
        EXPECT_FALSE(Kinematic(playerCar));
        Run(0.6f);
        EXPECT_TRUE(playerCar->useDamage);
    }
}

// The ball is a physics ball: thrown at a wall it bounces back, and a car driving into it sends it on
// ahead of the car and becomes its last toucher.
TEST_F(FootballMatchTest, TheBallBouncesOffWallsAndIsDrivenOnByTheCarThatHitsIt) {
    KickOff();
    game::CarBallPhysics* ball = Ball();
    for (PhysicsCar* p : Police()) p->gameObject()->SetActive(false);
    ball->transform()->SetPosition({0, 1.2f, 20});
    ball->rb->SetVelocity({0, 0, 12});
    Run(0.8f);
    EXPECT_LT(ball->rb->velocity().z, -3) << "back off the north wall";
    EXPECT_EQ(ball->carController.get(), nullptr);

    ball->rb->SetVelocity(Vec3(0));
    const Vec3 ahead = playerCar->transform()->position() + playerCar->transform()->forward() * 9.0f;
    ball->transform()->SetPosition({ahead.x, 1.2f, ahead.z});
    Run(0.5f);
    PhysicsCarInputs full;
    full.throttleInput = 1;
    for (int i = 0; i < 150 && !ball->carController; ++i) {
        playerCar->OverrideInputs(full);
        Steps(1);
    }
    ASSERT_EQ(ball->carController.get(), playerCar);
    Run(0.3f);
    const Vec3 heading = playerCar->transform()->forward();
    EXPECT_GT(glm::dot(ball->rb->velocity(), heading), 4) << "on ahead of the car";
    EXPECT_GT(glm::dot(ball->transform()->position() - playerCar->transform()->position(), heading), 2);
}
