/*
 * Runs one match at a time as a pair of opposites: BeginMission sets everything up and ExitTrigger
 * undoes it. Between them the clock and the goals drive the play: OnCountDownFinish lets the cars
 * go, OnGoal scores and hands over to reStart, and OnMatchFinished freezes the bodies without
 * ending the match. running_ stays true until ExitTrigger, and the other steps check it. Work that
 * must wait, such as putting the cars back or switching damage, runs in sequences that check their
 * state again after the wait.
 */
#include "arenas/football/FootBallMission.h"

#include "arenas/football/BallGroundUI.h"
#include "arenas/football/CarBallPhysics.h"
#include "arenas/football/FootballPoliceDriver.h"
#include "arenas/football/MatchTimer.h"
#include "missions/map/MapIconManager.h"
#include "missions/progress/Missions.h"
#include "missions/progress/OnWinEffect.h"
#include "platform/audio/AudioSource.h"
#include "platform/carkit/PhysicsCar.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Instantiate.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/kit/character/KitHealth.h"
#include "platform/kit/vehicle/KitVehicle.h"
#include "platform/minimap/MinimapItem.h"
#include "platform/minimap/MinimapRenderer.h"
#include "platform/physics/Rigidbody.h"
#include "platform/sdk/Analytics.h"
#include "services/AdsManager.h"
#include "vehicles/CarTransitionSetup.h"
#include "vehicles/DriveVehicles.h"
#include "vehicles/Repair_Vehicle.h"
#include "vehicles/VehicleUI.h"

