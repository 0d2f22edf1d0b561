#pragma once
// Designer-placed groups of AI vehicles that run only while the player is near one of the group's
// vehicles. One group is checked per step, so with many groups each is looked at in turn. A vehicle is not
// switched on where another car has come to stand meanwhile (it waits until the place is free), and a
// wrecked one is left to stand, out of its driver's hands.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/core/Sequence.h"

namespace platform {
class GameObject;
class KitHealth;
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
    // Room a vehicle needs round its centre to be switched on: about half a car's length.
    static constexpr float kClearance = 2.5f;

    // Whether one of the group's vehicles is strictly closer to the player than thresHold.
    bool GetNearestDistance(const ::game::VehicleAis& group) const;
    void SetVehicleActive(const ::game::VehicleAis& group, bool isActive);
    void MoveVehicle() {}

    void Start() override;
    void OnDestroy() override;
    static void Fields(platform::FieldList<TrafficManagement>& f);

private:
    platform::Sequence Run();
    struct Wreck {
        platform::Ref<platform::KitHealth> health;
        platform::ListenerToken death = 0;
    };
    std::vector<Wreck> wrecks_;
};

}  // namespace game
