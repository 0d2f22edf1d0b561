#pragma once
// The start point of one mode in the main game: where the player is put and, optionally, which kind of
// vehicle is spawned for them and where.
#include "frame/modes/ModeType.h"
#include "frame/modes/VehicleType.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace platform {
class Transform;
}  // namespace platform

namespace game {

class ModeSpawn : public platform::Component {
public:
    ModeType modeType = ModeType::Nothing;
    VehicleType vehicleType = VehicleType::FourWheelers;
    platform::Ref<platform::Transform> PlayerSpawnPosition;
    platform::Ref<platform::Transform> VehicleSpawnPosition;
    bool spawnVehicle = true;

    static void Fields(platform::FieldList<ModeSpawn>& f);
};

}  // namespace game
