/*
 * Switches whole groups of placed vehicles on and off by their distance to the player. Start
 * listens for the death of the vehicles that have a health component and launches Run, which turns
 * all groups off and then judges one group per step: GetNearestDistance decides and
 * SetVehicleActive applies. The tokens kept in wrecks_ let OnDestroy take the listeners back.
 */
#include "traffic/TrafficManagement.h"

#include "platform/core/GameObject.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/kit/ai/KitVehicleAI.h"
#include "platform/kit/character/KitHealth.h"
#include "platform/physics/Physics.h"

namespace game {

using namespace platform;

void VehicleAis::Fields(FieldList<VehicleAis>& f) {
    f("vehiclesAi", &VehicleAis::vehiclesAi);
}

void TrafficManagement::Fields(FieldList<TrafficManagement>& f) {
    f("player", &TrafficManagement::player);
    f("vehicleAis", &TrafficManagement::vehicleAis);
    f("thresHold", &TrafficManagement::thresHold);
    f("timeStep", &TrafficManagement::timeStep);
}
CD_COMPONENT(TrafficManagement);

void TrafficManagement::Start() {
    for (const ::game::VehicleAis& group : vehicleAis) {
        for (const Ref<KitVehicleAI>& v : group.vehiclesAi) {
            KitHealth* health = v ? v->GetComponent<KitHealth>() : nullptr;
            if (!health) continue;
            // The listener keeps a Ref of its own and tests it, as it may run long after this loop
            // has ended.
            const Ref<KitVehicleAI> car = v;
            wrecks_.push_back({health, health->OnDeath.Add([car] {
                                   if (!car) return;
                                   car->StopVehicleAi();
                                   car->SetEnabled(false);
                               })});
        }
    }
    StartSequence(Run());
}

void TrafficManagement::OnDestroy() {
    for (Wreck& w : wrecks_)
        if (w.health) w.health->OnDeath.Remove(w.death);
    wrecks_.clear();
}

bool TrafficManagement::GetNearestDistance(const ::game::VehicleAis& group) const {
    // Without a player no group counts as near, so Run switches them off one after another.
    if (!player) return false;
    const Vec3 p = player->transform()->position();
    for (const Ref<KitVehicleAI>& v : group.vehiclesAi) {
        if (v && glm::length(v->transform()->position() - p) < thresHold) return true;
    }
    return false;
}

void TrafficManagement::SetVehicleActive(const ::game::VehicleAis& group, bool isActive) {
    for (const Ref<KitVehicleAI>& v : group.vehiclesAi) {
        if (!v) continue;
        GameObject* go = v->gameObject();
        // Only a vehicle that is off is tested: one already running could find its own body in the
        // sphere.
        if (isActive && !go->activeSelf()) {
            // While it was off, other traffic may have come to stand where it stands: switched on there,
            // the two would be in one another.
            const Vec3 centre = go->transform()->position() + Vec3(0, 0.8f, 0);
            // The mask holds just the vehicle's own layer, so layer 8 gives the single bit 256. A
            // blocked vehicle is skipped alone, and tried again on the group's next turn if the
            // player is still near.
            if (Physics::CheckSphere(centre, kClearance, 1 << go->layer)) continue;
        }
        go->SetActive(isActive);
    }
}

Sequence TrafficManagement::Run() {
    for (const ::game::VehicleAis& group : vehicleAis) SetVehicleActive(group, false);
    std::size_t i = 0;
    for (;;) {
        if (!vehicleAis.empty()) {
            if (i >= vehicleAis.size()) i = 0;
            SetVehicleActive(vehicleAis[i], GetNearestDistance(vehicleAis[i]));
            ++i;
        }
        // At 0.01 s a step, 50 groups take at least half a second to go round.
        co_await WaitForSeconds{timeStep};
    }
}

}  // namespace game
