/*
 * Carries a stunt from offer to win or failure. The entry zone's calls open and close the offer on
 * the shared StuntsUI, whose buttons call back into the OnMission methods here. Accepting places
 * the vehicle and unlocks the course, after which Update watches the player's distance until the
 * stunt is failed or won. Three flags hold the state: isUnlocked arms the distance check,
 * canShowMissionFailed suspends it once a failure is raised, and isWon ends it for good and is
 * saved.
 */
#include "arenas/stunts/PlayableStunt.h"

#include <glm/geometric.hpp>

#include "arenas/stunts/StuntsUI.h"
#include "missions/progress/MissionManager.h"
#include "missions/progress/Missions.h"
#include "missions/progress/OnWinEffect.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/kit/vehicle/KitVehicle.h"
#include "platform/physics/Rigidbody.h"
#include "platform/sdk/Analytics.h"
#include "platform/storage/SaveStore.h"
#include "vehicles/DriveVehicles.h"

namespace game {

using namespace platform;

namespace {

// Moves the vehicle and zeroes both velocities, since it would otherwise keep its old speed at the
// new place. The body comes from the vehicle's own reference first, then from a component lookup;
// with neither, only the transform moves.
void PlaceStill(KitVehicle& vehicle, const Transform& at) {
    vehicle.transform()->SetPositionAndRotation(at.position(), at.rotation());
    Rigidbody* body = vehicle.rb ? vehicle.rb.get() : vehicle.GetComponent<Rigidbody>();
    if (!body) return;
    body->SetVelocity(Vec3(0));
    body->SetAngularVelocity(Vec3(0));
}

std::string WithoutClone(std::string name) {
    const std::string suffix = "(Clone)";
    // Searches again after each removal, so "Car(Clone)(Clone)" becomes "Car".
    for (auto at = name.find(suffix); at != std::string::npos; at = name.find(suffix))
        name.erase(at, suffix.size());
    return name;
}

}  // namespace

void PlayableStunt::Fields(FieldList<PlayableStunt>& f) {
    f("StuntStartEventName", &PlayableStunt::StuntStartEventName);
    f("StuntEndEventName", &PlayableStunt::StuntEndEventName);
    f("stunt", &PlayableStunt::stunt);
    f("price", &PlayableStunt::price);
    f("FailThreshold", &PlayableStunt::FailThreshold);
    f("onWinEffect", &PlayableStunt::onWinEffect);
    f("barriers", &PlayableStunt::barriers);
    f("StartingPoint", &PlayableStunt::StartingPoint);
    f("spawnPosition", &PlayableStunt::spawnPosition);
    f("isWon", &PlayableStunt::isWon);
    f("isUnlocked", &PlayableStunt::isUnlocked);
    f("stuntsUI", &PlayableStunt::stuntsUI);
    f("missionManager", &PlayableStunt::missionManager);
    f("canShowMissionFailed", &PlayableStunt::canShowMissionFailed);
}
CD_COMPONENT(PlayableStunt);

void PlayableStunt::Awake() {
    // Loaded before the mission manager's first frame, which switches the start markers by it.
    SaveStore& store = SaveStore::Get();
    // The key comes from the stunt number, so stunt 3 reads "IsWonStunt3"; two stunts with the
    // same number would share one saved result.
    if (store.KeyExists(SaveKey())) isWon = store.Load(SaveKey(), isWon);
    if (isWon) OnUnlock();
}

void PlayableStunt::Start() {
    // References left unset are filled from the scene's instances, and those already assigned are
    // kept.
    if (!stuntsUI) stuntsUI = StuntsUI::instance();
    if (!missionManager) missionManager = MissionManager::instance();
    if (!onWinEffect) onWinEffect = OnWinEffect::instance();
}

// Looked up afresh on each call. The result is null when the manager, the player or the driving
// component is absent, so callers must check it.
DriveVehicles* PlayableStunt::Player() const {
    const MissionManager* m = missionManager.get();
    GameObject* player = m ? m->MainPlayer.get() : nullptr;
    return player ? player->GetComponent<DriveVehicles>() : nullptr;
}

// ----- the offer -----

void PlayableStunt::InfoPlayerNoVehicle(bool value) {
    if (stuntsUI) stuntsUI->OnNoVehicle(value);
}

void PlayableStunt::StartStunt() {
    if (stuntsUI) stuntsUI->LoadStuntUI(this, stunt, static_cast<float>(price));
}

void PlayableStunt::ExitStunt() {
    if (stuntsUI) stuntsUI->UnloadStuntUI();
}

void PlayableStunt::EnableStartinMissionPoint(bool value) {
    // A won stunt ignores the switch, which keeps the marker that OnUnlock hid from coming back.
    if (isWon) return;
    if (StartingPoint) StartingPoint->SetActive(value);
}

void PlayableStunt::DisableStartingPoint() {
    if (StartingPoint) StartingPoint->SetActive(false);
}

// ----- playing -----

void PlayableStunt::OnMissionAccept() {
    Analytics::LogEvent(StuntStartEventName);
    SetPlayerPosition();
    OnUnlock();
    if (missionManager) missionManager->DisableMapIcons();
    // Together with the isUnlocked set by OnUnlock, this arms the distance check in Update.
    canShowMissionFailed = false;
}

void PlayableStunt::OnUnlock() {
    isUnlocked = true;
    if (barriers) barriers->SetActive(false);
    if (StartingPoint) StartingPoint->SetActive(false);
}

void PlayableStunt::SetPlayerPosition() {
    if (!spawnPosition) return;
    // The driving component lets go of the vehicle when the player gets out; the stunt remembers it.
    DriveVehicles* player = Player();
    if (player && player->VehicleToDrive) lastVehicle_ = player->VehicleToDrive;
    // Falls back on the vehicle remembered from an earlier placement; if there has been none,
    // nothing is moved.
    if (KitVehicle* vehicle = lastVehicle_.get()) PlaceStill(*vehicle, *spawnPosition);
}

void PlayableStunt::Update() {
    // A set canShowMissionFailed means that this attempt has already failed, so the panel is not
    // raised again each frame.
    if (isWon || !isUnlocked || canShowMissionFailed) return;
    const MissionManager* m = missionManager.get();
    const GameObject* player = m ? m->MainPlayer.get() : nullptr;
    if (!player) return;
    // Measured from this object, not from the spawn point. With a threshold of 250, exactly 250 m
    // still passes.
    const float away = glm::distance(transform()->position(), player->transform()->position());
    if (away > FailThreshold) {
        Log::Info("Stunt {} failed: {:.0f} m away", stunt, away);
        OnMissionFailed();
    }
}

void PlayableStunt::OnMissionFailed() {
    if (stuntsUI) {
        // The panel is shared and its buttons act on this reference, so it must name this stunt
        // before the panel opens.
        stuntsUI->playableStunt = this;
        stuntsUI->OnMissionFailedUI();
    }
    canShowMissionFailed = true;
}

// Giving up puts the stunt back as it was before the offer was accepted: barriers up, marker shown
// and distance check off.
void PlayableStunt::OnMissionContinue() {
    if (missionManager) missionManager->EnableMapIcons();
    isUnlocked = false;
    if (barriers) barriers->SetActive(true);
    if (StartingPoint) StartingPoint->SetActive(true);
    canShowMissionFailed = false;
}

void PlayableStunt::OnMissionRestart() {
    SetPlayerPosition();
    StartSequence(RearmFailure());
}

// Update measures the player while the restart moves the vehicle, so the check stays off for a
// moment after the placement instead of failing the new attempt on the old distance.
Sequence PlayableStunt::RearmFailure() {
    co_await WaitForSeconds{kRestartRearm};
    canShowMissionFailed = false;
}

void PlayableStunt::StuntWin() {
    // Only the first win completes the mission and reports the activity; a later pass through the
    // gate goes straight on to the event and the win effect.
    if (!isWon) {
        isWon = true;
        if (missionManager) {
            missionManager->SetMissionComplete();
            missionManager->EnableMapIcons();
        }
        Missions::ReportActivity("StuntWon");
    }
    Analytics::LogEvent(StuntEndEventName);
    if (onWinEffect) onWinEffect->OnWin("You won: ", price, true);
    SaveStore::Get().Save(SaveKey(), isWon);
}

// ----- the direct start -----

void PlayableStunt::StartCheatStunt(KitVehicle* vehicle) {
    // Starts the stunt with a given vehicle, without the offer: the vehicle is placed at once, and
    // CheatStart seats the player in timed steps.
    if (!spawnPosition || !vehicle) return;
    DriveVehicles* player = Player();
    if (player) player->VehicleToDrive = vehicle;
    vehicle->gameObject()->name = WithoutClone(vehicle->gameObject()->name);
    PlaceStill(*vehicle, *spawnPosition);
    StartSequence(CheatStart(vehicle));
}

Sequence PlayableStunt::CheatStart(Ref<KitVehicle> vehicle) {
    co_await WaitForSeconds{kCheatStep};
    DriveVehicles* player = Player();
    // The vehicle or the player may have gone during a wait, so both are checked again after each
    // one.
    if (!vehicle || !player) co_return;
    player->VehicleToDrive = vehicle;
    if (vehicle->startingLocation) player->transform()->SetPosition(vehicle->startingLocation->position());
    // Leaves time between moving the player to the vehicle's starting location and having them
    // drive it.
    co_await WaitForSeconds{kCheatStep};
    player = Player();
    if (!vehicle || !player) co_return;
    player->VehicleToDrive = vehicle;
    player->DriveVehicle();
    OnUnlock();
    canShowMissionFailed = false;
}

}  // namespace game
