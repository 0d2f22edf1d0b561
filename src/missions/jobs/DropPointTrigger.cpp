/*
 * Ends a passenger job when OnVehicleDriving is called for a vehicle with passengers inside. It
 * spawns a character for each shown seat that has one, plays an exit sound, raises OnDropEnter,
 * asks OnWinEffect to pay the reward, then clears the passenger flag and switches the point off.
 * Enabling and disabling the object add and remove the map highlight of dropItem, using the
 * renderer taken from DependenciesManager.
 */
#include "missions/jobs/DropPointTrigger.h"

#include "frame/audio/AudioManager.h"
#include "frame/popups/OptionPopUp.h"
#include "frame/singletons/DependenciesManager.h"
#include "missions/jobs/JobVehicle.h"
#include "missions/progress/OnWinEffect.h"
#include "platform/core/GameObject.h"
#include "platform/core/Instantiate.h"
#include "platform/core/Log.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/kit/ai/KitCharacterAI.h"
#include "platform/kit/character/KitAutoDestroy.h"
#include "platform/kit/character/KitCharacter.h"
#include "platform/kit/vehicle/KitVehicle.h"
#include "platform/minimap/MinimapRenderer.h"
#include "platform/sdk/Analytics.h"
#include "platform/ui/UiExtensions.h"
#include "vehicles/DriveVehicles.h"

namespace game {

using namespace platform;

CD_COMPONENT(DropPointTrigger);

DropPointTrigger::DropPointTrigger() {
    applySpeedLimit = true;
    speedLimit = 120;
}

void DropPointTrigger::Fields(FieldList<DropPointTrigger>& f) {
    f.Inherit<EntryTrigger>();
    f("Passengers", &DropPointTrigger::Passengers);
    f("positions", &DropPointTrigger::positions);
    f("dropItem", &DropPointTrigger::dropItem);
}

void DropPointTrigger::OnEnable() {
    StartSequence(OnEnableDelay());
}

Sequence DropPointTrigger::OnEnableDelay() {
    co_await WaitForSeconds{0.2};
    if (DependenciesManager* deps = DependenciesManager::instance()) minimapRenderer = deps->miniMapRenderer;
    if (minimapRenderer && dropItem) minimapRenderer->Highlight(dropItem.get());
}

void DropPointTrigger::OnDisable() {
    EntryTrigger::OnDisable();
    if (minimapRenderer && dropItem) minimapRenderer->RemoveHighlight(dropItem.get());
}

void DropPointTrigger::OnVehicleDriving(DriveVehicles* driveVehicles) {
    KitVehicle* vehicle = driveVehicles ? driveVehicles->VehicleToDrive.get() : nullptr;
    // Another vehicle than the one carrying the group cannot end the job.
    if (!vehicle || !vehicle->isPassengersInside) return;
    bool female = false;
    int out = 0;
    // With no spawn positions nobody is placed, which also keeps the modulo below from dividing by
    // zero; the rest of the drop-off still runs.
    if (JobVehicle* job = vehicle->GetComponent<JobVehicle>(); job && !job->spawnPositions.empty()) {
        for (int seat = 0; seat < static_cast<int>(job->passengers.size()); ++seat) {
            if (!job->IsSeatShown(seat)) continue;
            // Seat numbers index Passengers directly, so that list must follow the vehicle's seat
            // order; a gap loses that person but not the others.
            if (seat >= static_cast<int>(Passengers.size()) || !Passengers[static_cast<std::size_t>(seat)]) {
                Log::Warning("DropPointTrigger '{}': no one to let out of seat {}", gameObject()->name, seat);
                continue;
            }
            // Seats share positions when there are fewer positions than seats: with two positions,
            // seat 2 wraps to position 0.
            const auto& at = job->spawnPositions[static_cast<std::size_t>(seat) % job->spawnPositions.size()];
            if (!at) continue;
            KitCharacter* p = Instantiate(Passengers[static_cast<std::size_t>(seat)].get(), at->position(),
                                          at->rotation(), nullptr);
            if (!p) continue;
            ++out;
            if (const auto* ai = p->GetComponent<KitCharacterAI>()) female = female || ai->isFemale;
            // They walk off into the city and vanish once the player is far away.
            if (auto* gone = p->GetComponent<KitAutoDestroy>()) gone->DestroyWhenFar = true;
        }
    }
    // One female character among those spawned selects the female sound; otherwise, including when
    // nobody was spawned, the male one plays.
    if (AudioManager* audio = AudioManager::instance()) {
        if (female) {
            audio->PlayFemalePassengerExit();
        } else {
            audio->PlayMalePassengerExit();
        }
    }
    Analytics::LogEvent("Drop_Passenger");
    Log::Info("Passenger drop-off {}: {} get out of {}", gameObject()->name, out,
              vehicle->gameObject()->name);
    OnDropEnter.Invoke();
    if (OnWinEffect* win = OnWinEffect::instance()) {
        win->OnWin("Cash collected : ", kReward, false);
    } else {
        Log::Error("DropPointTrigger: no win effect in the scene; the {} cash are not paid", kReward);
    }
    // Until this flag is set again, another call with the same vehicle stops at the check at the
    // top, so one load of passengers is not paid twice.
    vehicle->isPassengersInside = false;
    gameObject()->SetActive(false);
}

// Closes the option dialog if the scene has one: ResetPopUp runs first, then its canvas group is
// hidden and made inert.
void DropPointTrigger::OnExit() {
    if (OptionPopUp* p = OptionPopUp::instance()) {
        p->ResetPopUp();
        ui::SetVisibleAndInteractable(p->canvasGroup.get(), false);
    }
}

}  // namespace game
