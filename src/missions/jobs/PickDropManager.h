#pragma once
// The passenger jobs: offers one pick-up point at a time (the points follow in order from a random first
// one), lights a drop-off point once a group boards, and fails the job when the player stays out of any
// vehicle for 15 seconds while carrying passengers. Every end of a job offers the next pick-up point.
#include <memory>
#include <vector>

#include "missions/jobs/CountdownTimer.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/data/Fields.h"

namespace platform {
class Image;
class KitVehicle;
class Text;
}  // namespace platform

namespace game {

class DriveVehicles;
class DropPointTrigger;
class MissionManager;
class PickUpTrigger;

class PickDropManager : public platform::Component {
public:
    static constexpr float kAwayFromVehicleSeconds = 15;
    // What a completed job reports to the mission list.
    static constexpr const char* kActivity = "PassengerJob";

    std::vector<platform::Ref<PickUpTrigger>> PickUpTriggers;
    std::vector<platform::Ref<DropPointTrigger>> DropPoints;
    platform::Ref<MissionManager> missionManager;
    platform::Ref<platform::GameObject> TimeBarPanel;
    platform::Ref<platform::Image> TimeBar;
    platform::Ref<platform::Text> TimeText;

    std::shared_ptr<CountdownTimer> countdownTimer;
    platform::Ref<DriveVehicles> _driveVehicles;
    platform::Ref<platform::KitVehicle> jobVehicle;
    platform::Ref<PickUpTrigger> _currentPickPoint;
    platform::Ref<DropPointTrigger> _currentDropPoint;
    int pickUpindex = 0;
    int dropPointIndex = 0;

    void EnableRandomPickUpPoint();
    void EnableRandomDropPoint(DriveVehicles* driveVehicles);
    void SetPassengers();
    void RestartMission();
    void StartCountDown();
    void StopCountdown();
    void OnTimerEnded();

    void Start() override;
    void Update() override;
    void OnDestroy() override;
    static void Fields(platform::FieldList<PickDropManager>& f);
};

}  // namespace game
