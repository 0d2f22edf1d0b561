#include "platform/physics/WheelCollider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsInternal.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace platform {

using detail::Access;
using detail::ToBt;
using detail::ToVec;

namespace {
// Below this ground speed slip ratios and angles are measured against it instead, so that a
// crawling wheel does not report huge slips from tiny velocities.
constexpr float kSlipSpeed = 1.0f;

btRigidBody* BodyOf(Rigidbody* rb) {
    if (!rb) return nullptr;
    detail::BodyRec* r = Access::Rec(*rb);
    return r && r->body && r->inWorld ? r->body.get() : nullptr;
}

// The ground pushed back by the wheel: a dynamic body only. Its motion is read from any body, so that a
// car held by its brakes on a kinematic platform is carried along by it.
btRigidBody* DynamicBodyOf(Rigidbody* rb) {
    btRigidBody* b = BodyOf(rb);
    return b && !rb->isKinematic ? b : nullptr;
}

// Inverse effective mass of a body at a point along a direction.
btScalar InverseMassAlong(const btRigidBody& b, const btVector3& rel, const btVector3& dir) {
    const btVector3 arm = rel.cross(dir);
    return b.getInvMass() + arm.dot(b.getInvInertiaTensorWorld() * arm);
}

Vec3 PointVelocity(const btRigidBody* b, const Vec3& p) {
    if (!b) return Vec3(0);
    return ToVec(b->getVelocityInLocalPoint(ToBt(p) - b->getCenterOfMassPosition()));
}

}  // namespace

WheelCollider::WheelCollider() {
    sidewaysFriction.extremumSlip = 0.2f;
    sidewaysFriction.extremumValue = 1;
    sidewaysFriction.asymptoteSlip = 0.5f;
    sidewaysFriction.asymptoteValue = 0.75f;
}

void WheelCollider::OnEnable() {
    PhysicsWorld::Get().Add(*this);
    body_ = FindBody();
    extension_ = suspensionDistance;
}

void WheelCollider::OnDisable() {
    if (PhysicsWorld* w = PhysicsWorld::Find()) w->Remove(*this);
    grounded_ = false;
    hit_ = WheelHit{};
    body_ = nullptr;
}

Rigidbody* WheelCollider::FindBody() const {
    for (Transform* t = transform(); t; t = t->parent()) {
        for (const auto& c : t->gameObject()->components()) {
            if (auto* rb = dynamic_cast<Rigidbody*>(c.get())) {
                if (Access::Rec(*rb)) return rb;
            }
        }
    }
    return nullptr;
}

float WheelCollider::rpm() const {
    return angularVelocity_ * 60.0f / 6.2831853f;
}

bool WheelCollider::GetGroundHit(WheelHit& hit) const {
    if (!grounded_) {
        hit = WheelHit{};
        return false;
    }
    hit = hit_;
    // The ground may have been disabled since the step.
    if (hit.collider && !hit.collider->isActiveAndEnabled()) hit.collider = nullptr;
    return true;
}

void WheelCollider::GetWorldPose(Vec3& position, Quat& rotation) const {
    const Transform* t = transform();
    const Quat rot = t->rotation();
    const Vec3 up = rot * Vec3(0, 1, 0);
    position = t->TransformPoint(center) - up * extension_;
    rotation = rot * glm::angleAxis(steerAngle * kDeg2Rad, Vec3(0, 1, 0)) *
               glm::angleAxis(spinAngle_, Vec3(1, 0, 0));
}

void WheelCollider::PlaceModels(std::initializer_list<std::pair<const WheelCollider*, Transform*>> wheels) {
    for (const auto& [wheel, model] : wheels) {
        if (!wheel || !model) continue;
        Vec3 p;
        Quat q;
        wheel->GetWorldPose(p, q);
        model->SetPositionAndRotation(p, q);
    }
}

float WheelCollider::sprungMass() const {
    const float g = glm::length(Physics::gravity);
    return g > 0 ? load_ / g : 0;
}

