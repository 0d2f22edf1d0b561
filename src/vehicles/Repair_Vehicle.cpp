/*
 * Gathers a vehicle's kit health, damage effects and physics car so that they can be repaired
 * together. Awake fills the references left unset and adds one damage listener, which keeps smoke
 * and top speed in step with health; OnDestroy removes it by its token.
 */
#include "vehicles/Repair_Vehicle.h"

#include "platform/carkit/PhysicsCar.h"
#include "platform/core/GameObject.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/kit/character/KitHealth.h"
#include "vehicles/VehicleHealth.h"

namespace game {

using namespace platform;

void Repair_Vehicle::Fields(FieldList<Repair_Vehicle>& f) {
    f("kitHealth", &Repair_Vehicle::kitHealth);
    f("vehicleHealth", &Repair_Vehicle::vehicleHealth);
    f("physicsCar", &Repair_Vehicle::physicsCar);
}
CD_COMPONENT(Repair_Vehicle);

void Repair_Vehicle::Awake() {
    if (!kitHealth) kitHealth = GetComponent<KitHealth>();
    if (!vehicleHealth) vehicleHealth = GetComponent<VehicleHealth>();
    if (!physicsCar) physicsCar = GetComponent<PhysicsCar>();
    if (physicsCar && kitHealth && !listening_) {
        // Damage from any source (weapons too) updates the smoke and the top speed.
        Ref<VehicleHealth> vh = vehicleHealth;
        // The listener holds its own references instead of this component, and tests each one on
        // every hit because either may be missing.
        Ref<PhysicsCar> car = physicsCar;
        damageListener_ = kitHealth->OnDamaged.Add([vh, car](float) {
            if (vh) vh->SetEffects();
            if (car) car->UpdateMaxSpeed();
        });
        listening_ = true;
    }
}

void Repair_Vehicle::OnDestroy() {
    if (listening_ && kitHealth) kitHealth->OnDamaged.Remove(damageListener_);
    listening_ = false;
}

void Repair_Vehicle::Repair() {
    if (KitHealth* h = kitHealth.get()) {
        // A wreck is brought back to life too, so that it can be wrecked again.
        if (h->IsDead) {
            h->Revive();
        } else {
            h->ResetHealth();
        }
    }
    if (PhysicsCar* car = physicsCar.get()) {
        if (vehicleHealth) vehicleHealth->Restore();
        car->Repair();
        // Full speed is set directly here, not worked out from health as UpdateMaxSpeed does.
        car->maxspeed = car->_maxSpeed;
    }
}

void Repair_Vehicle::ResetBack(float currentHealth) {
    // Deals the gap between full and remembered health, so it assumes the vehicle starts at full
    // health: with a maximum of 100 and a remembered 30 it deals 70.
    if (KitHealth* h = kitHealth.get()) h->DoDamage(h->MaxHealth - currentHealth);
    if (PhysicsCar* car = physicsCar.get()) {
        car->Repair();
        car->UpdateMaxSpeed();
    }
}

bool Repair_Vehicle::IsRepairRequired() const {
    return kitHealth && kitHealth->Health != kitHealth->MaxHealth;
}

}  // namespace game
