#pragma once
// The car-physics kit's follow camera: it sits behind and above its target vehicle at the third-person
// distance and height, swinging round smoothly. Its transform is the camera's; a Camera component on
// the same object renders from it. A controller can blend it in from another camera's pose. It is kept
// out of walls and out of the vehicle itself, pulled in along the line to the point it looks at.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/physics/CameraBoom.h"
#include "platform/physics/LayerMask.h"

namespace platform {

template <class T>
class FieldList;
class PhysicsCar;

class PhysicsCarCamera : public Component {
public:
    Ref<PhysicsCar> playerCar;  // the target vehicle
    float TPSDistance = 6.5f;
    float TPSHeight = 2.2f;
    float TPSLookAtHeight = 1.0f;
    float TPSRotationDamping = 3;  // per second
    float TPSHeightDamping = 6;    // per second
    float elapsedTime = 0;         // seconds into a blend
    LayerMask CollisionLayers = ~(1 << 2);
    float CollisionRadius = 0.4f;
    float MinDistance = 1.5f;

    void SetTarget(PhysicsCar* car);
    // Snaps the follow state to the target, so the next follow starts without a swing.
    void ResetCameraVariables();
    // Smoothly moves the follow state towards the target (one frame's worth); used while blending.
    void SmoothResetCameraVariables();
    // Where the normal follow would put the camera now, kept out of walls and the vehicle.
    void FollowPose(Vec3& position, Quat& rotation) const;
    // Places the camera between a starting pose and the follow pose, elapsedTime / desiredDuration of
    // the way (eased), and advances elapsedTime by the frame time. A blend that starts (elapsedTime 0)
    // aims at the pose right behind the vehicle, whatever the follow state held before.
    void BlendFromPose(const Vec3& startPosition, const Quat& startRotation, float desiredDuration);

    void LateUpdate() override;
    static void Fields(FieldList<PhysicsCarCamera>& f);

private:
    float Yaw() const;
    Vec3 LookAtPoint() const;
    CameraBoom Boom(float minDistance) const;
    float angle_ = 0;   // degrees
    float height_ = 0;  // world y
    bool initialised_ = false;
};

}  // namespace platform
