/*
 * Converts between Euler degrees and quaternions and measures the angle between rotations.
 */
#include "platform/core/Math.h"

#include <cmath>

namespace platform {

Quat QuatFromEuler(const Vec3& d) {
    const Quat qy = glm::angleAxis(d.y * kDeg2Rad, Vec3(0, 1, 0));
    const Quat qx = glm::angleAxis(d.x * kDeg2Rad, Vec3(1, 0, 0));
    const Quat qz = glm::angleAxis(d.z * kDeg2Rad, Vec3(0, 0, 1));
    return glm::normalize(qy * qx * qz);
}

// fmod keeps the sign, so -90 becomes 270. A tiny negative angle plus 360 can round to 360 itself,
// hence the snap to 0.
static float Wrap360(float a) {
    a = std::fmod(a, 360.0f);
    if (a < 0) a += 360.0f;
    if (a >= 359.9999f) a = 0;
    return a;
}

Vec3 EulerFromQuat(const Quat& qIn) {
    // Inverse of R = Ry * Rx * Rz.
    const glm::mat3 m = glm::mat3_cast(glm::normalize(qIn));
    // m[col][row]
    const float sx = -m[2][1];
    float x, y, z;
    if (std::fabs(sx) < 0.99999f) {
        x = std::asin(glm::clamp(sx, -1.0f, 1.0f));
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: fold roll into yaw.
        x = sx > 0 ? 1.5707963f : -1.5707963f;
        // Gives yaw minus roll at pitch 90 and yaw plus roll at -90: pitch 90, yaw 30, roll 10
        // returns as 90, 20, 0.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0;
    }
    return {Wrap360(x * kRad2Deg), Wrap360(y * kRad2Deg), Wrap360(z * kRad2Deg)};
}

// q and -q are the same rotation, hence fabs; min keeps rounding above 1 from making acos return
// NaN.
float QuatAngle(const Quat& a, const Quat& b) {
    const float d = std::fabs(glm::dot(glm::normalize(a), glm::normalize(b)));
    return 2.0f * std::acos(glm::min(d, 1.0f)) * kRad2Deg;
}

}  // namespace platform
