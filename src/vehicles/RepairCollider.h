#pragma once
// The trigger volume of a repair point: offers the repair to a player who drives in, tells one on foot
// to bring a vehicle, and closes both when the player leaves.
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace platform {
class Collider;
template <class T>
class FieldList;
}  // namespace platform

namespace game {

class RepairSystem;

class RepairCollider : public platform::Component {
public:
    platform::Ref<RepairSystem> repairSystem;

    void OnTriggerEnter(platform::Collider& other) override;
    void OnTriggerExit(platform::Collider& other) override;
    static void Fields(platform::FieldList<RepairCollider>& f);
};

}  // namespace game
