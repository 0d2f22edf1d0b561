/*
 * Checks on each physics step whether the watched transform has dropped below fallLimit and, if
 * so, moves it to the nearest road waypoint. Start caches the DriveVehicles on the same object,
 * and Watched uses it to choose between the driven vehicle and this object. Recover takes its
 * target and heading from NearestRoadPoint, so it can do nothing while roads is unset.
 */
#include "vehicles/FallRecovery.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/kit/vehicle/KitVehicle.h"
#include "platform/physics/Rigidbody.h"
#include "vehicles/DriveVehicles.h"
#include "vehicles/RoadPoints.h"

namespace game {

using namespace platform;

void FallRecovery::Fields(FieldList<FallRecovery>& f) {
    f("roads", &FallRecovery::roads);
    f("fallLimit", &FallRecovery::fallLimit);
    f("lift", &FallRecovery::lift);
}
CD_COMPONENT(FallRecovery);

void FallRecovery::Start() {
    drive_ = GetComponent<DriveVehicles>();
}

Transform* FallRecovery::Watched() const {
    const DriveVehicles* d = drive_.get();
    if (d && d->IsDriving && d->VehicleToDrive) return d->VehicleToDrive->transform();
    return transform();
}

void FallRecovery::FixedUpdate() {
    if (Watched()->position().y < fallLimit) Recover();
}

bool FallRecovery::Recover() {
    Transform* t = Watched();
    const Vec3 from = t->position();
    const std::optional<RoadPoint> road = NearestRoadPoint(roads.get(), from);
    if (!road) {
        Log::Warning("{} is below the world at ({:.1f}, {:.1f}, {:.1f}) and there is no road to put it on",
                     name(), from.x, from.y, from.z);
        return false;
    }
    // The lift is added to the waypoint's own height: a waypoint at height 2 with the default 0.6
    // gives 2.6.
    const Vec3 to = road->position + Vec3(0, lift, 0);
    t->SetPositionAndRotation(to, QuatFromEuler({0, road->yaw, 0}));
    // The speed gathered in the fall would otherwise carry on from the new spot.
    if (Rigidbody* rb = t->gameObject()->GetComponent<Rigidbody>()) {
        rb->SetVelocity(Vec3(0));
        rb->SetAngularVelocity(Vec3(0));
    }
    Log::Info(
        "{} fell out of the world at ({:.1f}, {:.1f}, {:.1f}); back on the road at ({:.1f}, {:.1f}, {:.1f})",
        t->gameObject()->name, from.x, from.y, from.z, to.x, to.y, to.z);
    return true;
}

}  // namespace game
