/*
 * Plays a hit effect when the vehicle's trigger touches something above a minimum speed.
 */
#include "vehicles/CarHit.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/kit/vehicle/KitVehicle.h"
#include "platform/kit/vehicle/KitVehicleSound.h"
#include "platform/physics/Rigidbody.h"

namespace game {

using namespace platform;

void CarHit::Fields(FieldList<CarHit>& f) {
    f("engineSound", &CarHit::engineSound);
    f("vehicle", &CarHit::vehicle);
}
CD_COMPONENT(CarHit);

void CarHit::Start() {
    if (!vehicle && engineSound) vehicle = engineSound->vehicle;
}

void CarHit::OnTriggerEnter(Collider&) {
    if (!vehicle || !vehicle->rb || !engineSound) return;
    const Vec3 v = vehicle->rb->velocity();
    const float s = glm::dot(v, v);
    // Works on squared speed, so no root is needed: silent up to about 4.5 units per second, full
    // at 20. A speed of 10 gives (100 - 20) / 380, about 0.21.
    if (s > 20) engineSound->PlayHitEffect(std::clamp((s - 20) / 380, 0.0f, 1.0f));
}

}  // namespace game
