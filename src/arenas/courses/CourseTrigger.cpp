/*
 * Turns physics callbacks into one outcome per arming: a ridden bike goes to the derived class
 * through OnBike, any other state makes the course say a bike is needed.
 */
#include "arenas/courses/CourseTrigger.h"

#include "arenas/courses/CheckpointsSystem.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "vehicles/DriveVehicles.h"

namespace game {

using namespace platform;

void CourseTrigger::OnTriggerEnter(Collider& other) {
    if (other.gameObject()->GetComponent<DriveVehicles>()) isPlayerEnteredInsideTrigger = true;
}

void CourseTrigger::OnTriggerStay(Collider& other) {
    // The lookup covers the collider's own object, not its parents, so a part without the driving
    // component gives no result.
    DriveVehicles* d = other.gameObject()->GetComponent<DriveVehicles>();
    if (!d || !isPlayerEnteredInsideTrigger) return;
    isPlayerEnteredInsideTrigger = false;  // one result per entry
    if (d->IsBikeDriving) {
        OnBike(*d);
    } else if (CheckpointsSystem* course = checkPointSystem.get()) {
        course->InfoNeedBike();
    }
}

void CourseTrigger::OnTriggerExit(Collider& other) {
    if (!other.gameObject()->CompareTag("Player")) return;
    isPlayerEnteredInsideTrigger = true;
    if (CheckpointsSystem* course = checkPointSystem.get()) course->TurnOffUI();
}

}  // namespace game
