/*
 * Keeps the progress of a run over one course and puts the rider back after a fall.
 * currentCheckedPoint is the last checkpoint taken, or -1 without a run; SaveCheckPoint sets and
 * stores it, Start resumes from it and EndCheckPoints clears it. Update detects a fall, which
 * shows the continue button and starts a countdown. Either ResetPosition then puts the rider back
 * or the course ends. IsPlayerFallen and isTimerStop link these steps, and TickIsFallem clears
 * both a moment later.
 */
#include "arenas/courses/CheckpointsSystem.h"

#include <algorithm>

#include "arenas/courses/CheckPointTrigger.h"
#include "frame/audio/AudioManager.h"
#include "frame/modes/ModesDataSo.h"
#include "frame/modes/ModesUI.h"
#include "frame/popups/NoInternetPopUp.h"
#include "frame/popups/OptionPopUp.h"
#include "frame/popups/PopUpUI.h"
#include "platform/core/GameObject.h"
#include "platform/core/Instantiate.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/kit/character/KitCharacter.h"
#include "platform/kit/character/KitRagdoll.h"
#include "platform/kit/vehicle/KitMotorcycle.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/sdk/AdNetwork.h"
#include "platform/sdk/Analytics.h"
#include "platform/storage/SaveStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "services/AdsConst.h"
#include "services/AdsManager.h"
#include "vehicles/DriveVehicles.h"

