#pragma once
// One bike course of checkpoints: riding into a checkpoint saves it, a fall far below it offers (for a
// while) to carry on from it after a rewarded video, the finish pays through the win effect, and a
// checkpoint saved when the scene starts puts the rider back there on a fresh bike. The saved value is
// the course's mode name followed by "currentCheckedPoint"; -1 means no course under way.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "frame/modes/ModeType.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/data/Fields.h"

namespace platform {
class Button;
class Image;
class KitCharacter;
class KitMotorcycle;
class KitRagdoll;
class Sprite;
struct AdPlacement;
struct AdInfo;
}  // namespace platform

namespace game {

class DriveVehicles;
class ModesDataSo;
class ModesUI;
class NoInternetPopUp;
class OptionPopUp;

class CheckpointsSystem : public platform::Component {
public:
    static constexpr float kContinueSeconds = 15;
    static constexpr float kRiderLift = 3;         // over a checkpoint, riding
    static constexpr float kBikeLift = 4;          // over a bike point, the bike left behind
    static constexpr float kCharacterLift = 3.5f;  // over a checkpoint, on foot

    ModeType mode = ModeType::Nothing;
    std::shared_ptr<platform::Sprite> checkpointIcon;
    platform::Ref<platform::Image> TimerBar;
    platform::Ref<platform::Button> checkPointButton;
    platform::Ref<ModesUI> modesUI;
    platform::Ref<::game::NoInternetPopUp> OptionPopUp2;
    std::vector<platform::Ref<platform::GameObject>> checkPointsPositions;
    std::vector<platform::Ref<platform::GameObject>> vehicleSpawnCheckpointPositions;
    float fallDistance = -25;
    platform::Ref<platform::KitCharacter> MainCharacter;
    platform::Ref<DriveVehicles> _driveVehicles;
    platform::Ref<platform::KitMotorcycle> _currentVehicle;
    platform::Ref<platform::GameObject> EndPointTrigger;
    std::shared_ptr<ModesDataSo> modesDataSo;
    platform::Ref<OptionPopUp> popUp;
    platform::Ref<platform::GameObject> DefaultVehicleToSpawn;
    std::string RampStuntStartEventName;
    std::string RampStuntEndEventName;
    std::int32_t currentCheckedPoint = -1;
    bool checkPointsMissionStarted = false;
    bool IsPlayerFallen = false;
    bool isTimerStop = false;

    // The save-store key of this course.
    std::string SaveKey() const;

    void SaveCheckPoint(int id);
    void SetCheckPoints(int id);
    void EndCheckPoints();
    void ResetPosition();
    void SetPlayerPosition();
    void SetDriveVehicles(DriveVehicles* driveVehicles);
    void InfoNeedBike();
    void TurnOffUI();
    void OnFall();
    void OnCheckPointButtonClick();
    void OnVideoAdButton();
    void NoInternetPopUp();
    void OnVideoAdClickk(const platform::AdPlacement& placement, const platform::AdInfo& info);

    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;
    static void Fields(platform::FieldList<CheckpointsSystem>& f);

private:
    platform::Sequence ButtonTimer();
    platform::Sequence SetPlayerPositionDelay(platform::Ref<platform::KitRagdoll> ragdoll);
    platform::Sequence TickIsFallem();
    void HideButton();
    void ClosePopUp();
    platform::Transform* Checkpoint(int index) const;
    void CheckpointReached();

    bool modesSubscribed_ = false;
    bool adSubscribed_ = false;
};

}  // namespace game
