/*
 * Turns trigger contacts and vehicle changes into calls of the hooks that subclasses override. On
 * entry it remembers the player, calls OnEnter, starts listening for vehicle changes and reports
 * the present state. The listeners then report later changes until the player leaves or the
 * component is disabled.
 */
#include "arenas/EntryTrigger.h"

#include "platform/core/GameObject.h"
#include "platform/kit/vehicle/KitVehicle.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "vehicles/DriveVehicles.h"

namespace game {

using namespace platform;

void EntryTrigger::Fields(FieldList<EntryTrigger>& f) {
    f("AnyVehicle", &EntryTrigger::AnyVehicle);
    f("isBus", &EntryTrigger::isBus);
    f("isAuto", &EntryTrigger::isAuto);
    f("twoWheeler", &EntryTrigger::twoWheeler);
    f("applySpeedLimit", &EntryTrigger::applySpeedLimit);
    f("speedLimit", &EntryTrigger::speedLimit);
}

bool EntryTrigger::AcceptsVehicle(const DriveVehicles& d) const {
    const KitVehicle* v = d.VehicleToDrive.get();
    if (AnyVehicle) return true;
    if (d.IsBikeDriving && twoWheeler) return true;
    // The flags are alternatives: one match is enough. A vehicle that is neither bus, auto nor
    // bike passes only with AnyVehicle.
    return v && ((v->isBus && isBus) || (v->isAuto && isAuto));
}

void EntryTrigger::OnTriggerEnter(Collider& other) {
    auto* d = other.gameObject()->GetComponent<DriveVehicles>();
    if (!d) return;
    _driveVehicles = d;
    OnEnter();
    // A second entry without an exit must not add the listeners twice.
    if (!isSubscribed) {
        d->onEnterVehicle.Add(this, &EntryTrigger::HandleOnEnterVehicle);
        d->onExitVehicle.Add(this, &EntryTrigger::HandleOnExitVehicle);
        isSubscribed = true;
    }
    if (d->IsDriving) {
        const KitVehicle* v = d->VehicleToDrive.get();
        const Rigidbody* body = v ? v->rb.get() : nullptr;
        // A vehicle without a body counts as standing still. With the limit at 120, 11 m/s gives
        // 121 and is ignored, while 10 m/s gives 100 and passes.
        const Vec3 velocity = body ? body->velocity() : Vec3(0);
        // Too fast: ignored, though the zone stays entered and keeps following the player.
        if (glm::dot(velocity, velocity) > speedLimit && applySpeedLimit) return;
        if (AcceptsVehicle(*d)) {
            OnVehicleDriving(d);
            return;
        }
    }
    OnVehicleNotDriving();
}

void EntryTrigger::OnTriggerExit(Collider& other) {
    if (!other.gameObject()->GetComponent<DriveVehicles>()) return;
    // The listeners go first, because removing them needs the reference that is cleared last;
    // OnExit can still read it too.
    if (isSubscribed) Unsubscribe();
    OnExit();
    _driveVehicles = nullptr;
}

void EntryTrigger::OnDisable() {
    if (isSubscribed && _driveVehicles) Unsubscribe();
}

void EntryTrigger::Unsubscribe() {
    if (DriveVehicles* d = _driveVehicles.get()) {
        d->onEnterVehicle.Remove(this, &EntryTrigger::HandleOnEnterVehicle);
        d->onExitVehicle.Remove(this, &EntryTrigger::HandleOnExitVehicle);
    }
    isSubscribed = false;
}

void EntryTrigger::HandleOnEnterVehicle() {
    // Getting into any vehicle inside the zone counts: no kind filter, no speed check.
    if (_driveVehicles) OnVehicleDriving(_driveVehicles.get());
}

void EntryTrigger::HandleOnExitVehicle() {
    OnVehicleNotDriving();
}

}  // namespace game