namespace game {

using namespace platform;

namespace {

void PlayPopUp(const std::string& text) {
    if (PopUpUI* pop = PopUpUI::instance()) pop->PlayPopUp(text);
}

void CheatEnabledSound() {
    if (AudioManager* audio = AudioManager::instance()) audio->CheatEnabled();
}

// A body that is moved keeps its speed, so without this the rider would carry on with the motion
// of the fall.
void Still(Rigidbody* body) {
    if (!body) return;
    body->SetVelocity(Vec3(0));
    body->SetAngularVelocity(Vec3(0));
}

// Clears the drive left on the wheels, so that a bike put back does not pull away by itself.
// Either wheel may be missing.
void NoTorque(KitMotorcycle& bike) {
    if (bike.FrontWheel) bike.FrontWheel->motorTorque = 0;
    if (bike.RearWheel) bike.RearWheel->motorTorque = 0;
}

}  // namespace

void CheckpointsSystem::Fields(FieldList<CheckpointsSystem>& f) {
    f("mode", &CheckpointsSystem::mode);
    f("checkpointIcon", &CheckpointsSystem::checkpointIcon);
    f("TimerBar", &CheckpointsSystem::TimerBar);
    f("checkPointButton", &CheckpointsSystem::checkPointButton);
    f("ModesUI", &CheckpointsSystem::modesUI);
    f("OptionPopUp2", &CheckpointsSystem::OptionPopUp2);
    f("checkPointsPositions", &CheckpointsSystem::checkPointsPositions);
    f("vehicleSpawnCheckpointPositions", &CheckpointsSystem::vehicleSpawnCheckpointPositions);
    f("fallDistance", &CheckpointsSystem::fallDistance);
    f("MainCharacter", &CheckpointsSystem::MainCharacter);
    f("_driveVehicles", &CheckpointsSystem::_driveVehicles);
    f("_currentVehicle", &CheckpointsSystem::_currentVehicle);
    f("EndPointTrigger", &CheckpointsSystem::EndPointTrigger);
    f("ModesDataSo", &CheckpointsSystem::modesDataSo);
    f("DefaultVehicleToSpawn", &CheckpointsSystem::DefaultVehicleToSpawn);
    f("RampStuntStartEventName", &CheckpointsSystem::RampStuntStartEventName);
    f("RampStuntEndEventName", &CheckpointsSystem::RampStuntEndEventName);
    f("currentCheckedPoint", &CheckpointsSystem::currentCheckedPoint);
    f("checkPointsMissionStarted", &CheckpointsSystem::checkPointsMissionStarted);
    f("IsPlayerFallen", &CheckpointsSystem::IsPlayerFallen);
    f("isTimerStop", &CheckpointsSystem::isTimerStop);
}
CD_COMPONENT(CheckpointsSystem);

std::string CheckpointsSystem::SaveKey() const {
    // The mode's name in front keeps the progress of each mode apart; two courses with the same
    // mode would share one entry.
    return std::string(EnumName(mode)) + "currentCheckedPoint";
}

// ----- start and end -----

void CheckpointsSystem::OnEnable() {
    // The two flags keep a repeated enable from adding a listener twice, which would run its
    // handler twice per event.
    if (!modesSubscribed_) {
        // A picked mode abandons the course before its scene loads.
        ModesUI::OnModesClicked.Add(this, &CheckpointsSystem::EndCheckPoints);
        modesSubscribed_ = true;
    }
    if (!adSubscribed_) {
        AdNetwork::Get().onAdRewarded.Add(this, &CheckpointsSystem::OnVideoAdClickk);
        adSubscribed_ = true;
    }
}

void CheckpointsSystem::OnDisable() {
    if (adSubscribed_) AdNetwork::Get().onAdRewarded.Remove(this, &CheckpointsSystem::OnVideoAdClickk);
    adSubscribed_ = false;
    if (modesSubscribed_) ModesUI::OnModesClicked.Remove(this, &CheckpointsSystem::EndCheckPoints);
    modesSubscribed_ = false;
}

void CheckpointsSystem::OnDestroy() {
    // Covers destruction without a disable before it; after a disable the flags are already false
    // and nothing is removed twice.
    OnDisable();
}

void CheckpointsSystem::Start() {
    HideButton();
    currentCheckedPoint = SaveStore::Get().Load(SaveKey(), std::int32_t{-1});
    if (MainCharacter) _driveVehicles = MainCharacter->GetComponent<DriveVehicles>();
    // With five checkpoints, 0 to 4 can be resumed. A stored 5 is logged and cleared, and -1
    // simply means that there is no run to resume.
    if (currentCheckedPoint < 0 ||
        static_cast<std::size_t>(currentCheckedPoint) >= checkPointsPositions.size()) {
        if (currentCheckedPoint >= 0)
            Log::Warning("{}: saved checkpoint {} is not on the course", SaveKey(), currentCheckedPoint);
        // Also sets up the waiting state, in which the first checkpoint is the one shown.
        EndCheckPoints();
        return;
    }
    SetCheckPoints(currentCheckedPoint);
    PlayPopUp("Checkpoint Reached");
    CheatEnabledSound();
    checkPointsMissionStarted = true;
    if (DefaultVehicleToSpawn) {
        GameObject* bike = Instantiate(DefaultVehicleToSpawn, transform());
        _currentVehicle = bike ? bike->GetComponent<KitMotorcycle>() : nullptr;
        if (!_currentVehicle) Log::Warning("{}: the bike to spawn has no motorcycle controller", SaveKey());
    }
    // Comes after the spawn and the loading of the index, because it moves the bike held in
    // _currentVehicle to the checkpoint in currentCheckedPoint.
    ResetPosition();
    if (EndPointTrigger) EndPointTrigger->SetActive(true);
}

// Returns the course to its waiting state. It serves the finish, a declined offer, a countdown
// that ran out, a picked mode and a start without usable progress, so it must work with no run
// going.
void CheckpointsSystem::EndCheckPoints() {
    if (modesDataSo) modesDataSo->currentModeData = ModeType::Nothing;
    if (EndPointTrigger) EndPointTrigger->SetActive(false);
    checkPointsMissionStarted = false;
    currentCheckedPoint = -1;
    // Storing -1 keeps the next start from resuming a run that is over.
    SaveStore::Get().Save(SaveKey(), currentCheckedPoint);
    SetCheckPoints(-1);
    // On an inactive object no sequence is started, and IsPlayerFallen and isTimerStop keep their
    // values.
    if (gameObject()->activeInHierarchy()) StartSequence(TickIsFallem());
}

// ----- checkpoints -----

void CheckpointsSystem::SaveCheckPoint(int id) {
    // Checkpoint 0 is the start of the course: taking it makes this the current mode, logs the
    // start and switches the finish on.
    if (id == 0) {
        if (modesDataSo) modesDataSo->currentModeData = mode;
        Analytics::LogEvent(RampStuntStartEventName);
        if (EndPointTrigger) EndPointTrigger->SetActive(true);
    }
    if (AudioManager* audio = AudioManager::instance()) audio->PlayCheckPointSound();
    PlayPopUp("Checkpoint Activated");
    currentCheckedPoint = id;
    // Stored at once, so the run can be resumed even if the game closes before the next
    // checkpoint.
    SaveStore::Get().Save(SaveKey(), currentCheckedPoint);
    checkPointsMissionStarted = true;
    SetCheckPoints(id);
}

// Shows the checkpoint after id and hides the others. With five checkpoints, id 1 gives k = 2, so
// only index 2 stays on. After the last one, id 4 gives k = 5: the minimum keeps the index in
// range, and the loop then switches all five off, as none equals k. An id of -1 shows the first.
void CheckpointsSystem::SetCheckPoints(int id) {
    const int n = static_cast<int>(checkPointsPositions.size());
    if (n == 0) return;
    const int k = id + 1;
    if (GameObject* next = checkPointsPositions[std::min(k, n - 1)].get()) next->SetActive(true);
    for (int i = 0; i < n; ++i) {
        if (i != k && checkPointsPositions[i]) checkPointsPositions[i]->SetActive(false);
    }
}

Transform* CheckpointsSystem::Checkpoint(int index) const {
    // An index off the course and an empty slot both give nullptr, so callers need a single test;
    // -1, the value without a run, takes this path too.
    if (index < 0 || static_cast<std::size_t>(index) >= checkPointsPositions.size()) return nullptr;
    GameObject* go = checkPointsPositions[index].get();
    return go ? go->transform() : nullptr;
}

void CheckpointsSystem::SetDriveVehicles(DriveVehicles* driveVehicles) {
    _driveVehicles = driveVehicles;
    // On foot or in another kind of vehicle the bike known so far is kept, so that it can still be
    // put back beside the rider.
    if (driveVehicles && driveVehicles->VehicleToDrive) {
        if (auto* bike = dynamic_cast<KitMotorcycle*>(driveVehicles->VehicleToDrive.get()))
            _currentVehicle = bike;
    }
}

// ----- the bikes-only notice -----

void CheckpointsSystem::InfoNeedBike() {
    OptionPopUp* option = OptionPopUp::instance();
    if (!option) {
        Log::Warning("CheckpointsSystem: no option popup for the bikes-only notice");
        return;
    }
    PopInfo info;
    info.middleText = "CheckPoint";
    info.shortDescription = "Only Bikes Allowed!";
    info.ContinueText = "Accept";
    info.DeclineText = "Decline";
    option->InitializePopUp(info, nullptr, nullptr, nullptr, OptionButtonType::normal, true);
    // Remembered so that TurnOffUI can close the notice later.
    popUp = option;
}

void CheckpointsSystem::TurnOffUI() {
    if (popUp) popUp->TurnOffUI();
}

// ----- falling and carrying on -----

void CheckpointsSystem::Update() {
    // IsPlayerFallen lets one fall through at a time; without it OnFall would start another
    // countdown on each frame below the limit.
    if (!checkPointsMissionStarted || IsPlayerFallen || !MainCharacter) return;
    const Transform* checkpoint = Checkpoint(currentCheckedPoint);
    if (!checkpoint) return;
    // The difference is negative below the checkpoint, so fallDistance is a signed limit. With
    // -10, for example, a rider at height 39 under a checkpoint at 50 gives -11 and has fallen,
    // while one at 41 gives -9 and has not.
    const float below = MainCharacter->transform()->position().y - checkpoint->position().y;
    if (below < fallDistance) OnFall();
}

void CheckpointsSystem::OnFall() {
    IsPlayerFallen = true;
    if (checkPointButton) {
        checkPointButton->gameObject()->SetActive(true);
        checkPointButton->onClick.Add(this, &CheckpointsSystem::OnCheckPointButtonClick);
    }
    // The countdown runs even without a button, so a fall still leads to an end of the course.
    StartSequence(ButtonTimer());
}

Sequence CheckpointsSystem::ButtonTimer() {
    float remaining = kContinueSeconds;
    for (;;) {
        // A stop request is used up here, and the sequence leaves the course and the button to
        // whoever made it. Only a countdown that runs out ends the course below.
        if (isTimerStop) {
            isTimerStop = false;
            co_return;
        }
        remaining -= Time::deltaTime();
        // The last step can take the remaining time below zero, so the bar is held at empty.
        if (TimerBar) TimerBar->fillAmount = std::max(remaining, 0.0f) / kContinueSeconds;
        if (remaining < 0) break;
        co_await NextFrame{};
    }
    EndCheckPoints();
    if (checkPointButton) checkPointButton->onClick.RemoveAllListeners();
    HideButton();
}

void CheckpointsSystem::OnCheckPointButtonClick() {
    HideButton();
    // Stops the countdown, which would otherwise end the course while the player is reading the
    // offer.
    isTimerStop = true;
    OptionPopUp* option = OptionPopUp::instance();
    if (!option) {
        Log::Warning("CheckpointsSystem: no option popup for the continue offer");
        return;
    }
    PopInfo info;
    info.middleText = "Continue from Checkpoint?";
    info.middleTextSize = 121.68f;
    info.ContinueText = "Video Ad";
    info.DeclineText = "Decline";
    // The handlers may run after the course is gone, so they hold a reference they can test
    // instead of a plain this.
    Ref<CheckpointsSystem> self(this);
    auto onContinue = [self] {
        CheckpointsSystem* s = self.get();
        if (!s) return;
        AdsManager* ads = AdsManager::instance();
        // With ads missing or switched off the rider continues without one. With a connection the
        // ad is requested and the rider is put back in the same call. Without a connection only
        // the dialog opens, and the rider stays where they are.
        if (!ads || !ads->isOn) {
            s->OnVideoAdButton();
        } else if (ads->isInternet) {
            ads->ShowRewardedAd();
            s->OnVideoAdButton();
        } else {
            s->NoInternetPopUp();
        }
    };
    // Declining gives up the progress: the stored index goes back to -1 and the first checkpoint
    // shows again.
    auto onDecline = [self] {
        CheckpointsSystem* s = self.get();
        if (!s) return;
        s->isTimerStop = true;
        s->EndCheckPoints();
        s->HideButton();
        s->ClosePopUp();
    };
    option->InitializePopUp(info, onContinue, checkpointIcon, onDecline, OptionButtonType::Ad, false);
    popUp = option;
}

void CheckpointsSystem::NoInternetPopUp() {
    // Inside this class the plain name means this method, so the popup type needs its namespace in
    // front.
    game::NoInternetPopUp* dialog = OptionPopUp2.get();
    if (!dialog) return;
    PopInfo info;
    info.middleText = "\n NEED INTERNET TO WATCH AD";
    info.middleTextSize = 120;
    Ref<game::NoInternetPopUp> ref(dialog);
    dialog->InitializePopUp(
        info, nullptr, nullptr,
        [ref] {
            if (ref) ref->TurnOffUI();
        },
        OptionButtonType::normal, false);
}

void CheckpointsSystem::OnVideoAdButton() {
    isTimerStop = true;  // ends a countdown still running
    ResetPosition();
    HideButton();
    isTimerStop = true;
    ClosePopUp();
}

void CheckpointsSystem::OnVideoAdClickk(const AdPlacement& placement, const AdInfo&) {
    // The event reports rewards by placement, so those earned for other offers must not move the
    // rider.
    if (placement.rewardName == AdsConst::Checkpoint_Restart) OnVideoAdButton();
}

// ----- putting the rider back -----

void CheckpointsSystem::CheckpointReached() {
    PlayPopUp("Checkpoint Reached");
    CheatEnabledSound();
}

// Puts the rider back at the current checkpoint. On a bike, only the bike is moved. Otherwise the
// bike and the character are placed separately, and a character lying as a ragdoll is placed once
// it has recovered.
void CheckpointsSystem::ResetPosition() {
    const int i = currentCheckedPoint;
    Transform* checkpoint = Checkpoint(i);
    KitMotorcycle* bike = _currentVehicle.get();
    if (!checkpoint) {
        Log::Warning("{}: no checkpoint {} to go back to", SaveKey(), i);
        return;
    }
    Log::Info("{}: back at checkpoint {}", EnumName(mode), i);
    if (_driveVehicles && _driveVehicles->IsBikeDriving) {
        if (bike) {
            bike->transform()->SetPositionAndRotation(checkpoint->position() + Vec3(0, kRiderLift, 0),
                                                      checkpoint->rotation());
            NoTorque(*bike);
        }
        CheckpointReached();
        if (bike) Still(bike->rb.get() ? bike->rb.get() : bike->GetComponent<Rigidbody>());
    } else {
        if (bike) {
            Still(bike->rb.get() ? bike->rb.get() : bike->GetComponent<Rigidbody>());
            NoTorque(*bike);
            // The spawn list may be shorter than the course or have empty slots; the bike then
            // goes to the checkpoint itself. The index cannot be negative here, since a checkpoint
            // was found for it.
            const GameObject* spot = static_cast<std::size_t>(i) < vehicleSpawnCheckpointPositions.size()
                                         ? vehicleSpawnCheckpointPositions[i].get()
                                         : nullptr;
            const Transform* at = spot ? spot->transform() : checkpoint;
            bike->transform()->SetPositionAndRotation(at->position() + Vec3(0, kBikeLift, 0), at->rotation());
        }
        KitRagdoll* ragdoll = MainCharacter ? MainCharacter->GetComponent<KitRagdoll>() : nullptr;
        if (ragdoll && ragdoll->State == RagdollState::Ragdolled) {
            StartSequence(SetPlayerPositionDelay(ragdoll));
        } else {
            CheatEnabledSound();
            PlayPopUp("Checkpoint Reached");
            SetPlayerPosition();
        }
    }
    // Turns the fall test back on once the rider has been moved.
    StartSequence(TickIsFallem());
}

void CheckpointsSystem::SetPlayerPosition() {
    // Looked up afresh because the delayed caller arrives frames later; if the course has ended by
    // then, the index is -1 and the character stays put.
    Transform* checkpoint = Checkpoint(currentCheckedPoint);
    if (!checkpoint || !MainCharacter) return;
    MainCharacter->transform()->SetPositionAndRotation(checkpoint->position() + Vec3(0, kCharacterLift, 0),
                                                       checkpoint->rotation());
    Still(MainCharacter->GetComponent<Rigidbody>());
}

Sequence CheckpointsSystem::SetPlayerPositionDelay(Ref<KitRagdoll> ragdoll) {
    checkPointsMissionStarted = false;  // no fall test while the ragdoll recovers
    // A ragdoll that no longer exists ends the wait as well, so the sequence cannot hang on it.
    co_await WaitUntil{[ragdoll] { return !ragdoll || ragdoll->State == RagdollState::Animated; }};
    checkPointsMissionStarted = true;
    SetPlayerPosition();
    CheatEnabledSound();
    PlayPopUp("Checkpoint Reached");
    HideButton();
    isTimerStop = true;
    // The tick started by ResetPosition may have run out during the wait. Without a new one, the
    // stop flag just set would end the next countdown on its first pass.
    StartSequence(TickIsFallem());
}

Sequence CheckpointsSystem::TickIsFallem() {
    // The pause, about six frames at 60 per second, lets a running countdown see the stop flag
    // before it is cleared, and lets the move take effect before falls are tested again.
    co_await WaitForSeconds{0.1f};
    IsPlayerFallen = false;
    isTimerStop = false;
}

void CheckpointsSystem::HideButton() {
    if (checkPointButton) checkPointButton->gameObject()->SetActive(false);
}

void CheckpointsSystem::ClosePopUp() {
    if (popUp) popUp->TurnOffUI();
}

}  // namespace game
