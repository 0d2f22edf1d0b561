#include "platform/carkit/PhysicsCarAI.h"

#include <algorithm>
#include <cmath>

#include "platform/carkit/PhysicsCar.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/data/ComponentRegistry.h"

namespace platform {

void PhysicsCarAI::Awake() {
    if (!carController) carController = GetComponent<PhysicsCar>();
}

void PhysicsCarAI::OnDisable() {
    if (carController) carController->DisableOverrideInputs();
}

void PhysicsCarAI::ChaseNavigationStep(float distanceToTarget) {
    OnChaseNavigationStep.Invoke(distanceToTarget);
}

void PhysicsCarAI::Drive(float throttle, float brake, float steer, float handbrake) {
    PhysicsCarInputs in;
    in.throttleInput = throttle;
    in.brakeInput = brake;
    in.steerInput = steer;
    in.handbrakeInput = handbrake;
    carController->OverrideInputs(in);
}

void PhysicsCarAI::FixedUpdate() {
    PhysicsCar* car = carController.get();
    if (!car) return;
    const float dt = Time::fixedDeltaTime();
    if (navigationMode != PhysicsCarAIMode::ChaseTarget || !targetChase) {
        Drive(0, 0, 0, 1);
        return;
    }
    const Vec3 pos = transform()->position();
    Vec3 to = targetChase->position() - pos;
    to.y = 0;
    distance_ = glm::length(to);
    const float speed = car->speed();  // km/h, signed

    if (distance_ > detectorRadius) {
        // Target lost: hold still.
        reversing_ = false;
        stuckTimer_ = 0;
        Drive(0, 0, 0, std::abs(speed) < 3 ? 1.0f : 0.0f);
        return;
    }

    const Vec3 local = transform()->InverseTransformDirection(to);
    const float angle = std::atan2(local.x, local.z) * kRad2Deg;  // positive: target to the right
    const float steerRange = std::max(car->steerAngle, 1.0f);

    if (reversing_) {
        reverseTimer_ -= dt;
        if (reverseTimer_ <= 0) {
            reversing_ = false;
            stuckTimer_ = 0;
        } else {
            // Backing out with the wheels turned away from the target swings the nose towards it.
            Drive(0, 1, -std::clamp(angle / steerRange, -1.0f, 1.0f), 0);
            return;
        }
    }

    ChaseNavigationStep(distance_);
    if (!car->canControl) return;

    const float steer = std::clamp(angle / steerRange, -1.0f, 1.0f);
    if (distance_ <= stopFollowDistance) {
        stuckTimer_ = 0;
        if (std::abs(speed) < 3) {
            Drive(0, 0, steer, 1);  // parked; the brake pedal would engage reverse
        } else {
            Drive(0, 1, steer, 0);
        }
        return;
    }
    // Speed that still lets the car stop at stopFollowDistance, lower when the target is behind.
    const float room = std::max(distance_ - stopFollowDistance, 0.0f);
    float wanted = std::min(maximumSpeed, std::sqrt(2 * approachDeceleration * room) * 3.6f);
    const float turn = std::abs(angle);
    if (turn > 30) wanted = std::min(wanted, std::max(25.0f, maximumSpeed * (1 - turn / 180)));
    float throttle = 0, brake = 0;
    if (speed < wanted) {
        throttle = std::clamp((wanted - speed) / 10, 0.3f, 1.0f);
    } else if (speed > wanted + 5) {
        brake = std::clamp((speed - wanted) / 20, 0.2f, 1.0f);
    }
    // Stuck: asking to move but not moving.
    if (throttle > 0 && std::abs(speed) < stuckSpeed) {
        stuckTimer_ += dt;
        if (stuckTimer_ > stuckTime) {
            reversing_ = true;
            reverseTimer_ = reverseTime;
        }
    } else {
        stuckTimer_ = 0;
    }
    Drive(throttle, brake, steer, 0);
}

void PhysicsCarAI::Fields(FieldList<PhysicsCarAI>& f) {
    f("carController", &PhysicsCarAI::carController);
    f("navigationMode", &PhysicsCarAI::navigationMode);
    f("targetChase", &PhysicsCarAI::targetChase);
    f("detectorRadius", &PhysicsCarAI::detectorRadius);
    f("stopFollowDistance", &PhysicsCarAI::stopFollowDistance);
    f("maximumSpeed", &PhysicsCarAI::maximumSpeed);
    f("approachDeceleration", &PhysicsCarAI::approachDeceleration);
    f("stuckSpeed", &PhysicsCarAI::stuckSpeed);
    f("stuckTime", &PhysicsCarAI::stuckTime);
    f("reverseTime", &PhysicsCarAI::reverseTime);
}

CD_COMPONENT(PhysicsCarAI);

}  // namespace platform
