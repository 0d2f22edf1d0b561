#pragma once
// One step of a prop's travel: towards the target by at most maxStep, stopping exactly on it.
#include <glm/geometric.hpp>

#include "platform/core/Math.h"

namespace game {

inline platform::Vec3 MoveToward(platform::Vec3 from, platform::Vec3 to, float maxStep) {
    const platform::Vec3 d = to - from;
    const float len = glm::length(d);
    if (len <= maxStep || len < 1e-6f) return to;
    return from + d * (maxStep / len);
}

}  // namespace game
