#pragma once
// The bump sound of a vehicle brushing against something: louder the faster it goes.
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace platform {
class KitVehicleSound;
class KitVehicle;
class Collider;
template <class T>
class FieldList;
}  // namespace platform

namespace game {

class CarHit : public platform::Component {
public:
    platform::Ref<platform::KitVehicleSound> engineSound;
    platform::Ref<platform::KitVehicle> vehicle;

    void Start() override;
    void OnTriggerEnter(platform::Collider& other) override;
    static void Fields(platform::FieldList<CarHit>& f);
};

}  // namespace game
