/*
 * Reads waypoint numbers out of names and turns directions into unit vectors and rotations, each
 * function returning a fixed fallback when its input gives no answer.
 */
#include "traffic/WaypointMath.h"

#include <cctype>
#include <cmath>

namespace game {

using namespace platform;

int WaypointNumberOf(const std::string& name) {
    std::size_t i = 0;
    while (i < name.size() && !std::isdigit(static_cast<unsigned char>(name[i]))) ++i;
    if (i == name.size()) return -1;
    long value = 0;
    for (; i < name.size() && std::isdigit(static_cast<unsigned char>(name[i])); ++i) {
        value = value * 10 + (name[i] - '0');
        // Checked after each digit, so a long digit run stops before value can overflow: 32767
        // passes, 32768 gives -1.
        if (value > 32767) return -1;
    }
    return static_cast<int>(value);
}

Vec3 DirectionOrZero(const Vec3& from, const Vec3& to) {
    const Vec3 d = to - from;
    const float len = glm::length(d);
    return len <= 1e-5f ? Vec3(0) : d / len;
}

Quat LookRotation(const Vec3& direction) {
    if (glm::length(direction) < 1e-6f) return Quat(1, 0, 0, 0);
    const Vec3 dir = glm::normalize(direction);
    Vec3 up(0, 1, 0);
    // Near vertical the world up is almost parallel to dir and can't fix the roll, so a horizontal
    // up replaces it.
    if (std::abs(dir.y) > 0.9999f) up = Vec3(0, 0, dir.y > 0 ? -1.0f : 1.0f);
    // quatLookAtRH looks down -z; our forward is +z.
    return glm::quatLookAtRH(-dir, up);
}

}  // namespace game
