/*
 * Ties an officer to the arrest event: Start subscribes to the static
 * PoliceCarSpawner::OnArrested, the handler sets two flags, and OnDestroy unsubscribes before the
 * base class is torn down.
 */
#include "police/PolicePatrolAI.h"

#include "platform/data/ComponentRegistry.h"
#include "police/PoliceCarSpawner.h"

namespace game {

CD_COMPONENT(PolicePatrolAI);

void PolicePatrolAI::Fields(platform::FieldList<PolicePatrolAI>& f) {
    f.Inherit<platform::KitPatrolAI>();
}

void PolicePatrolAI::Start() {
    KitPatrolAI::Start();
    PoliceCarSpawner::OnArrested.Add(this, &PolicePatrolAI::OnArrested);
    listening_ = true;
}

void PolicePatrolAI::OnDestroy() {
    // An officer destroyed before its Start never subscribed.
    if (listening_) PoliceCarSpawner::OnArrested.Remove(this, &PolicePatrolAI::OnArrested);
    listening_ = false;
    KitPatrolAI::OnDestroy();
}

void PolicePatrolAI::OnArrested() {
    ShouldPlayerAttack = false;
    HasArrested = true;
}

}  // namespace game
