#pragma once
// The player's driving action: picks the vehicle the character stands next to, plays the walk-to-door,
// door and sit-down motion (or seats at once), keeps the character on the seat while driving, and gets
// it out again by the slow exit, the jump-out, the overturned exit or the bike fall. Other systems poll
// IsDriving / IsBikeDriving / VehicleToDrive and listen to onEnterVehicle / onExitVehicle.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/core/Sequence.h"
#include "platform/kit/character/KitAction.h"

namespace platform {
class KitFootsteps;
class KitRagdoll;
class KitCapsule;
class KitVehicle;
class CapsuleCollider;
class Collider;
class GameObject;
}  // namespace platform

namespace game {

class ModesDataSo;

class DriveVehicles : public platform::KitAction {
public:
    // Every timing of the entry motion is its base time divided by this.
    static constexpr float kEntrySpeed = 1.5f;
    // Tweens of an exit carry this id, so a new exit stops the previous exit motion.
    static constexpr int kExitTweenId = 1;
    // A bike rider moving faster than sqrt(30) m/s falls off instead of stepping down.
    static constexpr float kBikeFallSpeedSq = 30;

    platform::Ref<platform::KitFootsteps> FootstepSoundsToDisable;
    platform::Ref<platform::KitRagdoll> Ragdoller;
    platform::Ref<platform::CapsuleCollider> capsuleCollider;
    platform::Ref<platform::KitCapsule> ResizableCapsuleCollider;
    platform::Ref<platform::KitVehicle> VehicleToDrive;
    bool UseDefaultInputsOnVehicleInteraction = true;
    bool CheckVehiclesByTrigger = true;
    bool DriveSelectedVehicleOnStart = false;
    bool IsCarAnimationDone = true;
    std::shared_ptr<ModesDataSo> modesDataSo;
    bool VehicleDrivableNearby = false;
    bool IsDriving = false;
    bool IsBikeDriving = false;
    bool isTrainDriving = false;
    bool UseSteeringWheel = false;
    bool IsCheatVehicle = false;
    platform::Event<> onEnterVehicle;
    platform::Event<> onExitVehicle;
    bool IsInFootballGround = false;
    bool isPlayerExitBike = false;
    bool isFirstTimeEnteringVehicle = true;
    bool canAdVehicleAdPlay = true;

    // The jobs hint is shown once per run for each kind of job vehicle; never saved.
    static inline bool isAutoJobNotified = false;
    static inline bool isBusJobNotified = false;
    // The no-fall-damage cheat: crashes throw the rider off but never kill.
    static inline bool IsFallImmunityEnabled = false;
    // Raised with the mission index a vehicle entry completes (the "Stranger" cars: 4).
    static inline platform::Event<int> OnMissionCompleted;

    void DriveVehicle();
    static void DriveVehicle(platform::KitVehicle* vehicle, platform::GameObject* character);
    void ExitVehicle();
    static void ExitVehicle(platform::GameObject* character);
    void OnEnterVehicle(const std::string& vehicleName);

    // "Vehicle_" + the object name without blanks and brackets + "_sit".
    static std::string AnalyticsEventName(const std::string& vehicleName);
    // Seconds left of the vehicle-advert cool-down (0 when none runs).
    float adCooldownLeft() const { return adCooldown_; }

    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void LateUpdate() override;
    void OnTriggerEnter(platform::Collider& other) override;
    void OnTriggerExit(platform::Collider& other) override;

    static void Fields(platform::FieldList<DriveVehicles>& f);

protected:
    virtual void OnEnterVehicle();
    virtual void OnExitVehicle();
    virtual void DrivingLocomotion();

private:
    void Select(platform::KitVehicle* vehicle);
    // Selects the vehicle of the area entered last that the character still stands in, or none.
    void SelectFromAreas();
    void StartDriving(bool carAnimation);
    void StopDriving(platform::Ref<platform::KitVehicle> vehicle);
    void FinishExit(platform::Ref<platform::KitVehicle> vehicle);
    void VehicleAdPacing(const std::string& vehicleName);
    void IgnoreVehicleColliders(platform::KitVehicle* vehicle, bool ignore);
    void SetCharacterTrigger(bool value);
    void PutItemAway();
    void PlaceAtSeat(platform::KitVehicle* vehicle);
    void SetAnim(const char* parameter, bool value);
    platform::Sequence EntrySequence(platform::Ref<platform::KitVehicle> vehicle);
    platform::Sequence ExitSequence(platform::Ref<platform::KitVehicle> vehicle);
    platform::Sequence SlowExit(platform::Ref<platform::KitVehicle> vehicle);
    platform::Sequence JumpOut(platform::Ref<platform::KitVehicle> vehicle);
    platform::Sequence OverturnedExit(platform::Ref<platform::KitVehicle> vehicle);
    // A vehicle destroyed mid-motion (or under its driver): the character ends on its feet, in control.
    void ReturnOnFoot();
    // The kit's car or motorcycle controller reads the player's keys while the player drives it.
    static void SetDefaultInputs(platform::KitVehicle* vehicle, bool value);
    // Whether the entry or exit motion started last is still running.
    bool DoorMotionRunning() const;
    platform::Sequence ReCollide(platform::Ref<platform::KitVehicle> vehicle);
    platform::Sequence ReleaseControl(platform::Ref<platform::KitVehicle> vehicle);

    float adCooldown_ = 0;
    platform::SequenceHandle doorMotion_;  // the last entry or exit motion started
    // The vehicle areas the character is inside, in the order it entered them.
    std::vector<platform::Ref<platform::Collider>> areas_;
};

}  // namespace game
