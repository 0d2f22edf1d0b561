#pragma once
// A wheel under its parent body: a raycast suspension with spring and damper, and tyre forces from
// slip through friction curves. Motor and brake torque spin the wheel; the road turns that into force.
#include <cstdint>
#include <initializer_list>
#include <utility>

#include "platform/physics/Collider.h"
#include "platform/physics/JointSpring.h"
#include "platform/physics/WheelFrictionCurve.h"
#include "platform/physics/WheelHit.h"

namespace platform {

class WheelCollider : public Collider {
public:
    WheelCollider();

    Vec3 center{0, 0, 0};  // top of the suspension, in the object's frame
    float radius = 0.5f;
    float suspensionDistance = 0.3f;
    JointSpring suspensionSpring;
    float mass = 20;
    float wheelDampingRate = 0.25f;  // newton metre seconds per radian, on the wheel's spin
    // Rolling resistance, as a share of the load.
    float rollingResistance = 0.015f;
    WheelFrictionCurve forwardFriction;
    WheelFrictionCurve sidewaysFriction;

    // Set by game code each step.
    float motorTorque = 0;
    float brakeTorque = 0;
    float steerAngle = 0;  // degrees about the object's up axis

    float rpm() const;
    bool isGrounded() const { return grounded_; }
    // False, with hit cleared, when the wheel is in the air.
    bool GetGroundHit(WheelHit& hit) const;
    // Centre and rotation of the wheel (steer and spin included), for the visual model.
    void GetWorldPose(Vec3& position, Quat& rotation) const;
    // Puts each visual model where its wheel is; pairs with either one missing are skipped.
    static void PlaceModels(std::initializer_list<std::pair<const WheelCollider*, Transform*>> wheels);
    // Load on the suspension divided by gravity.
    float sprungMass() const;
    // Current suspension extension: 0 fully compressed, suspensionDistance fully extended.
    float suspensionExtension() const { return extension_; }
    Rigidbody* parentBody() const { return body_; }
    // Whether the last step found this wheel on the collider (even one that has since gone).
    bool StandsOn(const Collider* c) const { return grounded_ && hit_.collider == c; }

    ColliderShape Shape() const override { return {}; }
    void OnEnable() override;
    void OnDisable() override;

    static void Fields(FieldList<WheelCollider>& f);

    // Called by the physics world each step, each call for all wheels before the next: suspension,
    // tyre set-up, a few passes solving the tyre and brake contacts together, then the wrap-up.
    void BeginStep(float dt);
    void PrepareTyre(float dt);
    void SolveFriction(float dt);
    void EndStep(float dt);

private:
    Rigidbody* FindBody() const;
    void SolveTyre(float dt);

    Rigidbody* body_ = nullptr;
    std::uint64_t bodyGeneration_ = 0;
    bool grounded_ = false;
    WheelHit hit_;
    Collider* groundCollider_ = nullptr;
    Rigidbody* groundBody_ = nullptr;
    float extension_ = 0;
    float angularVelocity_ = 0;  // radians per second about the axle
    float spinAngle_ = 0;        // radians, for the pose
    float load_ = 0;
    // Impulses this step, accumulated across passes so each pass corrects the last.
    float longImpulse_ = 0;
    float latImpulse_ = 0;
    float longLimit_ = 0;
    float latLimit_ = 0;
    float longPeak_ = 0;
    float latPeak_ = 0;
    float longCompliance_ = 0;  // seconds per kilogram: slip velocity per unit of tyre force
    float latCompliance_ = 0;
    float brakeImpulse_ = 0;  // angular, accumulated across passes
    float brakeCap_ = 0;
    float inertia_ = 1;
    bool asleep_ = false;
    Vec3 forward_{0, 0, 1};
    Vec3 side_{1, 0, 0};
    Vec3 contact_{0, 0, 0};
};

}  // namespace platform
