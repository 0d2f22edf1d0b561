#pragma once
// Bullet-side records of colliders and bodies, shared by the physics sources only.
#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/physics/Collider.h"

namespace platform {
class Rigidbody;
class WheelCollider;
}  // namespace platform

namespace platform::detail {

struct WorldImpl;
struct BodyRec;

// Bullet user index of collision objects, telling which record the user pointer holds.
enum ObjectKind : int { kColliderObject = 1, kBodyObject = 2 };

struct ColliderRec {
    Collider* collider = nullptr;
    std::uint64_t order = 0;  // creation order (instance id): the stable order of reports
    WorldImpl* world = nullptr;
    ColliderShape desc;
    Vec3 scale{1, 1, 1};
    bool trigger = false;
    bool built = false;
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btTriangleIndexVertexArray> meshArray;
    std::vector<btScalar> meshVertices;
    std::vector<int> meshIndices;
    btTransform offset = btTransform::getIdentity();  // centre, in the collider object's frame
    float volume = 0;
    // Own collision object: static colliders, triggers and meshes (these follow their body, if any).
    std::unique_ptr<btCollisionObject> object;
    bool objectInWorld = false;
    BodyRec* body = nullptr;  // the body this collider belongs to
    int childIndex = -1;      // index in the body's compound, -1 when it has its own object
    std::uint64_t syncedAt = 0;
    std::uint64_t ownerCheckedAt = 0;
    std::uint64_t ownerGeneration = 0;

    GameObject* gameObject() const { return collider->gameObject(); }
    int layer() const;
    bool HasOwnObject() const { return childIndex < 0; }
};

inline int ColliderRec::layer() const {
    return std::clamp(collider->gameObject()->layer, 0, 31);
}

struct BodyRec {
    Rigidbody* rb = nullptr;
    std::uint64_t order = 0;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> body;
    bool inWorld = false;
    std::vector<ColliderRec*> children;  // compound children, in creation order
    bool compoundDirty = true;
    btTransform com = btTransform::getIdentity();  // body frame in the object's frame
    std::uint64_t syncedAt = 0;
    // Values last handed to Bullet, to notice designer changes.
    float mass = -1, drag = -1, angularDrag = -1, dt = -1, sleepThreshold = -1;
    bool useGravity = true, kinematic = false;
    int constraints = -1;
    bool customCom = false;
    Vec3 comValue{0, 0, 0};
    btVector3 inertia{1, 1, 1};
    btVector3 preVelocity{0, 0, 0};
    btVector3 preAngularVelocity{0, 0, 0};
    // Poses of the last two steps, for interpolation.
    Vec3 prevPos{0, 0, 0}, currPos{0, 0, 0};
    Quat prevRot{1, 0, 0, 0}, currRot{1, 0, 0, 0};
};

inline btVector3 ToBt(const Vec3& v) {
    return {v.x, v.y, v.z};
}
inline Vec3 ToVec(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline btQuaternion ToBt(const Quat& q) {
    return {q.x, q.y, q.z, q.w};
}
inline Quat ToQuat(const btQuaternion& q) {
    return Quat(q.w(), q.x(), q.y(), q.z());
}

}  // namespace platform::detail

namespace platform::detail {

// The physics sources' way into the private state of the components.
struct Access {
    static ColliderRec*& Rec(Collider& c) { return c.rec_; }
    static ColliderRec* Rec(const Collider& c) { return c.rec_; }
    static BodyRec*& Rec(Rigidbody& b);
    static BodyRec* Rec(const Rigidbody& b);
    static Vec3& StoredVelocity(Rigidbody& b);
    static Vec3& StoredAngularVelocity(Rigidbody& b);
    static bool CustomCenterOfMass(const Rigidbody& b);
    static Vec3 CenterOfMass(const Rigidbody& b);
    // Takes a pending MovePosition/MoveRotation target; false when none.
    static bool TakeMoveTarget(Rigidbody& b, Vec3& p, Quat& q);
};

}  // namespace platform::detail
