#pragma once
// One step of a prop's travel: towards the target by at most maxStep, stopping exactly on it.
#include <glm/geometric.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Transform.h"
#include "platform/physics/Rigidbody.h"

namespace game {

inline platform::Vec3 MoveToward(platform::Vec3 from, platform::Vec3 to, float maxStep) {
    const platform::Vec3 d = to - from;
    const float len = glm::length(d);
    if (len <= maxStep || len < 1e-6f) return to;
    return from + d * (maxStep / len);
}

// Moves a prop to a point. A prop with a kinematic body travels there through the physics, so that what
// stands on it (a character, a car's wheels) is carried along rather than left behind.
inline void PlaceProp(platform::Transform& prop, platform::Vec3 to) {
    platform::Rigidbody* body = prop.gameObject()->GetComponent<platform::Rigidbody>();
    if (body && body->isKinematic) {
        body->MovePosition(to);
    } else {
        prop.SetPosition(to);
    }
}

}  // namespace game
