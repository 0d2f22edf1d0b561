/*
 * Exposes the spawn point's settings by name and adds no behaviour; ModesManager reads them when
 * it places the player, and hands the vehicle kind to VehicleSpawner.
 */
#include "frame/modes/ModeSpawn.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/data/ComponentRegistry.h"

namespace game {

using namespace platform;

CD_COMPONENT(ModeSpawn);

void ModeSpawn::Fields(FieldList<ModeSpawn>& f) {
    f("modeType", &ModeSpawn::modeType);
    f("vehicleType", &ModeSpawn::vehicleType);
    f("PlayerSpawnPosition", &ModeSpawn::PlayerSpawnPosition);
    f("VehicleSpawnPosition", &ModeSpawn::VehicleSpawnPosition);
    f("spawnVehicle", &ModeSpawn::spawnVehicle);
}

}  // namespace game
