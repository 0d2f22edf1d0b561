#pragma once
// Reward and placement names the rewarded-video requesters compare, and the vehicle-advert pause.
namespace game {

class AdsConst {
public:
    static constexpr const char* RepairCar_RewardedAd = "Repair_Car";
    static constexpr const char* RestartGame_RewardedAd = "Restart_Game";
    static constexpr const char* MatchRestart_RewardedAd = "MatchRestart_Mission";
    static constexpr const char* Checkpoint_Restart = "Checkpoint_Restart";
    static constexpr float adVehicleDelay = 60.0f;
};

}  // namespace game
