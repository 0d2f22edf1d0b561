/*
 * Adds a crew drop to the kit's chase driver. Each chase step runs the base navigation, then
 * SpawnPolice tests whether the car has arrived and stopped; if so, a delayed sequence hands the
 * crew positions to PoliceSpawner.
 */
#include "police/PoliceCarAI.h"

#include "platform/carkit/PhysicsCar.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/physics/Rigidbody.h"
#include "police/PoliceSpawner.h"

namespace game {

using namespace platform;

namespace {
constexpr float kStoppedSpeedSq = 0.95f;  // (m/s)^2
}

CD_COMPONENT(PoliceCarAI);

void PoliceCarAI::Fields(FieldList<PoliceCarAI>& f) {
    f.Inherit<PhysicsCarAI>();
    f("policeSpawnPositions", &PoliceCarAI::policeSpawnPositions);
}

void PoliceCarAI::ChaseNavigationStep(float distanceToTarget) {
    PhysicsCarAI::ChaseNavigationStep(distanceToTarget);
    SpawnPolice(distanceToTarget);
}

void PoliceCarAI::SpawnPolice(float distanceToTarget) {
    PhysicsCar* car = carController.get();
    if (!car || !car->canControl) return;
    // Too far away is accepted only if the car is held short or stuck near the target.
    if (distanceToTarget > stopFollowDistance && !heldShort() && !stuckNearTarget()) return;
    const Rigidbody* rb = car->rigid();
    const Vec3 v = rb ? rb->velocity() : Vec3(0);
    // The limit is squared, about 0.97 m/s. A car without a body counts as stopped.
    if (glm::dot(v, v) > kStoppedSpeedSq) return;
    StartSequence(spawnPoliceDelay(1));
    // Also the latch: later calls return at the control test, so the crew is sent once.
    car->canControl = false;
}

Sequence PoliceCarAI::spawnPoliceDelay(float seconds) {
    co_await WaitForSeconds{seconds};
    std::vector<Vec3> positions;
    for (const Ref<Transform>& t : policeSpawnPositions) {
        if (t) positions.push_back(t->position());
    }
    // Set even when no spawner exists.
    crewOut_ = true;
    PoliceSpawner* spawner = PoliceSpawner::instance();
    if (!spawner) {
        Log::Warning("{}: no police spawner to let the crew out", gameObject()->name);
        co_return;
    }
    Log::Info("{} lets its crew out", gameObject()->name);
    StartSequence(spawner->SpawnPoliceNpc(std::move(positions)));
}

}  // namespace game
