#pragma once
// Vector types and the few angle helpers the engine needs. World: right-handed, y up, metres.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>

namespace platform {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    bool operator==(const Color&) const = default;
};

inline constexpr float kDeg2Rad = 0.017453292519943295f;
inline constexpr float kRad2Deg = 57.29577951308232f;

// Euler angles in degrees, applied z, then x, then y (roll, pitch, yaw), as designers expect.
Quat QuatFromEuler(const Vec3& degrees);
Vec3 EulerFromQuat(const Quat& q);  // each angle in [0, 360)

// Angle in degrees between two rotations.
float QuatAngle(const Quat& a, const Quat& b);

// The vector with its height dropped: a direction or distance along the ground.
inline Vec3 Flat(const Vec3& v) {
    return {v.x, 0, v.z};
}

inline Vec3 Forward() {
    return {0, 0, 1};
}
inline Vec3 Up() {
    return {0, 1, 0};
}
inline Vec3 Right() {
    return {1, 0, 0};
}

}  // namespace platform
