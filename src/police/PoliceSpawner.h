#pragma once
// Armed police officers on foot round a wanted player: clones of one officer template placed at random
// free places of a box round the player, out of the camera's view; brought back near a player who ran
// off on foot; a dead officer removed a few seconds after it fell; all of them removed when the wanted
// level ends. At maxPoliceEntries officers a request to spawn more is refused.
#include <cstdint>
#include <vector>

#include "frame/singletons/SceneSingleton.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Sequence.h"
#include "platform/physics/LayerMask.h"

namespace platform {
class Camera;
class GameObject;
class KitPatrolAI;
template <class T>
class FieldList;
}  // namespace platform

namespace game {

class DriveVehicles;

class PoliceSpawner : public SceneSingleton<PoliceSpawner> {
public:
    // The officers alive now, and dead ones not yet removed.
    std::vector<platform::Ref<platform::KitPatrolAI>> patrolAIs;
    platform::Ref<platform::Camera> cam;  // the main camera when empty
    platform::Ref<platform::GameObject> PlayerPosition;
    platform::Ref<platform::KitPatrolAI> PoliceNpc;  // the officer template
    platform::LayerMask NotLayerSpawnOnLayer;        // what a spawn place keeps clear of
    float StartRunningAtDistance = 10;
    float attackAtDistance = 15;
    float spawnPositionRadius = 10;
    // Half extents of the spawn box in x and z round the player; y reaches upwards only.
    platform::Vec3 playerPoliceSpawnAreaSize{30, 0, 30};
    float destroyDelayPolice = 5;
    platform::Ref<DriveVehicles> driveVehicles;  // the first one in the scene when empty
    std::int32_t maxPoliceEntries = 8;

    // Officers at random valid places round the player, 0.2 s apart.
    platform::Sequence SpawnPoliceNpc(std::int32_t count);
    // One officer at each position, in order, 0.2 s apart.
    platform::Sequence SpawnPoliceNpc(std::vector<platform::Vec3> spawnPositions);
    platform::KitPatrolAI* spawnPolice(const platform::Vec3& position);
    // Every officer, alive or dead, at once.
    void RemovePoliceNpc();
    void HandleDeath(platform::KitPatrolAI* officer);

    platform::Vec3 IsPositionValidToSpawn();
    platform::Vec3 GetSpawnPosition() const;
    static bool InPlayerView(const platform::GameObject* view, const platform::Vec3& targetPosition);
    // Officers over 100 from a player on foot are brought back.
    void setPolicePositionOnDistance();
    // Officers counted against maxPoliceEntries (destroyed ones leave the list first).
    int OfficerCount();

    void Start() override;
    void Update() override;
    static void Fields(platform::FieldList<PoliceSpawner>& f);

private:
    platform::Sequence OnNpcDeath(platform::Ref<platform::KitPatrolAI> officer);
};

}  // namespace game
