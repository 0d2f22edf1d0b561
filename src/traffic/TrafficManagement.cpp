#include "traffic/TrafficManagement.h"

#include "platform/core/GameObject.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/kit/ai/KitVehicleAI.h"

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
    StartSequence(Run());
}

bool TrafficManagement::GetNearestDistance(const ::game::VehicleAis& group) const {
    if (!player) return false;
    const Vec3 p = player->transform()->position();
    for (const Ref<KitVehicleAI>& v : group.vehiclesAi) {
        if (v && glm::length(v->transform()->position() - p) < thresHold) return true;
    }
    return false;
}

void TrafficManagement::SetVehicleActive(const ::game::VehicleAis& group, bool isActive) {
    for (const Ref<KitVehicleAI>& v : group.vehiclesAi) {
        if (v) v->gameObject()->SetActive(isActive);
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
        co_await WaitForSeconds{timeStep};
    }
}

}  // namespace game
