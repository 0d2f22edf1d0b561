#pragma once
// Stops a traffic car's AI driver while the player stands in the box in front of it, and lets it drive
// on once the player has stepped out.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/physics/LayerMask.h"

namespace platform {
class KitVehicleAI;
template <class T>
class FieldList;
}  // namespace platform

namespace game {

class CarSensor : public platform::Component {
public:
    float detectionRange = 10;  // unused: the box decides
    platform::LayerMask detectionLayer = ~0;
    std::string playerTag = "Player";
    std::string npcTag = "NPC";
    std::string policeTag = "PoliceOfficer";
    platform::Ref<platform::KitVehicleAI> vehicleAI;
    platform::Vec3 position{0, 0, 0};  // box centre offset, in the car's axes
    platform::Vec3 boxSize{1, 1, 1};
    bool isPlayerDetected = false;

    void Start() override;
    void Update() override;
    static void Fields(platform::FieldList<CarSensor>& f);
};

}  // namespace game
