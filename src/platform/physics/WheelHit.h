#pragma once
// A wheel's contact with the ground.
#include "platform/core/Math.h"

namespace platform {

class Collider;

struct WheelHit {
    Vec3 point{0, 0, 0};
    Vec3 normal{0, 0, 0};
    Vec3 forwardDir{0, 0, 0};
    Vec3 sidewaysDir{0, 0, 0};
    float force = 0;  // suspension load, newtons
    // Rolling direction: negative while driving harder than the road allows, positive while braking.
    float forwardSlip = 0;
    // Sideways: the slip angle in radians, positive when the contact slides to the wheel's right.
    float sidewaysSlip = 0;
    Collider* collider = nullptr;
};

}  // namespace platform
