/*
 * On start, finds the spawn point for the recorded mode, moves the player there and asks
 * VehicleSpawner for a vehicle if the spawn point wants one. It then resets the shared record to
 * Nothing, so the next start does not repeat the placement. A null spawn point runs through the
 * same calls and changes nothing.
 */
#include "frame/modes/ModesManager.h"

#include "frame/modes/VehicleSpawner.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/data/ComponentRegistry.h"

namespace game {

using namespace platform;

CD_COMPONENT(ModesManager);

void ModesManager::Fields(FieldList<ModesManager>& f) {
    f("modes", &ModesManager::modes);
    f("player", &ModesManager::player);
    f("modeSpawns", &ModesManager::modeSpawns);
}

void ModesManager::Start() {
    OnModeButtonClicked(CheckAvailableMode());
}

ModeSpawn* ModesManager::CheckAvailableMode() const {
    if (!modes) {
        Log::Error("ModesManager on '{}': modes is not set; staying in free roam", gameObject()->name);
        return nullptr;
    }
    if (modes->currentModeData == ModeType::Nothing) return nullptr;
    // Unset entries are skipped. With no match the result is null, so the recorded mode is not
    // reset.
    for (const auto& spawn : modeSpawns) {
        if (spawn && spawn->modeType == modes->currentModeData) return spawn.get();
    }
    return nullptr;
}

void ModesManager::OnModeButtonClicked(ModeSpawn* modeSpawn) {
    if (!modeSpawn) return;
    SetPlayerAndVehicleRotation(modeSpawn);
    // Reset even if the placement logged an error, so a spawn point that is set up incompletely is
    // not tried again.
    if (modes) modes->currentModeData = ModeType::Nothing;
}

void ModesManager::SetPlayerAndVehicleRotation(ModeSpawn* modeSpawn) {
    if (!modeSpawn) return;
    if (!player) {
        Log::Error("ModesManager on '{}': player is not set", gameObject()->name);
    } else if (!modeSpawn->PlayerSpawnPosition) {
        Log::Error("ModeSpawn on '{}': PlayerSpawnPosition is not set", modeSpawn->gameObject()->name);
    } else {
        player->SetPosition(modeSpawn->PlayerSpawnPosition->position());
        player->SetRotation(modeSpawn->PlayerSpawnPosition->rotation());
    }
    // Reached even when the player could not be moved: the two halves fail independently.
    if (!modeSpawn->spawnVehicle) return;
    VehicleSpawner* spawner = VehicleSpawner::instance();
    if (!spawner) {
        Log::Error("ModeSpawn on '{}' wants a vehicle but there is no VehicleSpawner",
                   modeSpawn->gameObject()->name);
        return;
    }
    if (!modeSpawn->VehicleSpawnPosition) {
        Log::Error("ModeSpawn on '{}': VehicleSpawnPosition is not set", modeSpawn->gameObject()->name);
        return;
    }
    spawner->SpawnRandomVehicle(modeSpawn->vehicleType, modeSpawn->VehicleSpawnPosition.get());
}

}  // namespace game
