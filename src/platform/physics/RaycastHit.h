#pragma once
// Result of a ray query.
#include "platform/core/Math.h"

namespace platform {

class Collider;
class Rigidbody;
class Transform;

struct RaycastHit {
    Vec3 point{0, 0, 0};
    Vec3 normal{0, 0, 0};
    float distance = 0;
    Collider* collider = nullptr;
    Rigidbody* rigidbody() const;
    Transform* transform() const;
};

}  // namespace platform
