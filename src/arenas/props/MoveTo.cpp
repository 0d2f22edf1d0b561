/*
 * Drives a prop between two points with a small state machine in Update. takeAction tells which
 * end is due next; reaching that end picks the new target and speed, and starts a pause that holds
 * the prop until its wait is over. Travel is reckoned from at_, which Start takes from the
 * transform, and not from the transform's position in later frames.
 */
#include "arenas/props/MoveTo.h"

#include <glm/geometric.hpp>

#include "arenas/props/MoveToward.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/data/ComponentRegistry.h"

namespace game {

using namespace platform;

void MoveTo::Fields(FieldList<MoveTo>& f) {
    f("pointA", &MoveTo::pointA);
    f("pointB", &MoveTo::pointB);
    f("OutSpeed", &MoveTo::OutSpeed);
    f("InSpeed", &MoveTo::InSpeed);
    f("InDelay", &MoveTo::InDelay);
    f("OutDelay", &MoveTo::OutDelay);
    f("targetPos", &MoveTo::targetPos);
    f("targetSpeed", &MoveTo::targetSpeed);
    f("takeAction", &MoveTo::takeAction);
    f("shouldMove", &MoveTo::shouldMove);
}
CD_COMPONENT(MoveTo);

void MoveTo::Start() {
    at_ = transform()->position();
    if (pointA) targetPos = pointA->position();
    targetSpeed = InSpeed;
}

void MoveTo::Update() {
    if (!pointA || !pointB) return;
    const Vec3 at = at_;
    // Flipping takeAction on arrival keeps the next frames, still within 0.5 m of the end, from
    // starting the pause again.
    if (glm::distance(at, pointA->position()) < kArrived && !takeAction) {
        StartSequence(Pause(OutDelay));
        targetPos = pointB->position();
        targetSpeed = OutSpeed;
        takeAction = true;
    }
    if (glm::distance(at, pointB->position()) < kArrived && takeAction) {
        StartSequence(Pause(InDelay));
        targetPos = pointA->position();
        targetSpeed = InSpeed;
        takeAction = false;
    }
    if (!shouldMove) return;
    // The step grows with the frame time: at 5 m/s a 0.02 s frame moves the prop 0.1 m at most.
    at_ = MoveToward(at, targetPos, targetSpeed * Time::deltaTime());
    PlaceProp(*transform(), at_);
}

Sequence MoveTo::Pause(float seconds) {
    shouldMove = false;
    co_await WaitForSeconds{seconds};
    shouldMove = true;
}

}  // namespace game