void WheelCollider::BeginStep(float dt) {
    const std::uint64_t generation = PhysicsWorld::Get().bodyGeneration();
    if (generation != bodyGeneration_ || !body_ || !Access::Rec(*body_) ||
        !transform()->IsChildOf(body_->transform())) {
        body_ = FindBody();
        bodyGeneration_ = generation;
    }
    grounded_ = false;
    load_ = 0;
    longImpulse_ = latImpulse_ = brakeImpulse_ = 0;
    groundCollider_ = nullptr;
    groundBody_ = nullptr;
    btRigidBody* body = BodyOf(body_);
    if (!body) {
        extension_ = suspensionDistance;
        hit_ = WheelHit{};
        asleep_ = true;
        return;
    }
    const bool dynamic = !body_->isKinematic;
    if (dynamic && !body->isActive()) {
        // A parked car sleeps until it is driven; its wheels keep their last contact meanwhile.
        if (motorTorque == 0) {
            grounded_ = hit_.collider != nullptr;
            load_ = hit_.force;
            asleep_ = true;
            return;
        }
        body->activate(true);
    }
    asleep_ = false;

    // The wheel rides on the body where the simulation has it: an interpolated transform shows the
    // body up to a step behind, and rays cast from there would feel the ground (or a wall) late.
    const Transform* t = transform();
    const Transform* bt = body_->transform();
    const btTransform sim = body->getWorldTransform() * Access::Rec(*body_)->com.inverse();
    const Quat toSim = detail::ToQuat(sim.getRotation()) * glm::inverse(bt->rotation());
    const Quat rot = toSim * t->rotation();
    const Vec3 up = rot * Vec3(0, 1, 0);
    const Vec3 top = ToVec(sim.getOrigin()) + toSim * (t->TransformPoint(center) - bt->position());
    const float r = std::max(radius, 1e-3f);
    const float travel = std::max(suspensionDistance, 0.0f);
    inertia_ = std::max(0.5f * mass * r * r, 1e-3f);

    // Spin from the drive train; the road and the brakes answer in the solve.
    angularVelocity_ += motorTorque / inertia_ * dt;
    angularVelocity_ -= angularVelocity_ * std::min(1.0f, std::abs(wheelDampingRate) / inertia_ * dt);

    RaycastHit ground;
    const bool hit =
        PhysicsWorld::Get().Raycast(top, -up, travel + r, Physics::LayerCollisionMask(gameObject()->layer),
                                    false, &ground, nullptr, body_);
    if (!hit) {
        extension_ = travel;
        hit_ = WheelHit{};
        brakeCap_ = std::abs(brakeTorque) * dt;
        return;
    }
    grounded_ = true;
    groundCollider_ = ground.collider;
    groundBody_ = ground.rigidbody();
    btRigidBody* groundBody = DynamicBodyOf(groundBody_);
    const Vec3 n = ground.normal;
    contact_ = ground.point;

    // Suspension: spring towards the rest point, damper on the extension rate; it only pushes.
    const float extension = ground.distance - r;
    extension_ = std::clamp(extension, 0.0f, travel);
    const float rest = travel * (1 - std::clamp(suspensionSpring.targetPosition, 0.0f, 1.0f));
    const float extensionRate =
        glm::dot(PointVelocity(body, top) - PointVelocity(BodyOf(groundBody_), contact_), up);
    load_ = std::max(0.0f,
                     suspensionSpring.spring * (rest - extension) - suspensionSpring.damper * extensionRate);
    if (dynamic) {
        const btVector3 impulse = ToBt(n * (load_ * dt));
        body->applyImpulse(impulse, ToBt(contact_) - body->getCenterOfMassPosition());
        if (groundBody) {
            groundBody->applyImpulse(-impulse, ToBt(contact_) - groundBody->getCenterOfMassPosition());
            groundBody->activate(true);
        }
    }

    // Tyre frame on the ground plane.
    const Quat wheelRot = rot * glm::angleAxis(steerAngle * kDeg2Rad, Vec3(0, 1, 0));
    Vec3 f = wheelRot * Vec3(0, 0, 1);
    f -= n * glm::dot(f, n);
    if (glm::length(f) < 1e-4f) f = glm::cross(wheelRot * Vec3(1, 0, 0), n);
    forward_ = glm::normalize(f);
    side_ = glm::normalize(glm::cross(n, forward_));
    brakeCap_ = (std::abs(brakeTorque) + std::max(0.0f, rollingResistance) * load_ * r) * dt;
}

