#pragma once
// Designer-placed groups of AI vehicles that run only while the player is near one of the group's
// vehicles. One group is checked per step, so with many groups each is looked at in turn.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Sequence.h"

namespace platform {
class GameObject;
class KitVehicleAI;
template <class T>
class FieldList;
}  // namespace platform

namespace game {

// The vehicles of one group.
struct VehicleAis {
    std::vector<platform::Ref<platform::KitVehicleAI>> vehiclesAi;
    static void Fields(platform::FieldList<VehicleAis>& f);
};

class TrafficManagement : public platform::Component {
public:
    platform::Ref<platform::GameObject> player;
    std::vector<::game::VehicleAis> vehicleAis;
    float thresHold = 150;   // activation distance
    float timeStep = 0.01f;  // seconds between two group checks

    // Whether one of the group's vehicles is strictly closer to the player than thresHold.
    bool GetNearestDistance(const ::game::VehicleAis& group) const;
    void SetVehicleActive(const ::game::VehicleAis& group, bool isActive);
    void MoveVehicle() {}

    void Start() override;
    static void Fields(platform::FieldList<TrafficManagement>& f);

private:
    platform::Sequence Run();
};

}  // namespace game
