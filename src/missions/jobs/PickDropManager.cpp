/*
 * Runs the passenger jobs as a loop driven by events. EnableRandomPickUpPoint opens a pick-up
 * point; its boarding event calls EnableRandomDropPoint, which seats the group and opens a
 * drop-off point; reaching that calls SetPassengers and RestartMission, and the latter clears the
 * job and opens the next pick-up. Leaving the vehicle starts a countdown that getting back in
 * cancels, and its expiry also leads to RestartMission. The current points, _driveVehicles and
 * jobVehicle carry the job from one call to the next.
 */
#include "missions/jobs/PickDropManager.h"

#include <cfenv>
#include <cmath>

#include "frame/audio/AudioManager.h"
#include "frame/popups/PopUpUI.h"
#include "missions/jobs/DropPointTrigger.h"
#include "missions/jobs/JobVehicle.h"
#include "missions/jobs/PickUpTrigger.h"
#include "missions/progress/MissionManager.h"
#include "missions/progress/Missions.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/kit/vehicle/KitVehicle.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "vehicles/DriveVehicles.h"

namespace game {

using namespace platform;

CD_COMPONENT(PickDropManager);

namespace {
// Gives the item at index, wrapped into the list, and moves index on by one. The double remainder
// brings a negative index into range too: with three items, 5 gives item 2, and -1 gives (-1 + 3)
// % 3 = 2. An empty list gives null and leaves index alone; an empty entry also gives null but
// uses up its turn.
template <class T>
T* At(const std::vector<Ref<T>>& list, int& index) {
    if (list.empty()) return nullptr;
    const int n = static_cast<int>(list.size());
    T* item = list[static_cast<std::size_t>(((index % n) + n) % n)].get();
    index += 1;
    return item;
}
}  // namespace

void PickDropManager::Fields(FieldList<PickDropManager>& f) {
    f("PickUpTriggers", &PickDropManager::PickUpTriggers);
    f("DropPoints", &PickDropManager::DropPoints);
    f("missionManager", &PickDropManager::missionManager);
    f("TimeBarPanel", &PickDropManager::TimeBarPanel);
    f("TimeBar", &PickDropManager::TimeBar);
    f("TimeText", &PickDropManager::TimeText);
}

void PickDropManager::Start() {
    // The jobs draw from a stream of their own, so that adding them shifts nobody else's draws.
    static RandomStream points("passenger job points");
    // Since the stream is static, a manager made later in the same run goes on drawing from it
    // rather than starting it afresh.
    pickUpindex = points.Index(static_cast<int>(PickUpTriggers.size()));
    dropPointIndex = points.Index(static_cast<int>(DropPoints.size()));
    EnableRandomPickUpPoint();
}

void PickDropManager::OnDestroy() {
    // The timer has shared ownership, so releasing this reference alone would not end it if
    // something else held it too.
    if (countdownTimer) countdownTimer->StopCountdown();
}

void PickDropManager::EnableRandomPickUpPoint() {
    // Counterpart of DisableEntryPoints in EnableRandomDropPoint, which is called once a group has
    // boarded.
    if (missionManager) missionManager->EnableEntryPoints();
    PickUpTrigger* point = At(PickUpTriggers, pickUpindex);
    if (!point) {
        Log::Error("PickDropManager: no pick-up points; no passenger jobs are offered");
        return;
    }
    point->gameObject()->SetActive(true);
    point->OnPickUpEnter.Add(this, &PickDropManager::EnableRandomDropPoint);
    point->OnPassengersDeath.Add(this, &PickDropManager::RestartMission);
    _currentPickPoint = point;
}

void PickDropManager::EnableRandomDropPoint(DriveVehicles* driveVehicles) {
    _driveVehicles = driveVehicles;
    jobVehicle = driveVehicles ? driveVehicles->VehicleToDrive : Ref<KitVehicle>();
    if (driveVehicles) driveVehicles->onExitVehicle.Add(this, &PickDropManager::StartCountDown);
    if (JobVehicle* job = jobVehicle ? jobVehicle->GetComponent<JobVehicle>() : nullptr) {
        if (_currentPickPoint) {
            // Zero marks a person hurt while waiting: flags 1, 0, 3 show the models in seats 0 and
            // 2 and hide the one in seat 1. They have to be read during the boarding event,
            // because the pick-up point empties them when it switches off right after.
            const auto& seats = _currentPickPoint->passengerIndex;
            for (std::size_t i = 0; i < seats.size(); ++i)
                job->SetPassenger(static_cast<int>(i), seats[i] != 0);
        }
    }
    if (missionManager) missionManager->DisableEntryPoints();
    DropPointTrigger* point = At(DropPoints, dropPointIndex);
    if (!point) {
        Log::Error("PickDropManager: no drop-off points; the passengers cannot be delivered");
        return;
    }
    point->gameObject()->SetActive(true);
    // Two handlers share this event: SetPassengers reports the finished job and RestartMission
    // clears it away. A failed job calls RestartMission alone and so reports nothing.
    point->OnDropEnter.Add(this, &PickDropManager::SetPassengers);
    point->OnDropEnter.Add(this, &PickDropManager::RestartMission);
    _currentDropPoint = point;
    Log::Info("Passenger job: take them to {}", point->gameObject()->name);
}

void PickDropManager::SetPassengers() {
    // The same point comes round again and gets this handler added anew; left on, it could report
    // one delivery twice.
    if (_currentDropPoint) _currentDropPoint->OnDropEnter.Remove(this, &PickDropManager::SetPassengers);
    Missions::ReportActivity(kActivity);
}

// The common end of a job, whether delivered, timed out or lost because the waiting group was
// hurt. In the last case no one has boarded, so the vehicle steps are skipped.
void PickDropManager::RestartMission() {
    if (JobVehicle* job = jobVehicle ? jobVehicle->GetComponent<JobVehicle>() : nullptr) job->HideAll();
    if (_currentPickPoint) {
        _currentPickPoint->OnPassengersDeath.Remove(this, &PickDropManager::RestartMission);
        _currentPickPoint->OnPickUpEnter.Remove(this, &PickDropManager::EnableRandomDropPoint);
    }
    if (_driveVehicles) {
        // Done while _driveVehicles is still set; otherwise getting out after the job would start
        // a countdown with no one aboard.
        _driveVehicles->onExitVehicle.Remove(this, &PickDropManager::StartCountDown);
        _driveVehicles = nullptr;
        if (jobVehicle) jobVehicle->isPassengersInside = false;
        jobVehicle = nullptr;
    }
    if (_currentDropPoint) {
        _currentDropPoint->OnDropEnter.Remove(this, &PickDropManager::RestartMission);
        _currentDropPoint->gameObject()->SetActive(false);
    }
    EnableRandomPickUpPoint();
}

void PickDropManager::StartCountDown() {
    // A timer still held is stopped and unhooked before it is replaced, so its end cannot fail the
    // job while the new one runs.
    if (countdownTimer) {
        countdownTimer->StopCountdown();
        countdownTimer->OnCountdownEnd.Remove(this, &PickDropManager::OnTimerEnded);
    }
    if (TimeBarPanel) TimeBarPanel->SetActive(true);
    countdownTimer = CountdownTimer::Create();
    countdownTimer->OnCountdownEnd.Add(this, &PickDropManager::OnTimerEnded);
    countdownTimer->StartCountdown(kAwayFromVehicleSeconds);
    // Getting back in matters only while the clock runs, so StopCountdown takes this handler off
    // again.
    if (_driveVehicles) _driveVehicles->onEnterVehicle.Add(this, &PickDropManager::StopCountdown);
    Log::Info("Passenger job: out of the vehicle, {} s to get back in", kAwayFromVehicleSeconds);
}

void PickDropManager::StopCountdown() {
    if (countdownTimer) {
        countdownTimer->OnCountdownEnd.Remove(this, &PickDropManager::OnTimerEnded);
        countdownTimer->StopCountdown();
        countdownTimer.reset();
    }
    if (_driveVehicles) _driveVehicles->onEnterVehicle.Remove(this, &PickDropManager::StopCountdown);
    if (TimeBarPanel) TimeBarPanel->SetActive(false);
}

void PickDropManager::OnTimerEnded() {
    // Comes before RestartMission, which clears _driveVehicles: StopCountdown needs that reference
    // to take its handler off onEnterVehicle.
    StopCountdown();
    if (AudioManager* audio = AudioManager::instance()) audio->PlayMissionLoseSound();
    if (PopUpUI* pop = PopUpUI::instance()) pop->PlayPopUp("Job Failed");
    Log::Info("Passenger job failed: out of the vehicle for {} s", kAwayFromVehicleSeconds);
    RestartMission();
}

void PickDropManager::Update() {
    if (!countdownTimer) return;
    // One share drives both displays: 0.5 fills half the bar and gives 0.5 * 15 = 7.5 seconds,
    // shown as 8.
    const float share = countdownTimer->GetNormalizedTime();
    if (TimeText) {
        // Halves round to the even number, as the default rounding mode does.
        const auto seconds = static_cast<long>(std::nearbyint(share * kAwayFromVehicleSeconds));
        TimeText->text = std::to_string(seconds);
    }
    if (TimeBar) TimeBar->fillAmount = share;
}

}  // namespace game