void WheelCollider::PrepareTyre(float dt) {
    if (!grounded_ || asleep_) return;
    btRigidBody* body = BodyOf(body_);
    const Vec3 vc = PointVelocity(body, contact_) - PointVelocity(BodyOf(groundBody_), contact_);
    const float reference = std::max(std::abs(glm::dot(vc, forward_)), kSlipSpeed);
    // Below the extremum the tyre is a linear spring in slip (force = slope x slip); it is solved as a
    // soft contact so that it stays stable at any speed. Beyond the extremum, by last step's slip, the
    // force is capped by the falling part of the curve: the tyre slides until the slip comes back.
    const float longSlope = forwardFriction.Evaluate(forwardFriction.extremumSlip) * load_ /
                            std::max(forwardFriction.extremumSlip, 1e-3f);
    const float latSlope = sidewaysFriction.Evaluate(sidewaysFriction.extremumSlip) * load_ /
                           std::max(sidewaysFriction.extremumSlip, 1e-3f);
    longCompliance_ = longSlope > 0 ? reference / longSlope : 0;
    latCompliance_ = latSlope > 0 ? reference / latSlope : 0;
    longPeak_ = forwardFriction.Peak() * load_ * dt;
    latPeak_ = sidewaysFriction.Peak() * load_ * dt;
    const float fs = std::abs(hit_.forwardSlip);
    const float ss = std::abs(hit_.sidewaysSlip);
    longLimit_ = (fs > forwardFriction.extremumSlip ? forwardFriction.Evaluate(fs) * load_ * dt : longPeak_);
    latLimit_ = (ss > sidewaysFriction.extremumSlip ? sidewaysFriction.Evaluate(ss) * load_ * dt : latPeak_);
    // Past the peak in the two slips together the tyre slides, and a sliding tyre pulls against the way
    // it slides: each direction keeps its share of the grip. A locked wheel so holds little sideways,
    // and a spinning one little either.
    const float sx = fs / std::max(forwardFriction.extremumSlip, 1e-3f);
    const float sy = ss / std::max(sidewaysFriction.extremumSlip, 1e-3f);
    const float combined = std::sqrt(sx * sx + sy * sy);
    if (combined > 1) {
        longLimit_ = std::min(longLimit_, forwardFriction.Evaluate(combined * forwardFriction.extremumSlip) *
                                              load_ * dt * sx / combined);
        latLimit_ = std::min(latLimit_, sidewaysFriction.Evaluate(combined * sidewaysFriction.extremumSlip) *
                                            load_ * dt * sy / combined);
    }
}

void WheelCollider::SolveFriction(float dt) {
    if (asleep_) return;
    SolveTyre(dt);
    // Brakes and rolling resistance pull the spin towards zero, never past it; last, so a held wheel
    // ends the pass still.
    const float newBrake = std::clamp(brakeImpulse_ - angularVelocity_ * inertia_, -brakeCap_, brakeCap_);
    angularVelocity_ += (newBrake - brakeImpulse_) / inertia_;
    brakeImpulse_ = newBrake;
}

