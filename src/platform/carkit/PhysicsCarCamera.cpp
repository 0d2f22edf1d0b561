#include "platform/carkit/PhysicsCarCamera.h"

#include <algorithm>
#include <cmath>

#include "platform/carkit/PhysicsCar.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/data/ComponentRegistry.h"

namespace platform {

namespace {
float DeltaAngle(float from, float to) {
    float d = std::fmod(to - from, 360.0f);
    if (d > 180) d -= 360;
    if (d < -180) d += 360;
    return d;
}
}  // namespace

void PhysicsCarCamera::SetTarget(PhysicsCar* car) {
    if (playerCar.get() != car) initialised_ = false;
    playerCar = car;
}

float PhysicsCarCamera::Yaw() const {
    const Vec3 f = playerCar->transform()->forward();
    return std::atan2(f.x, f.z) * kRad2Deg;
}

void PhysicsCarCamera::ResetCameraVariables() {
    if (!playerCar) return;
    angle_ = Yaw();
    height_ = playerCar->transform()->position().y + TPSHeight;
    initialised_ = true;
}

void PhysicsCarCamera::SmoothResetCameraVariables() {
    if (!playerCar) return;
    if (!initialised_) {
        ResetCameraVariables();
        return;
    }
    const float dt = Time::deltaTime();
    angle_ += DeltaAngle(angle_, Yaw()) * std::clamp(TPSRotationDamping * dt, 0.0f, 1.0f);
    const float wantedHeight = playerCar->transform()->position().y + TPSHeight;
    height_ += (wantedHeight - height_) * std::clamp(TPSHeightDamping * dt, 0.0f, 1.0f);
}

void PhysicsCarCamera::FollowPose(Vec3& position, Quat& rotation) const {
    if (!playerCar) {
        position = transform()->position();
        rotation = transform()->rotation();
        return;
    }
    const Vec3 target = playerCar->transform()->position();
    const float a = angle_ * kDeg2Rad;
    const Vec3 back{std::sin(a), 0, std::cos(a)};
    position = target - back * TPSDistance;
    position.y = height_;
    const Vec3 look = target + Vec3(0, TPSLookAtHeight, 0) - position;
    rotation = glm::length(look) > 1e-4f ? glm::quatLookAtRH(-glm::normalize(look), Vec3(0, 1, 0))
                                         : transform()->rotation();
}

void PhysicsCarCamera::BlendFromPose(const Vec3& startPosition, const Quat& startRotation,
                                     float desiredDuration) {
    if (!playerCar) return;
    SmoothResetCameraVariables();
    Vec3 p;
    Quat q;
    FollowPose(p, q);
    float t = desiredDuration > 0 ? std::clamp(elapsedTime / desiredDuration, 0.0f, 1.0f) : 1.0f;
    t = t * t * (3 - 2 * t);
    transform()->SetPositionAndRotation(glm::mix(startPosition, p, t), glm::slerp(startRotation, q, t));
    elapsedTime += Time::deltaTime();
}

void PhysicsCarCamera::LateUpdate() {
    if (!playerCar) return;
    SmoothResetCameraVariables();
    Vec3 p;
    Quat q;
    FollowPose(p, q);
    transform()->SetPositionAndRotation(p, q);
}

void PhysicsCarCamera::Fields(FieldList<PhysicsCarCamera>& f) {
    f("playerCar", &PhysicsCarCamera::playerCar);
    f("TPSDistance", &PhysicsCarCamera::TPSDistance);
    f("TPSHeight", &PhysicsCarCamera::TPSHeight);
    f("TPSLookAtHeight", &PhysicsCarCamera::TPSLookAtHeight);
    f("TPSRotationDamping", &PhysicsCarCamera::TPSRotationDamping);
    f("TPSHeightDamping", &PhysicsCarCamera::TPSHeightDamping);
    f("elapsedTime", &PhysicsCarCamera::elapsedTime);
}

CD_COMPONENT(PhysicsCarCamera);

}  // namespace platform
