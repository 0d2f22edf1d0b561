#pragma once
// The football match against the police: offered at the ground's entrance with the cash per goal; on
// accepting, a 3-2-1 countdown runs while the ball and the police cars appear and the player's car is put
// on the pitch. Each player goal pays through the win effect; a goal puts the ball back at once and the
// cars back after a short pause. When the clock runs out everything freezes and the result is offered,
// with an extra period for a rewarded video (the score kept). The player leaves through the exit zone,
// the result's button or the exit-vehicle button; the map icons, the car's damage and the entrance come
// back as they were.
#include <vector>

#include "arenas/ArenaMapIcons.h"
#include "arenas/IBeginStunt.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Sequence.h"
#include "platform/data/Fields.h"

namespace platform {
class AudioSource;
class MinimapItem;
class MinimapRenderer;
class PhysicsCar;
}  // namespace platform

namespace game {

class BallGroundUI;
class CarBallPhysics;
class DriveVehicles;
class MapIconManager;
class OnWinEffect;
class VehicleUI;

class FootBallMission : public platform::Component, public IBeginStunt {
public:
    platform::Ref<BallGroundUI> ballGroundUI;
    platform::Ref<platform::MinimapRenderer> someMinimapRenderer;
    platform::Ref<OnWinEffect> onWinEffect;
    platform::Ref<MapIconManager> mapIconManager;
    platform::Ref<platform::GameObject> policeCar;  // template with a PhysicsCar
    platform::Ref<platform::GameObject> carBall;    // template with CarBallPhysics
    platform::Ref<VehicleUI> vehicleUI;
    std::vector<platform::Ref<platform::Transform>> spawnCarPosition;
    std::vector<platform::Ref<platform::Transform>> policeCarSpawnPositions;
    platform::Ref<platform::GameObject> EnterArea;
    platform::Ref<platform::Transform> ballSpawnPosition;
    platform::Ref<platform::Transform> exitPosition;
    int GoalCash = 50;
    platform::Ref<platform::AudioSource> MusicSource;
    platform::Ref<CarBallPhysics> carBallPhysics;
    std::vector<platform::Ref<platform::PhysicsCar>> AiControllers;
    platform::Ref<DriveVehicles> driveVehicles;
    platform::Ref<platform::MinimapItem> someMinimapItem;
    float delayAfterGoal = 2;
    float maxSpeed = 0;
    int policeScore = 0;
    int PlayerScore = 0;
    float playerHealthBeforeMatch = 0;
    // Shuts the entrance's gap in the wall while a match runs, so that neither ball nor cars leave.
    platform::Ref<platform::GameObject> matchGate;
    // The goal the player defends (the police attack it) and the one the police defend.
    platform::Ref<platform::Transform> playerGoal;
    platform::Ref<platform::Transform> policeGoal;

    void OnMissionAccept();
    void BeginMission();
    void OnCountDownFinish();
    void OnMatchFinished();
    void PausePlay(bool value);
    void reStart();
    void ExitMission();
    void ExitTrigger(bool ad);
    void FootBallCarSetup(bool value);
    void SetCarLocation(platform::Transform* at);
    void ResetAiCarPosition();
    void RemoveMissionItems();
    void OnGoal(platform::PhysicsCar* car);
    void exitUIEnable();
    void StopMusic();

    // Whether a match is on (from the accept until leaving).
    bool matchRunning() const { return running_; }

    // IBeginStunt
    void InfoPlayerNoVehicle(bool value) override;
    void StartStunt() override;
    void ExitStunt() override;
    void SetDriveVehicles(DriveVehicles*) override {}
    void UnSetDriveVehicles() override {}

    void Start() override;
    void OnDestroy() override;
    static void Fields(platform::FieldList<FootBallMission>& f);

private:
    platform::PhysicsCar* PlayerCar() const;
    void SetBody(platform::GameObject* go, bool kinematic);
    platform::Sequence ResetAfterGoal();
    platform::Sequence SetDamageAfter(bool value);
    platform::Sequence ClearFootballFlag();
    void Unsubscribe();

    ArenaMapIcons mapIcons_;
    bool running_ = false;
    bool subscribed_ = false;
    platform::SequenceHandle resetAfterGoal_{};
};

}  // namespace game