void WheelCollider::SolveTyre(float dt) {
    if (!grounded_ || !body_ || body_->isKinematic || load_ <= 0) return;
    btRigidBody* body = BodyOf(body_);
    if (!body) return;
    btRigidBody* groundBody = DynamicBodyOf(groundBody_);
    const float r = std::max(radius, 1e-3f);
    const btVector3 rel = ToBt(contact_) - body->getCenterOfMassPosition();

    // Velocity the contact will have after this step's gravity and applied forces, so that a car on
    // a slope is held rather than sliding a little every step.
    Vec3 vc = PointVelocity(body, contact_) - PointVelocity(BodyOf(groundBody_), contact_);
    vc += ToVec(body->getGravity() + body->getTotalForce() * body->getInvMass()) * dt;

    const btVector3 f = ToBt(forward_);
    const btVector3 s = ToBt(side_);
    const float kLong = InverseMassAlong(*body, rel, f) + r * r / inertia_;
    const float kLat = InverseMassAlong(*body, rel, s);
    const float slipVel = glm::dot(vc, forward_) - angularVelocity_ * r;
    const float latVel = glm::dot(vc, side_);
    const float cLong = longCompliance_ / dt;
    const float cLat = latCompliance_ / dt;

    float newLong = longImpulse_ - (slipVel + cLong * longImpulse_) / (kLong + cLong);
    float newLat = latImpulse_ - (latVel + cLat * latImpulse_) / (kLat + cLat);
    newLong = std::clamp(newLong, -longLimit_, longLimit_);
    newLat = std::clamp(newLat, -latLimit_, latLimit_);
    // Friction ellipse: sliding sideways leaves less grip for driving and braking, and the reverse.
    if (longPeak_ > 0 && latPeak_ > 0) {
        const float q =
            (newLong / longPeak_) * (newLong / longPeak_) + (newLat / latPeak_) * (newLat / latPeak_);
        if (q > 1) {
            const float k = 1 / std::sqrt(q);
            newLong *= k;
            newLat *= k;
        }
    }
    const float dLong = newLong - longImpulse_;
    const float dLat = newLat - latImpulse_;
    longImpulse_ = newLong;
    latImpulse_ = newLat;
    const btVector3 impulse = f * dLong + s * dLat;
    body->applyImpulse(impulse, rel);
    if (groundBody)
        groundBody->applyImpulse(-impulse, ToBt(contact_) - groundBody->getCenterOfMassPosition());
    angularVelocity_ -= dLong * r / inertia_;
}

void WheelCollider::EndStep(float dt) {
    if (asleep_) return;
    spinAngle_ = std::fmod(spinAngle_ + angularVelocity_ * dt, 6.2831853f);
    if (!grounded_) return;
    // Slip as the step leaves it: what the tyre could not take up.
    btRigidBody* body = BodyOf(body_);
    const Vec3 vc = PointVelocity(body, contact_) - PointVelocity(BodyOf(groundBody_), contact_);
    const float vLong = glm::dot(vc, forward_);
    const float vLat = glm::dot(vc, side_);
    const float reference = std::max(std::abs(vLong), kSlipSpeed);
    hit_.point = contact_;
    hit_.normal = glm::normalize(glm::cross(forward_, side_));
    hit_.forwardDir = forward_;
    hit_.sidewaysDir = side_;
    hit_.force = load_;
    hit_.forwardSlip = (vLong - angularVelocity_ * std::max(radius, 1e-3f)) / reference;
    hit_.sidewaysSlip = std::atan2(vLat, reference);
    hit_.collider = groundCollider_;
}

void WheelCollider::Fields(FieldList<WheelCollider>& f) {
    f.Inherit<Collider>();
    f("center", &WheelCollider::center);
    f("radius", &WheelCollider::radius);
    f("suspensionDistance", &WheelCollider::suspensionDistance);
    f("suspensionSpring", &WheelCollider::suspensionSpring);
    f("mass", &WheelCollider::mass);
    f("wheelDampingRate", &WheelCollider::wheelDampingRate);
    f("rollingResistance", &WheelCollider::rollingResistance);
    f("forwardFriction", &WheelCollider::forwardFriction);
    f("sidewaysFriction", &WheelCollider::sidewaysFriction);
    f("motorTorque", &WheelCollider::motorTorque);
    f("brakeTorque", &WheelCollider::brakeTorque);
    f("steerAngle", &WheelCollider::steerAngle);
}

CD_COMPONENT(WheelCollider);

}  // namespace platform