namespace game {

using namespace platform;

// Lists the set-up fields alone. Running state such as AiControllers, maxSpeed and the scores is
// left out, because Start and the match itself fill it.
void FootBallMission::Fields(FieldList<FootBallMission>& f) {
    f("ballGroundUI", &FootBallMission::ballGroundUI);
    f("someMinimapRenderer", &FootBallMission::someMinimapRenderer);
    f("onWinEffect", &FootBallMission::onWinEffect);
    f("mapIconManager", &FootBallMission::mapIconManager);
    f("policeCar", &FootBallMission::policeCar);
    f("carBall", &FootBallMission::carBall);
    f("vehicleUI", &FootBallMission::vehicleUI);
    f("spawnCarPosition", &FootBallMission::spawnCarPosition);
    f("policeCarSpawnPositions", &FootBallMission::policeCarSpawnPositions);
    f("EnterArea", &FootBallMission::EnterArea);
    f("ballSpawnPosition", &FootBallMission::ballSpawnPosition);
    f("exitPosition", &FootBallMission::exitPosition);
    f("GoalCash", &FootBallMission::GoalCash);
    f("MusicSource", &FootBallMission::MusicSource);
    f("delayAfterGoal", &FootBallMission::delayAfterGoal);
    f("matchGate", &FootBallMission::matchGate);
    f("playerGoal", &FootBallMission::playerGoal);
    f("policeGoal", &FootBallMission::policeGoal);
}
CD_COMPONENT(FootBallMission);

void FootBallMission::Start() {
    if (!driveVehicles) {
        if (GameObject* player = Engine::Get().FindWithTag("Player"))
            driveVehicles = player->GetComponent<DriveVehicles>();
    }
    if (!driveVehicles) Log::Error("FootBallMission: no DriveVehicles on the player");
    // One slot per spawn point, so that index i means the same car and place in both vectors. A
    // slot without a car stays null.
    AiControllers.assign(policeCarSpawnPositions.size(), nullptr);
    if (matchGate) matchGate->SetActive(false);
}

// Takes the handlers off the clock and the player, which would otherwise keep pointing at a
// destroyed mission.
void FootBallMission::OnDestroy() {
    Unsubscribe();
}

// Looked up afresh on each call, so it follows whatever vehicle the player has now. Null without a
// player, a vehicle or a PhysicsCar on it, so callers have to check.
PhysicsCar* FootBallMission::PlayerCar() const {
    const DriveVehicles* d = driveVehicles.get();
    const KitVehicle* v = d ? d->VehicleToDrive.get() : nullptr;
    return v ? v->GetComponent<PhysicsCar>() : nullptr;
}

// ----- the offer -----

void FootBallMission::InfoPlayerNoVehicle(bool value) {
    if (ballGroundUI) ballGroundUI->NoVehicleUI(value);
}

void FootBallMission::StartStunt() {
    if (running_) return;
    if (ballGroundUI) ballGroundUI->LoadEnterStuntUI(this, static_cast<float>(GoalCash));
}

void FootBallMission::ExitStunt() {
    if (!ballGroundUI) return;
    // The link is dropped only if it is still this mission's and no match is on. During a match
    // the UI needs the link that BeginMission set.
    if (ballGroundUI->FootBallMission.get() == this && !running_) ballGroundUI->FootBallMission = nullptr;
    ballGroundUI->SetEntryUI(false);
}

void FootBallMission::OnMissionAccept() {
    if (running_) return;
    // Checked before the ad and the set-up, so a player on foot loses nothing and the entrance
    // stays open.
    if (!PlayerCar()) {
        Log::Warning("FootBallMission: the match needs the player in a car");
        return;
    }
    // Nothing here waits for the ad or looks at its outcome: the match begins either way.
    if (AdsManager* ads = AdsManager::instance()) ads->ShowRewardedAd();
    BeginMission();
    if (EnterArea) EnterArea->SetActive(false);
}

// ----- the match -----

void FootBallMission::BeginMission() {
    // Set first, so that from here on a second offer or accept is turned away and ExitTrigger is
    // able to undo the set-up.
    running_ = true;
    policeScore = PlayerScore = 0;
    if (MusicSource) MusicSource->Play();
    if (ballGroundUI) {
        ballGroundUI->FootBallMission = this;
        ballGroundUI->SetPlayerScore(0);
        ballGroundUI->SetPoliceScore(0);
        ballGroundUI->StartSequence(ballGroundUI->StartCountdown());
    }
    if (matchGate) matchGate->SetActive(true);
    if (carBall && ballSpawnPosition) {
        GameObject* ball = Instantiate(carBall, ballSpawnPosition->position(), ballSpawnPosition->rotation());
        carBallPhysics = ball->GetComponent<CarBallPhysics>();
        someMinimapItem = carBallPhysics ? carBallPhysics->someMinimapItem.get() : nullptr;
        if (!carBallPhysics) Log::Error("FootBallMission: the ball template has no CarBallPhysics");
    } else {
        Log::Error("FootBallMission: no ball template or ball spawn point");
    }
    // An empty list leaves the car where it stands, and the check also keeps the random index off
    // an empty vector.
    if (!spawnCarPosition.empty()) {
        SetCarLocation(spawnCarPosition[static_cast<std::size_t>(
                                            Random::Range(0, static_cast<int>(spawnCarPosition.size())))]
                           .get());
    }
    // ExitMission acts only while this is set, so leaving a vehicle elsewhere does not end a
    // match.
    if (driveVehicles) driveVehicles->IsInFootballGround = true;
    mapIcons_.Hide(mapIconManager.get());
    // Must be read before FootBallCarSetup(false) below repairs the car, or the health handed back
    // on leaving would be the repaired one.
    if (PhysicsCar* car = PlayerCar()) {
        const KitHealth* h = car->GetComponent<KitHealth>();
        playerHealthBeforeMatch = h ? h->Health : 0;
    }
    // Guards against adding the handlers twice; Unsubscribe clears the flag again.
    if (!subscribed_) {
        if (driveVehicles) driveVehicles->onExitVehicle.Add(this, &FootBallMission::ExitMission);
        if (ballGroundUI && ballGroundUI->MatchTimer)
            ballGroundUI->MatchTimer->OnCountdownFinished.Add(this, &FootBallMission::OnMatchFinished);
        subscribed_ = true;
    }
    FootBallCarSetup(false);
    // The keyboard drives past the hidden touch controls: the car waits for the kick-off like the police.
    if (PhysicsCar* car = PlayerCar()) car->canControl = false;
    if (someMinimapRenderer && someMinimapItem) someMinimapRenderer->Highlight(someMinimapItem.get());
    // Starts from empty slots, so a spawn point skipped below keeps a null and the indexes still
    // match.
    AiControllers.assign(policeCarSpawnPositions.size(), nullptr);
    for (std::size_t i = 0; i < policeCarSpawnPositions.size(); ++i) {
        const Transform* at = policeCarSpawnPositions[i].get();
        if (!at || !policeCar) continue;
        GameObject* clone = Instantiate(policeCar, at->position(), at->rotation());
        PhysicsCar* car = clone->GetComponent<PhysicsCar>();
        if (!car) {
            Log::Error("FootBallMission: the police template has no PhysicsCar");
            Destroy(clone);
            continue;
        }
        AiControllers[i] = car;
        // Saved before it is zeroed, since OnCountDownFinish draws the cars' speeds from it. One
        // value serves all the cars because they come from the same template.
        maxSpeed = car->maxspeed;
        // FootballPoliceDriver holds the handbrake and plans nothing while maxspeed is zero or
        // less.
        car->maxspeed = 0;  // waiting for the kick-off
        // The role goes by the spawn point's index: three points give Striker, Keeper, Striker.
        if (FootballPoliceDriver* driver = clone->GetComponent<FootballPoliceDriver>()) {
            driver->ball = carBallPhysics ? carBallPhysics->transform() : nullptr;
            driver->attackGoal = playerGoal;
            driver->defendGoal = policeGoal;
            // One keeper stays back once there are two cars or more.
            driver->role = i == 1 ? FootballRole::Keeper : FootballRole::Striker;
        }
    }
    Log::Info("Football match: kick-off countdown, {} police cars", policeCarSpawnPositions.size());
}

void FootBallMission::OnCountDownFinish() {
    if (ballGroundUI && ballGroundUI->MatchTimer) {
        ballGroundUI->MatchTimer->StartTimer();
        ballGroundUI->MatchTimer->ResumeTimer();
    }
    // Each car draws its own top speed from the upper half of the template's: with maxSpeed 80 it
    // lies between 40 and 80. A speed above zero is also what sets the police drivers going.
    for (const Ref<PhysicsCar>& car : AiControllers)
        if (car) car->maxspeed = Random::Range(0.5f * maxSpeed, maxSpeed);
    if (PhysicsCar* car = PlayerCar()) car->canControl = true;
    // Lifts a freeze left by OnMatchFinished, which matters when play goes on after the clock has
    // run out.
    PausePlay(false);
    Log::Info("Football match: kick-off");
}

void FootBallMission::SetBody(GameObject* go, bool kinematic) {
    if (!go) return;
    if (Rigidbody* rb = go->GetComponent<Rigidbody>()) rb->isKinematic = kinematic;
}

// True makes the player's car, the ball and the police cars kinematic, so forces and collisions no
// longer move them; false gives them back to the physics. Whatever is missing is skipped.
void FootBallMission::PausePlay(bool value) {
    if (PhysicsCar* car = PlayerCar()) SetBody(car->gameObject(), value);
    if (carBallPhysics) SetBody(carBallPhysics->gameObject(), value);
    for (const Ref<PhysicsCar>& car : AiControllers)
        if (car) SetBody(car->gameObject(), value);
}

// Serves both the pitch and the exit. The speeds are cleared before the move, or the car would
// arrive still driving or spinning. A null point leaves it untouched.
void FootBallMission::SetCarLocation(Transform* at) {
    PhysicsCar* car = PlayerCar();
    if (!car || !at) return;
    if (Rigidbody* rb = car->rigid()) {
        rb->SetVelocity(Vec3(0));
        rb->SetAngularVelocity(Vec3(0));
    }
    car->transform()->SetPositionAndRotation(at->position(), at->rotation());
}

void FootBallMission::ResetAiCarPosition() {
    // Bounded by both vectors, since the slots are paired with the spawn points by index.
    for (std::size_t i = 0; i < AiControllers.size() && i < policeCarSpawnPositions.size(); ++i) {
        PhysicsCar* car = AiControllers[i].get();
        const Transform* at = policeCarSpawnPositions[i].get();
        if (!car || !at) continue;
        if (Rigidbody* rb = car->rigid()) {
            rb->SetVelocity(Vec3(0));
            rb->SetAngularVelocity(Vec3(0));
        }
        car->transform()->SetPositionAndRotation(at->position(), at->rotation());
    }
}

// The side is decided by the car passed in: one with CarTransitionSetup scores for the player, any
// other for the police. Each accepted call ends in reStart, scored or not.
void FootBallMission::OnGoal(PhysicsCar* car) {
    // Only while the clock runs: a ball rolling in after the final whistle counts nothing.
    const MatchTimer* clock = ballGroundUI ? ballGroundUI->MatchTimer.get() : nullptr;
    // Without a clock, running_ alone decides.
    if (!running_ || (clock && !clock->isCountingDown)) return;
    if (!car) {
        // Nobody has touched it since the kick-off: no one scored.
        reStart();
        return;
    }
    if (car->GetComponent<CarTransitionSetup>()) {
        Analytics::LogEvent("Football_PlayerScored");
        ++PlayerScore;
        if (ballGroundUI) {
            // The text is given the same delayAfterGoal that ResetAfterGoal waits before it moves
            // the cars.
            ballGroundUI->StartSequence(
                ballGroundUI->GoalScoringText("You Scored!", delayAfterGoal, {0, 0, 1, 1}));
            ballGroundUI->SetPlayerScore(PlayerScore);
        }
        // The score has already gone up, so a missing win effect costs the cash but not the goal.
        if (onWinEffect) {
            onWinEffect->OnWin("Goal: ", GoalCash, true);
        } else {
            Log::Error("FootBallMission: no win effect; the goal's cash is lost");
        }
        Missions::ReportActivity("FootballGoal");
    } else {
        ++policeScore;
        if (ballGroundUI) {
            ballGroundUI->SetPoliceScore(policeScore);
            ballGroundUI->StartSequence(
                ballGroundUI->GoalScoringText("Police Scored", delayAfterGoal, {1, 0, 0, 1}));
        }
    }
    Log::Info("Football goal: player {} police {}", PlayerScore, policeScore);
    reStart();
}

void FootBallMission::reStart() {
    if (CarBallPhysics* ball = carBallPhysics.get(); ball && ballSpawnPosition) {
        // Without this the ball would roll on from the spawn point with the speed it had in the
        // goal.
        if (Rigidbody* rb = ball->rb.get()) {
            rb->SetVelocity(Vec3(0));
            rb->SetAngularVelocity(Vec3(0));
        }
        ball->transform()->SetPositionAndRotation(ballSpawnPosition->position(),
                                                  ballSpawnPosition->rotation());
        // Forgets the last car, so the old scorer is not credited with a goal made before anyone
        // touches the ball again.
        ball->carController = nullptr;
    }
    // Only the latest goal's reset may run. With a delay of 2 seconds, goals at 10 and 11 seconds
    // move the cars once, at 13, and not also at 12.
    StopSequence(resetAfterGoal_);
    resetAfterGoal_ = StartSequence(ResetAfterGoal());
}

Sequence FootBallMission::ResetAfterGoal() {
    co_await WaitForSeconds{delayAfterGoal};
    // The match may have been left during the wait, and the player's car must not be pulled back
    // onto the pitch.
    if (!running_) co_return;
    if (!spawnCarPosition.empty()) {
        SetCarLocation(spawnCarPosition[static_cast<std::size_t>(
                                            Random::Range(0, static_cast<int>(spawnCarPosition.size())))]
                           .get());
    }
    ResetAiCarPosition();
}

// Freezes play and shows the result but leaves running_ and the scores alone, so the match can go
// on from the same score or be closed by ExitTrigger.
void FootBallMission::OnMatchFinished() {
    if (!ballGroundUI) return;
    ballGroundUI->EnableAdUI();
    PausePlay(true);
    if (ballGroundUI->MatchTimer) ballGroundUI->MatchTimer->PauseTimer();
    // Level scores are a draw only if there were goals: 3-2 wins, 1-2 loses, 2-2 is a draw and 0-0
    // counts as lost.
    const char* result = PlayerScore > policeScore                       ? "YOU WIN!"
                         : policeScore > PlayerScore || PlayerScore == 0 ? "YOU LOSE!"
                                                                         : "Draw!";
    ballGroundUI->SetMatchText(result);
    // A draw is passed on as not won.
    ballGroundUI->SetYouWon(PlayerScore > policeScore);
    Log::Info("Football match over: player {} police {}: {}", PlayerScore, policeScore, result);
}

// ----- leaving -----

void FootBallMission::exitUIEnable() {
    if (!running_ || !ballGroundUI) return;
    ballGroundUI->LoadExitUI(this);
}

// Handler for onExitVehicle: getting out of the car during a match leaves it, with an ad.
void FootBallMission::ExitMission() {
    if (driveVehicles && driveVehicles->IsInFootballGround) ExitTrigger(true);
}

void FootBallMission::Unsubscribe() {
    // Makes a second call harmless: ExitTrigger and OnDestroy may both come here for the same
    // match.
    if (!subscribed_) return;
    subscribed_ = false;
    if (ballGroundUI && ballGroundUI->MatchTimer)
        ballGroundUI->MatchTimer->OnCountdownFinished.Remove(this, &FootBallMission::OnMatchFinished);
    if (driveVehicles) driveVehicles->onExitVehicle.Remove(this, &FootBallMission::ExitMission);
}

void FootBallMission::StopMusic() {
    if (MusicSource) MusicSource->Stop();
}

void FootBallMission::ExitTrigger(bool ad) {
    // A repeated request to leave ends here, so the clean-up and the ad happen once per match.
    if (!running_) return;
    // Done first, so that nothing in the steps below can come back in through the clock or the
    // exit-vehicle event.
    Unsubscribe();
    if (ad) {
        if (AdsManager* ads = AdsManager::instance()) ads->ShowInterstialAd();
    }
    mapIcons_.Restore(mapIconManager.get());
    StopMusic();
    // Drops a reset still waiting after a goal, which has no place once the player is leaving.
    StopSequence(resetAfterGoal_);
    if (ballGroundUI) {
        if (ballGroundUI->MatchStats) ballGroundUI->MatchStats->SetActive(false);
        if (ballGroundUI->AdUI) ballGroundUI->AdUI->SetActive(false);
        if (ballGroundUI->MatchTimer) ballGroundUI->MatchTimer->PauseTimer();
        ballGroundUI->SetPlayerScore(0);
        ballGroundUI->SetPoliceScore(0);
    }
    PlayerScore = policeScore = 0;
    // The bodies may still be frozen from the final whistle; the player's car has to be movable
    // again outside.
    PausePlay(false);
    // Needed when the player leaves during the countdown, before OnCountDownFinish has given
    // control back.
    if (PhysicsCar* car = PlayerCar()) car->canControl = true;
    FootBallCarSetup(true);
    if (EnterArea) EnterArea->SetActive(true);
    if (matchGate) matchGate->SetActive(false);
    SetCarLocation(exitPosition.get());
    RemoveMissionItems();
    running_ = false;
    StartSequence(ClearFootballFlag());
    Log::Info("Football match left");
}

// Clears the flag one frame late, so whatever checks it during the rest of the leaving frame still
// finds the player on the football ground.
Sequence FootBallMission::ClearFootballFlag() {
    co_await NextFrame{};
    if (driveVehicles) driveVehicles->IsInFootballGround = false;
}

void FootBallMission::RemoveMissionItems() {
    // The slots are emptied but kept, so the vector's size still matches the spawn points.
    for (Ref<PhysicsCar>& car : AiControllers) {
        if (car) Destroy(car->gameObject());
        car = nullptr;
    }
    // Comes before the ball is destroyed, because the minimap item was obtained from the ball.
    if (someMinimapRenderer && someMinimapItem) someMinimapRenderer->RemoveHighlight(someMinimapItem.get());
    if (carBallPhysics) Destroy(carBallPhysics->gameObject());
    carBallPhysics = nullptr;
    someMinimapItem = nullptr;
}

// False prepares the car for a match: damage off, bars hidden, car repaired. True turns this back
// on leaving and hands over the health noted at the start: a car that came in with 40 gets
// ResetBack(40).
void FootBallMission::FootBallCarSetup(bool value) {
    StartSequence(SetDamageAfter(value));
    if (vehicleUI) vehicleUI->BarVisibility(value);
    PhysicsCar* car = PlayerCar();
    Repair_Vehicle* repair = car ? car->GetComponent<Repair_Vehicle>() : nullptr;
    if (!repair) return;
    if (value) {
        repair->ResetBack(playerHealthBeforeMatch);
    } else {
        repair->Repair();
    }
}

Sequence FootBallMission::SetDamageAfter(bool value) {
    // The car is fixed before the wait, so the setting reaches this car even if the player has
    // changed vehicles by then. It is checked again afterwards because it may be gone.
    Ref<PhysicsCar> car = PlayerCar();
    // On leaving, this gives the move to exitPosition half a second to settle before the car can
    // take damage again.
    co_await WaitForSeconds{0.5f};
    if (car) car->useDamage = value;
}

}  // namespace game
