/*
 * Turns the ball's entry into this trigger into a goal report to the football mission, passing on
 * the car that the ball holds.
 */
#include "arenas/football/Goal.h"

#include "arenas/football/CarBallPhysics.h"
#include "arenas/football/FootBallMission.h"
#include "platform/core/GameObject.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/physics/Collider.h"

namespace game {

using namespace platform;

void Goal::Fields(FieldList<Goal>& f) {
    f("footBallMission", &Goal::footBallMission);
}
CD_COMPONENT(Goal);

void Goal::OnTriggerEnter(Collider& other) {
    // The collider that enters may sit on a child of the ball, so the search also climbs its
    // parents.
    CarBallPhysics* ball = other.gameObject()->GetComponentInParent<CarBallPhysics>();
    if (!ball || !footBallMission) return;
    footBallMission->OnGoal(ball->carController.get());
}

}  // namespace game
