/*
 * Shows and hides a vehicle's seated passenger models by seat number. Start hides them all,
 * PickDropManager sets the seats of a boarding group through SetPassenger, and HideAll clears them
 * when the job ends.
 */
#include "missions/jobs/JobVehicle.h"

#include "platform/core/GameObject.h"
#include "platform/data/ComponentRegistry.h"

namespace game {

using namespace platform;

CD_COMPONENT(JobVehicle);

void JobVehicle::Fields(FieldList<JobVehicle>& f) {
    f("passengers", &JobVehicle::passengers);
    f("spawnPositions", &JobVehicle::spawnPositions);
}

void JobVehicle::Start() {
    HideAll();
}

void JobVehicle::HideAll() {
    for (const auto& p : passengers) {
        if (p) p->SetActive(false);
    }
}

void JobVehicle::SetPassenger(int index, bool active) {
    if (index < 0 || index >= static_cast<int>(passengers.size())) return;
    // A slot left empty in the list is passed over, just like a seat number out of range.
    if (const auto& p = passengers[static_cast<std::size_t>(index)]) p->SetActive(active);
}

bool JobVehicle::IsSeatShown(int index) const {
    if (index < 0 || index >= static_cast<int>(passengers.size())) return false;
    const auto& p = passengers[static_cast<std::size_t>(index)];
    return p && p->activeSelf();
}

}  // namespace game
