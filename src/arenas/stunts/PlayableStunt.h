#pragma once
// One numbered stunt: its entry zone offers it, accepting opens the course (barriers down) and puts the
// player's vehicle at the spawn point, driving too far away fails it, and passing the win gate the right
// way wins it. A won stunt is remembered ("IsWonStunt" + its number) and stays open for good.
#include <cstdint>
#include <string>

#include "arenas/IBeginStunt.h"
#include "missions/progress/IPlayableStunt.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/data/Fields.h"
#include "platform/kit/vehicle/KitVehicle.h"

namespace platform {
class KitVehicle;
}

namespace game {

class MissionManager;
class OnWinEffect;
class StuntsUI;

class PlayableStunt : public platform::Component, public IBeginStunt, public IPlayableStunt {
public:
    static constexpr float kRestartRearm = 0.1f;
    static constexpr float kCheatStep = 0.2f;

    std::string StuntStartEventName;
    std::string StuntEndEventName;
    std::int32_t stunt = 0;
    std::int32_t price = 10;
    float FailThreshold = 250;
    platform::Ref<OnWinEffect> onWinEffect;
    platform::Ref<platform::GameObject> barriers;
    platform::Ref<platform::GameObject> StartingPoint;
    platform::Ref<platform::Transform> spawnPosition;
    bool isWon = false;
    bool isUnlocked = false;
    platform::Ref<StuntsUI> stuntsUI;
    platform::Ref<MissionManager> missionManager;
    bool canShowMissionFailed = false;

    std::string SaveKey() const { return "IsWonStunt" + std::to_string(stunt); }

    // The entry zone's side.
    void InfoPlayerNoVehicle(bool value) override;
    void StartStunt() override;
    void ExitStunt() override;
    void SetDriveVehicles(DriveVehicles*) override {}
    void UnSetDriveVehicles() override {}
    // The mission manager's side.
    void EnableStartinMissionPoint(bool value) override;
    void DisableStartingPoint() override;
    int StuntNumber() const override { return stunt; }

    void OnMissionAccept();
    void OnMissionContinue();
    void OnMissionRestart();
    void OnMissionFailed();
    void StuntWin();
    void OnUnlock();
    void SetPlayerPosition();
    void StartCheatStunt(platform::KitVehicle* vehicle);

    void Awake() override;
    void Start() override;
    void Update() override;
    static void Fields(platform::FieldList<PlayableStunt>& f);

private:
    platform::Sequence RearmFailure();
    platform::Sequence CheatStart(platform::Ref<platform::KitVehicle> vehicle);
    DriveVehicles* Player() const;

    platform::Ref<platform::KitVehicle> lastVehicle_;  // the vehicle the player drove last
};

}  // namespace game
