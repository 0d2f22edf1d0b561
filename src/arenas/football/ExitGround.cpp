/*
 * Turns contact with the trigger into a single request to the mission: isEntered arms it, and the
 * next stay step of an object with DriveVehicles spends it.
 */
#include "arenas/football/ExitGround.h"

#include "arenas/football/FootBallMission.h"
#include "platform/core/GameObject.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/physics/Collider.h"
#include "vehicles/DriveVehicles.h"

namespace game {

using namespace platform;

void ExitGround::Fields(FieldList<ExitGround>& f) {
    f("footBallMission", &ExitGround::footBallMission);
    f("isEntered", &ExitGround::isEntered);
}
CD_COMPONENT(ExitGround);

void ExitGround::OnTriggerEnter(Collider& other) {
    if (other.gameObject()->GetComponent<DriveVehicles>()) isEntered = true;
}

void ExitGround::OnTriggerStay(Collider& other) {
    if (!isEntered || !other.gameObject()->GetComponent<DriveVehicles>()) return;
    // Spent before the call, so the later stay steps of the same visit ask nothing more.
    isEntered = false;
    if (footBallMission) footBallMission->exitUIEnable();
}

void ExitGround::OnTriggerExit(Collider& other) {
    if (other.gameObject()->CompareTag("Player")) isEntered = true;
}

}  // namespace game
