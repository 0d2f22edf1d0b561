/*
 * Keeps a smoothed heading and height for the target vehicle and turns them into a camera pose
 * behind it. Each LateUpdate eases that state towards the vehicle, derives a pose with FollowPose
 * and writes it to the transform. BlendFromPose uses the same state and pose but mixes in a
 * starting pose, with elapsedTime as its clock. The state is snapped instead of eased the first
 * time and after a change of target.
 */
#include "platform/carkit/PhysicsCarCamera.h"

#include <algorithm>
#include <cmath>

#include "platform/carkit/PhysicsCar.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/data/ComponentRegistry.h"

namespace platform {

namespace {
// Signed shortest turn in degrees, within -180 to 180. From 350 to 10 the difference is -340,
// which becomes 20, so the camera does not swing the long way round.
float DeltaAngle(float from, float to) {
    float d = std::fmod(to - from, 360.0f);
    if (d > 180) d -= 360;
    if (d < -180) d += 360;
    return d;
}
}  // namespace

void PhysicsCarCamera::SetTarget(PhysicsCar* car) {
    // Only a different car drops the follow state; setting the same one again keeps the swing in
    // progress.
    if (playerCar.get() != car) initialised_ = false;
    playerCar = car;
}

float PhysicsCarCamera::Yaw() const {
    // Heading about the vertical axis: 0 along +z, 90 along +x. It needs a target, so callers
    // check playerCar first.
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
    // The share of the remaining turn taken this frame: damping 3 at 0.02 s gives 6%. The clamp
    // makes a long frame land on the target instead of overshooting.
    angle_ += DeltaAngle(angle_, Yaw()) * std::clamp(TPSRotationDamping * dt, 0.0f, 1.0f);
    const float wantedHeight = playerCar->transform()->position().y + TPSHeight;
    height_ += (wantedHeight - height_) * std::clamp(TPSHeightDamping * dt, 0.0f, 1.0f);
}

Vec3 PhysicsCarCamera::LookAtPoint() const {
    return playerCar->transform()->position() + Vec3(0, TPSLookAtHeight, 0);
}

CameraBoom PhysicsCarCamera::Boom(float minDistance) const {
    CameraBoom boom;
    boom.layers = CollisionLayers;
    boom.radius = CollisionRadius;
    boom.minDistance = minDistance;
    return boom;
}

void PhysicsCarCamera::FollowPose(Vec3& position, Quat& rotation) const {
    if (!playerCar) {
        position = transform()->position();
        rotation = transform()->rotation();
        return;
    }
    const Vec3 target = playerCar->transform()->position();
    const float a = angle_ * kDeg2Rad;
    // This points along the followed heading, so subtracting it puts the camera behind the
    // vehicle.
    const Vec3 back{std::sin(a), 0, std::cos(a)};
    position = target - back * TPSDistance;
    // The smoothed height replaces the vehicle's own, so bumps reach the camera damped.
    position.y = height_;
    const Vec3 lookAt = LookAtPoint();
    position = Boom(MinDistance).Place(lookAt, position);
    const Vec3 look = lookAt - position;
    // The direction is negated because quatLookAtRH aims local -z, while here +z must face the
    // vehicle. A nearly zero direction cannot be normalized, so the present rotation stays.
    rotation = glm::length(look) > 1e-4f ? glm::quatLookAtRH(-glm::normalize(look), Vec3(0, 1, 0))
                                         : transform()->rotation();
}

void PhysicsCarCamera::BlendFromPose(const Vec3& startPosition, const Quat& startRotation,
                                     float desiredDuration) {
    if (!playerCar) return;
    // Nothing here sets elapsedTime back, so a caller must zero it before starting another blend.
    if (elapsedTime <= 0) {
        ResetCameraVariables();
    } else {
        SmoothResetCameraVariables();
    }
    Vec3 p;
    Quat q;
    FollowPose(p, q);
    // A duration of zero or less goes straight to the follow pose.
    float t = desiredDuration > 0 ? std::clamp(elapsedTime / desiredDuration, 0.0f, 1.0f) : 1.0f;
    t = t * t * (3 - 2 * t);
    // Round the vehicle rather than straight across it: the way is blended as an angle about the point
    // looked at, with its distance and height, and the boom keeps it out of walls and the vehicle.
    const Vec3 lookAt = LookAtPoint();
    const Vec3 from = startPosition - lookAt, to = p - lookAt;
    const float fromAngle = std::atan2(from.x, from.z) * kRad2Deg,
                toAngle = std::atan2(to.x, to.z) * kRad2Deg;
    // Going through DeltaAngle takes the shorter side: from 170 to -170 is a turn of 20, so
    // halfway is 180.
    const float angle = (fromAngle + DeltaAngle(fromAngle, toAngle) * t) * kDeg2Rad;
    const float reach = glm::mix(glm::length(Vec2(from.x, from.z)), glm::length(Vec2(to.x, to.z)), t);
    const Vec3 wanted =
        lookAt + Vec3(std::sin(angle) * reach, glm::mix(from.y, to.y, t), std::cos(angle) * reach);
    // A start closer than MinDistance lowers the limit to its own distance, so a blend can begin
    // there.
    const Vec3 at = Boom(std::min(MinDistance, glm::length(from))).Place(lookAt, wanted);
    const Vec3 look = lookAt - at;
    const Quat facing =
        glm::length(look) > 1e-4f ? glm::quatLookAtRH(-glm::normalize(look), Vec3(0, 1, 0)) : q;
    // The view turns from where it looked towards the vehicle; by the end it is the follow view.
    transform()->SetPositionAndRotation(at, glm::slerp(glm::slerp(startRotation, facing, t), q, t));
    // Advanced last, so the first call of a timed blend is worked out at t = 0.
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
    f("CollisionLayers", &PhysicsCarCamera::CollisionLayers);
    f("CollisionRadius", &PhysicsCarCamera::CollisionRadius);
    f("MinDistance", &PhysicsCarCamera::MinDistance);
}

CD_COMPONENT(PhysicsCarCamera);

}  // namespace platform
