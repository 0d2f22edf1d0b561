/*
 * Keeps a probe volume in front of a followed object and records whether something solid is in it.
 * Start and Update move the probe, while FixedUpdate sets canSpawnCar and the trigger callbacks
 * clear it, so the flag is meaningful only after the physics step.
 */
#include "cheats/CheatCarSpawner.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/physics/Collider.h"

namespace game {

using namespace platform;

void CheatCarSpawner::Fields(FieldList<CheatCarSpawner>& f) {
    f("objectToFollow", &CheatCarSpawner::objectToFollow);
    f("spawnDistance", &CheatCarSpawner::spawnDistance);
}
CD_COMPONENT(CheatCarSpawner);

void CheatCarSpawner::Start() {
    Follow();
}

void CheatCarSpawner::Follow() {
    const Transform* target = objectToFollow.get();
    if (!target) return;
    myPosition = target->position();
    myDirection = target->forward();
    // With the target at the origin facing +z and a distance of 5, the probe stands at (0, 0, 5)
    // and looks back along -z.
    spawnPos = myPosition + spawnDistance * myDirection;
    transform()->SetPosition(spawnPos);
    transform()->LookAt(myPosition);
}

void CheatCarSpawner::Update() {
    Follow();
}

void CheatCarSpawner::FixedUpdate() {
    // Cleared again by whatever the physics step finds in the volume.
    canSpawnCar = true;
}

void CheatCarSpawner::Blocks(const Collider& other) {
    if (other.isTrigger || other.CompareTag("VehicleArea")) return;
    canSpawnCar = false;
}

void CheatCarSpawner::OnTriggerEnter(Collider& other) {
    Blocks(other);
}

// Stay is needed as well as enter: the flag is set anew each fixed step, so an obstacle that
// merely remains inside has to clear it again.
void CheatCarSpawner::OnTriggerStay(Collider& other) {
    Blocks(other);
}

}  // namespace game
