/*
 * Passes trigger entries and exits of the player on to the linked RepairSystem, choosing the offer
 * or the on-foot notice by IsDriving at the moment of entry.
 */
#include "vehicles/RepairCollider.h"

#include "platform/core/GameObject.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/physics/Collider.h"
#include "vehicles/ConstRepairPrices.h"
#include "vehicles/DriveVehicles.h"
#include "vehicles/RepairSystem.h"

namespace game {

using namespace platform;

void RepairCollider::Fields(FieldList<RepairCollider>& f) {
    f("repairSystem", &RepairCollider::repairSystem);
}
CD_COMPONENT(RepairCollider);

void RepairCollider::OnTriggerEnter(Collider& other) {
    // Only a collider whose own object carries DriveVehicles counts; others, such as traffic or
    // props without it, are ignored.
    auto* drive = other.gameObject()->GetComponent<DriveVehicles>();
    if (!drive || !repairSystem) return;
    if (drive->IsDriving) {
        repairSystem->LoadUI(ConstRepairPrices::AtHomeRepairCost);
    } else {
        repairSystem->NoVehicleUI();
    }
}

void RepairCollider::OnTriggerExit(Collider& other) {
    if (!other.gameObject()->GetComponent<DriveVehicles>() || !repairSystem) return;
    repairSystem->UnLoadUI();
}

}  // namespace game
