/*
 * Forwards motion calls to a Bullet body while it is in the world, and otherwise works from stored
 * fields or the transform. Enabling adds the component to PhysicsWorld; disabling and destruction
 * remove it. Nearly every method first asks Simulated() which of the two cases holds. The
 * detail::Access functions open the private state to the rest of the physics code, including the
 * pose requests left by MovePosition and MoveRotation. The end of the file reads and writes the
 * data fields.
 */
#include "platform/physics/Rigidbody.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/physics/PhysicsInternal.h"
#include "platform/physics/PhysicsWorld.h"

namespace platform {

namespace detail {
// Returns a reference to the pointer itself, so the caller can attach or clear the record.
BodyRec*& Access::Rec(Rigidbody& b) {
    return b.rec_;
}
BodyRec* Access::Rec(const Rigidbody& b) {
    return b.rec_;
}
Vec3& Access::StoredVelocity(Rigidbody& b) {
    return b.velocity_;
}
Vec3& Access::StoredAngularVelocity(Rigidbody& b) {
    return b.angularVelocity_;
}
bool Access::CustomCenterOfMass(const Rigidbody& b) {
    return b.customCenterOfMass_;
}
Vec3 Access::CenterOfMass(const Rigidbody& b) {
    return b.customCenterOfMass_ ? b.centerOfMass_ : Vec3(0);
}
// Hands over a pending pose once: the flag is cleared, so a second call returns false. On false, p
// and q are left untouched.
bool Access::TakeMoveTarget(Rigidbody& b, Vec3& p, Quat& q) {
    if (!b.hasMoveTarget_) return false;
    b.hasMoveTarget_ = false;
    p = b.movePosition_;
    q = b.moveRotation_;
    return true;
}
}  // namespace detail

using detail::ToBt;
using detail::ToVec;

namespace {
// Null unless there is a record, it holds a Bullet body and that body is in the world. The record
// keeps ownership of the returned pointer.
btRigidBody* Simulated(const detail::BodyRec* r) {
    return r && r->body && r->inWorld ? r->body.get() : nullptr;
}
}  // namespace

Rigidbody::~Rigidbody() {
    if (rec_) {
        // Find() may return null, so a body that outlives the world skips the removal.
        if (PhysicsWorld* w = PhysicsWorld::Find()) w->Remove(*this);
    }
}

void Rigidbody::OnEnable() {
    PhysicsWorld::Get().Add(*this);
}

void Rigidbody::OnDisable() {
    if (PhysicsWorld* w = PhysicsWorld::Find()) w->Remove(*this);
}

Vec3 Rigidbody::velocity() const {
    if (btRigidBody* b = Simulated(rec_)) return ToVec(b->getLinearVelocity());
    return velocity_;
}

void Rigidbody::SetVelocity(const Vec3& v) {
    if (btRigidBody* b = Simulated(rec_)) {
        // While simulated, a kinematic body ignores the call, and the stored velocity is not
        // changed either.
        if (isKinematic) return;
        // The factor multiplies each world axis, so an axis with factor 0 gets no velocity.
        b->setLinearVelocity(ToBt(v) * b->getLinearFactor());
        // Bullet does not move a sleeping body, so the new velocity would have no effect without
        // waking it.
        b->activate(true);
        return;
    }
    velocity_ = v;
}

Vec3 Rigidbody::angularVelocity() const {
    if (btRigidBody* b = Simulated(rec_)) return ToVec(b->getAngularVelocity());
    return angularVelocity_;
}

void Rigidbody::SetAngularVelocity(const Vec3& w) {
    if (btRigidBody* b = Simulated(rec_)) {
        if (isKinematic) return;
        b->setAngularVelocity(ToBt(w) * b->getAngularFactor());
        b->activate(true);
        return;
    }
    angularVelocity_ = w;
}

// Does nothing unless the body is simulated and dynamic; the force is not kept for later. Bullet
// gathers forces until the step and divides them by mass, while an impulse changes the velocity at
// once.
void Rigidbody::AddForce(const Vec3& force, ForceMode mode) {
    btRigidBody* b = Simulated(rec_);
    if (!b || isKinematic) return;
    const btVector3 f = ToBt(force);
    const btScalar m = std::max(mass, 1e-6f);
    switch (mode) {
        case ForceMode::Force:
            b->applyCentralForce(f);
            break;
        case ForceMode::Acceleration:
            // Multiplying by mass cancels Bullet's division: at mass 2, an acceleration of 3 goes
            // in as a force of 6 and comes out as 3.
            b->applyCentralForce(f * m);
            break;
        case ForceMode::Impulse:
            b->applyCentralImpulse(f);
            break;
        case ForceMode::VelocityChange:
            b->applyCentralImpulse(f * m);
            break;
    }
    b->activate(true);
}

void Rigidbody::AddRelativeForce(const Vec3& force, ForceMode mode) {
    AddForce(transform()->TransformDirection(force), mode);
}

void Rigidbody::AddTorque(const Vec3& torque, ForceMode mode) {
    btRigidBody* b = Simulated(rec_);
    if (!b || isKinematic) return;
    const btVector3 t = ToBt(torque);
    switch (mode) {
        case ForceMode::Force:
            b->applyTorque(t);
            break;
        case ForceMode::Impulse:
            b->applyTorqueImpulse(t);
            break;
        case ForceMode::Acceleration:
        case ForceMode::VelocityChange: {
            // Mass-independent: scale by the inertia about the torque's axis.
            const btVector3 local = t * b->getWorldTransform().getBasis();
            // Scales per axis, then turns back to world axes. With no rotation and inertia (2, 1,
            // 1), a request of (3, 0, 0) becomes a torque of (6, 0, 0), which Bullet divides back
            // to 3.
            const btVector3 scaled = b->getWorldTransform().getBasis() * (local * rec_->inertia);
            if (mode == ForceMode::Acceleration) {
                b->applyTorque(scaled);
            } else {
                b->applyTorqueImpulse(scaled);
            }
            break;
        }
    }
    b->activate(true);
}

void Rigidbody::AddRelativeTorque(const Vec3& torque, ForceMode mode) {
    AddTorque(transform()->TransformDirection(torque), mode);
}

void Rigidbody::AddForceAtPosition(const Vec3& force, const Vec3& worldPosition, ForceMode mode) {
    btRigidBody* b = Simulated(rec_);
    if (!b || isKinematic) return;
    // Bullet wants the lever arm from the centre of mass in world axes; a force along that arm
    // adds no spin.
    const btVector3 rel = ToBt(worldPosition) - b->getCenterOfMassPosition();
    const btVector3 f = ToBt(force);
    const btScalar m = std::max(mass, 1e-6f);
    switch (mode) {
        case ForceMode::Force:
            b->applyForce(f, rel);
            break;
        case ForceMode::Acceleration:
            b->applyForce(f * m, rel);
            break;
        case ForceMode::Impulse:
            b->applyImpulse(f, rel);
            break;
        case ForceMode::VelocityChange:
            b->applyImpulse(f * m, rel);
            break;
    }
    b->activate(true);
}

Vec3 Rigidbody::GetPointVelocity(const Vec3& worldPoint) const {
    if (btRigidBody* b = Simulated(rec_)) {
        return ToVec(b->getVelocityInLocalPoint(ToBt(worldPoint) - b->getCenterOfMassPosition()));
    }
    // Adds the spin's share at the point's offset from the transform: angular velocity (0, 0, 2)
    // at offset (1, 0, 0) adds (0, 2, 0).
    return velocity_ + glm::cross(angularVelocity_, worldPoint - transform()->position());
}

Vec3 Rigidbody::position() const {
    if (btRigidBody* b = Simulated(rec_)) {
        // Bullet's transform sits at the centre of mass, so the offset is undone to reach the
        // object's origin. Unrotated, a body at height 5 with its centre 1 above the origin gives
        // 4.
        return ToVec((b->getWorldTransform() * rec_->com.inverse()).getOrigin());
    }
    return transform()->position();
}

Quat Rigidbody::rotation() const {
    if (btRigidBody* b = Simulated(rec_)) {
        return detail::ToQuat((b->getWorldTransform() * rec_->com.inverse()).getRotation());
    }
    return transform()->rotation();
}

void Rigidbody::MovePosition(const Vec3& p) {
    // A target is a full pose, so the first request fills in the current rotation. A rotation
    // already asked for by MoveRotation is kept, which lets the two be called in either order.
    if (!hasMoveTarget_) moveRotation_ = rotation();
    movePosition_ = p;
    hasMoveTarget_ = true;
}

void Rigidbody::MoveRotation(const Quat& q) {
    if (!hasMoveTarget_) movePosition_ = position();
    moveRotation_ = glm::normalize(q);
    hasMoveTarget_ = true;
}

Vec3 Rigidbody::centerOfMass() const {
    // Reports the centre held in the record. SetCenterOfMass changes only the stored fields, so a
    // new value does not show here until the record is updated.
    if (rec_) return ToVec(rec_->com.getOrigin());
    return centerOfMass_;
}

void Rigidbody::SetCenterOfMass(const Vec3& local) {
    customCenterOfMass_ = true;
    centerOfMass_ = local;
}

void Rigidbody::ResetCenterOfMass() {
    customCenterOfMass_ = false;
    centerOfMass_ = Vec3(0);
}

Vec3 Rigidbody::worldCenterOfMass() const {
    if (btRigidBody* b = Simulated(rec_)) return ToVec(b->getCenterOfMassPosition());
    return transform()->TransformPoint(centerOfMass_);
}

bool Rigidbody::IsSleeping() const {
    btRigidBody* b = Simulated(rec_);
    return b && !isKinematic && b->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::Sleep() {
    if (btRigidBody* b = Simulated(rec_)) {
        if (isKinematic) return;
        // Clears the motion first, so the body does not resume its old velocity when woken.
        b->setLinearVelocity(btVector3(0, 0, 0));
        b->setAngularVelocity(btVector3(0, 0, 0));
        b->setActivationState(ISLAND_SLEEPING);
    }
}

void Rigidbody::WakeUp() {
    if (btRigidBody* b = Simulated(rec_)) b->activate(true);
}

// Lists are read by recursion, so their elements may be names, integers or further lists, and an
// empty list gives None. The target is assigned only once the whole value has been read; bad input
// throws DataError.
void FieldTraits<RigidbodyConstraints>::Read(const nlohmann::json& j, RigidbodyConstraints& v,
                                             ReadContext& ctx) {
    if (j.is_number_integer()) {
        const long long n = j.get<long long>();
        // Refuses negative numbers and bits outside FreezeAll (126): 6 passes as position X and Y,
        // while 1 and 128 throw.
        if (n < 0 || (n & ~static_cast<long long>(RigidbodyConstraints::FreezeAll)) != 0) {
            throw DataError("no RigidbodyConstraints flags " + j.dump());
        }
        v = static_cast<RigidbodyConstraints>(n);
        return;
    }
    if (j.is_array()) {
        RigidbodyConstraints all = RigidbodyConstraints::None;
        for (const auto& e : j) {
            RigidbodyConstraints one{};
            FieldTraits<RigidbodyConstraints>::Read(e, one, ctx);
            all = all | one;
        }
        v = all;
        return;
    }
    if (!j.is_string()) throw DataError("expected RigidbodyConstraints names or flags, got " + j.dump());
    for (const auto& [value, name] : EnumInfo<RigidbodyConstraints>::entries) {
        if (j.get<std::string>() == name) {
            v = value;
            return;
        }
    }
    throw DataError("unknown RigidbodyConstraints '" + j.get<std::string>() + "'");
}

nlohmann::json FieldTraits<RigidbodyConstraints>::Write(const RigidbodyConstraints& v) {
    // An exact match is written as one name, so 14 becomes "FreezePosition" and 0 becomes "None".
    for (const auto& [value, name] : EnumInfo<RigidbodyConstraints>::entries) {
        if (value == v) return std::string(name);
    }
    nlohmann::json a = nlohmann::json::array();
    for (const auto& [value, name] : EnumInfo<RigidbodyConstraints>::entries) {
        const int bit = static_cast<int>(value);
        // Keeps single-bit entries only, so combined names do not repeat their parts: 6 is written
        // as FreezePositionX and FreezePositionY.
        if ((bit & (bit - 1)) == 0 && bit != 0 && HasFlag(v, value)) a.push_back(name);
    }
    return a;
}

void Rigidbody::Fields(FieldList<Rigidbody>& f) {
    f("mass", &Rigidbody::mass);
    f("drag", &Rigidbody::drag);
    f("angularDrag", &Rigidbody::angularDrag);
    f("useGravity", &Rigidbody::useGravity);
    f("isKinematic", &Rigidbody::isKinematic);
    f("interpolation", &Rigidbody::interpolation);
    f("constraints", &Rigidbody::constraints);
    f("maxAngularVelocity", &Rigidbody::maxAngularVelocity);
    f("sleepThreshold", &Rigidbody::sleepThreshold);
    f.Property<Vec3>(
        "centerOfMass", [](const Rigidbody& r) { return r.centerOfMass_; },
        [](Rigidbody& r, const Vec3& v) {
            // Setting the centre marks it as custom, so an unchanged value is skipped: reading
            // zeros into a new body keeps the automatic centre.
            if (v != r.centerOfMass_) r.SetCenterOfMass(v);
        });
}

CD_COMPONENT(Rigidbody);

}  // namespace platform
