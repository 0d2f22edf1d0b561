/*
 * Runs an endless sequence of passes that fill and free two car slots. A pass gathers the
 * waypoints near the player, waits, spawns into free slots at the ends of that list, then releases
 * cars that vanished, were taken over or went out of range. One slot index addresses storeCarAi,
 * isSpawnedfirst and shouldSpawnLastWaypoint together; SpawnVehicle fills the first two, while
 * RemoveCar resets them and sets the third for the slot's next car.
 */
#include "traffic/GenerateVehicleAi.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Instantiate.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/kit/ai/KitVehicleAI.h"
#include "platform/kit/ai/KitWaypointPath.h"
#include "platform/physics/Physics.h"
#include "traffic/WaypointMath.h"
#include "vehicles/CarTransitionSetup.h"

namespace game {

using namespace platform;

void GenerateVehicleAi::Fields(FieldList<GenerateVehicleAi>& f) {
    f("timeStep", &GenerateVehicleAi::timeStep);
    f("player", &GenerateVehicleAi::player);
    f("mountainWaypoints", &GenerateVehicleAi::mountainWaypoints);
    f("generateVehicleAis", &GenerateVehicleAi::generateVehicleAis);
    f("carAIs", &GenerateVehicleAi::carAIs);
    f("range", &GenerateVehicleAi::range);
    f("DontSpawnOn", &GenerateVehicleAi::DontSpawnOn);
    f("index1", &GenerateVehicleAi::index1);
    f("index2", &GenerateVehicleAi::index2);
}
CD_COMPONENT(GenerateVehicleAi);

void GenerateVehicleAi::Start() {
    // The passes use both indices as array subscripts without checking them again, so a bad pair
    // must stop the sequence from starting. The swapped pair 1 and 0 is accepted too.
    if (!ValidSlot(index1) || !ValidSlot(index2) || index1 == index2) {
        Log::Error("GenerateVehicleAi {}: slots {} and {} must be 0 and 1", name(), index1, index2);
        return;
    }
    StartSequence(manualTimeUpdate());
}

Sequence GenerateVehicleAi::manualTimeUpdate() {
    for (;;) co_await generateVehicle();
}

// Reads both objects without a null test: callers check player and the object first.
float GenerateVehicleAi::DistanceToPlayer(const GameObject* go) const {
    return glm::length(go->transform()->position() - player->transform()->position());
}

Sequence GenerateVehicleAi::generateVehicle() {
    nearestWayPoints.clear();
    if (player) {
        for (const Ref<GameObject>& wp : generateVehicleAis) {
            if (wp && DistanceToPlayer(wp.get()) < range) nearestWayPoints.push_back(wp);
        }
    }
    // This wait comes before every exit of the pass. Without it, a missing player would make the
    // loop in manualTimeUpdate spin without ever pausing.
    co_await WaitForSeconds{timeStep};
    if (!player) co_return;
    // Waypoints destroyed during the wait drop out.
    std::erase_if(nearestWayPoints, [](const Ref<GameObject>& r) { return !r; });
    // With waypoints 0 to 5 in the list, index1 spawns at 5 with 4 as its alternative, and index2
    // at 0 with 1 as its alternative. Both cars face along the list, from 4 to 5 and from 0 to 1.
    // Distances are measured afresh because the player may have moved during the wait.
    if (nearestWayPoints.size() >= 6) {
        GameObject* first = nearestWayPoints.front().get();
        GameObject* last = nearestWayPoints.back().get();
        GameObject* lastButOne = nearestWayPoints[nearestWayPoints.size() - 2].get();
        GameObject* second = nearestWayPoints[1].get();
        const float toLast = DistanceToPlayer(last), toFirst = DistanceToPlayer(first);
        if (toLast < range && !isSpawnedfirst[static_cast<std::size_t>(index1)])
            SpawnVehicle(last, lastButOne, last, lastButOne, index1,
                         shouldSpawnLastWaypoint[static_cast<std::size_t>(index1)]);
        if (toFirst < range && !isSpawnedfirst[static_cast<std::size_t>(index2)])
            SpawnVehicle(first, first, second, second, index2,
                         shouldSpawnLastWaypoint[static_cast<std::size_t>(index2)]);
    }
    // Runs backwards so that an erase shifts only entries already checked. The count that remains
    // decides the spawn rule for a car the player has taken over.
    for (std::size_t k = nearestWayPoints.size(); k-- > 0;) {
        if (DistanceToPlayer(nearestWayPoints[k].get()) > range)
            nearestWayPoints.erase(nearestWayPoints.begin() + static_cast<std::ptrdiff_t>(k));
    }
    for (int slot : {index1, index2}) {
        CarTransitionSetup* car = storeCarAi[static_cast<std::size_t>(slot)].get();
        if (!car) {
            // Gone some other way (wrecked and cleared, or destroyed by another owner).
            if (isSpawnedfirst[static_cast<std::size_t>(slot)]) RemoveCar(slot, false, false);
            continue;
        }
        // The car stays in the world and only the slot is given up. With 8 waypoints left the
        // slot's next car uses the last-but-one waypoint; with 9 it uses the normal end.
        if (car->IsPlayerDriving) {
            RemoveCar(slot, false, nearestWayPoints.size() < 9);
        } else if (DistanceToPlayer(car->gameObject()) > range) {
            RemoveCar(slot, true, false);
        }
    }
}

// Any early return leaves the slot's flag unset, so a later pass tries again.
void GenerateVehicleAi::SpawnVehicle(GameObject* spawnPosition, GameObject* nearestWayPoint,
                                     GameObject* nextWayPoint, GameObject* positionRightPosition, int index,
                                     bool shouldLastWaypoint) {
    if (!ValidSlot(index) || carAIs.empty()) return;
    const Quat rotation = LookRotation(
        DirectionOrZero(nearestWayPoint->transform()->position(), nextWayPoint->transform()->position()));
    const bool blocked = Physics::CheckSphere(spawnPosition->transform()->position(), 20, DontSpawnOn);
    GameObject* place = spawnPosition;
    // The flag takes priority over the blocked test and puts the car on the last-but-one waypoint,
    // whichever slot it is for.
    if (shouldLastWaypoint && nearestWayPoints.size() >= 2) {
        place = nearestWayPoints[nearestWayPoints.size() - 2].get();
    } else if (blocked) {
        place = positionRightPosition;
    }
    const Ref<CarTransitionSetup>& templ =
        carAIs[static_cast<std::size_t>(Random::Index(static_cast<int>(carAIs.size())))];
    if (!templ) {
        Log::Warning("GenerateVehicleAi {}: a car template is missing", name());
        return;
    }
    CarTransitionSetup* clone =
        Instantiate(templ.get(), place->transform()->position(), rotation, transform());
    if (!clone) return;
    // The waypoint number comes from the object's name; a negative result falls back to the path's
    // closest waypoint, or to 0 when no path is set.
    int n = WaypointNumberOf(place->name);
    if (n < 0) {
        Log::Warning("GenerateVehicleAi {}: waypoint '{}' carries no number", name(), place->name);
        n = mountainWaypoints ? mountainWaypoints->GetClosestWaypoint(place->transform()->position()) : 0;
    }
    if (KitVehicleAI* ai = clone->GetComponent<KitVehicleAI>()) {
        ai->VehicleSpeed = 3;
        ai->WaypointPath = mountainWaypoints;
        ai->CurrentWaypoint = n;
        ai->PlanRouteToCurrentWaypoint();
    } else {
        Log::Warning("GenerateVehicleAi {}: car {} has no vehicle AI", name(), clone->name());
    }
    storeCarAi[static_cast<std::size_t>(index)] = clone;
    isSpawnedfirst[static_cast<std::size_t>(index)] = true;
}

void GenerateVehicleAi::RemoveCar(int index, bool shouldDestroy, bool shoudlSpawn) {
    if (!ValidSlot(index)) return;
    const std::size_t i = static_cast<std::size_t>(index);
    // Destroy has to come before the slot is cleared, since the slot supplies the object to
    // destroy.
    if (shouldDestroy && storeCarAi[i]) Destroy(storeCarAi[i]->gameObject());
    isSpawnedfirst[i] = false;
    storeCarAi[i] = nullptr;
    shouldSpawnLastWaypoint[i] = shoudlSpawn;
}

// True means something on the DontSpawnOn layers is within the sphere, so the point is occupied.
bool GenerateVehicleAi::checkSpawnnableOnPoint(const Vec3& position, float radius) const {
    return Physics::CheckSphere(position, radius, DontSpawnOn);
}

}  // namespace game
