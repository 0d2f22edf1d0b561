/*
 * Forwards the repair point's requests to the VehicleUI in repairUI. A missing repairUI is logged
 * when an offer is opened and silently ignored by the other two calls.
 */
#include "vehicles/RepairSystem.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/data/ComponentRegistry.h"
#include "vehicles/VehicleUI.h"

namespace game {

using namespace platform;

void RepairSystem::Fields(FieldList<RepairSystem>& f) {
    f("repairUI", &RepairSystem::repairUI);
}
CD_COMPONENT(RepairSystem);

void RepairSystem::LoadUI(int cost) {
    if (!repairUI) {
        Log::Warning("RepairSystem {}: no repairUI set", name());
        return;
    }
    repairUI->LoadUI(cost);
}

void RepairSystem::NoVehicleUI() {
    if (repairUI) repairUI->SetNoVehicleUI(true);
}

// Hides both panels, so the caller need not know which one was opened.
void RepairSystem::UnLoadUI() {
    if (!repairUI) return;
    repairUI->SetRepairUI(false);
    repairUI->SetNoVehicleUI(false);
}

}  // namespace game
