#pragma once
// Repair and restore operations of a car or bike: full repair (health, top speed, smoke, the kit's own
// mesh and wheel repair) and putting back a remembered health.
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"

namespace platform {
class KitHealth;
class PhysicsCar;
template <class T>
class FieldList;
}  // namespace platform

namespace game {

class VehicleHealth;

class Repair_Vehicle : public platform::Component {
public:
    platform::Ref<platform::KitHealth> kitHealth;
    platform::Ref<VehicleHealth> vehicleHealth;
    platform::Ref<platform::PhysicsCar> physicsCar;

    void Repair();
    void ResetBack(float currentHealth);
    bool IsRepairRequired() const;

    void Awake() override;
    void OnDestroy() override;
    static void Fields(platform::FieldList<Repair_Vehicle>& f);

private:
    platform::ListenerToken damageListener_{};
    bool listening_ = false;
};

}  // namespace game
