#include "platform/physics/PhysicsWorld.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsInternal.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"

namespace platform {

namespace detail {

namespace {
// A contact counts as begun at zero separation and as ended beyond this, so resting contacts
// do not flicker between enter and exit.
constexpr btScalar kContactSlop = 0.01f;
constexpr int kWheelPasses = 6;

struct PairKey {
    std::uint64_t a = 0, b = 0;  // collider orders, a < b
    auto operator<=>(const PairKey&) const = default;
};
}  // namespace

class FilteringDispatcher;

struct WorldImpl {
    PhysicsWorld* owner = nullptr;
    btDefaultCollisionConfiguration config;
    std::unique_ptr<btCollisionDispatcher> dispatcher;
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    std::unique_ptr<btDiscreteDynamicsWorld> world;
    std::vector<std::unique_ptr<ColliderRec>> colliders;  // by order
    std::vector<std::unique_ptr<BodyRec>> bodies;         // by order
    std::vector<WheelCollider*> wheels;                   // by instance id
    std::vector<PairKey> ignored;
    std::vector<PairKey> triggerPairs;  // overlapping at the last step
    std::vector<PairKey> contactPairs;  // touching at the last step
    std::uint64_t bodyGeneration = 1;
    double accumulator = 0;
    bool stepping = false;

    ColliderRec* FindCollider(std::uint64_t order) const {
        auto it = std::lower_bound(colliders.begin(), colliders.end(), order,
                                   [](const auto& r, std::uint64_t o) { return r->order < o; });
        return it != colliders.end() && (*it)->order == order ? it->get() : nullptr;
    }
    bool Ignores(std::uint64_t x, std::uint64_t y) const {
        const PairKey k{std::min(x, y), std::max(x, y)};
        return std::binary_search(ignored.begin(), ignored.end(), k);
    }
};

int ColliderRec::layer() const {
    return std::clamp(collider->gameObject()->layer, 0, 31);
}

namespace {

bool CollidersMayTouch(const ColliderRec* a, const ColliderRec* b) {
    if (a == b) return false;
    if (a->body && a->body == b->body) return false;
    if (Physics::GetIgnoreLayerCollision(a->layer(), b->layer())) return false;
    return !a->world->Ignores(a->order, b->order);
}

ColliderRec* RecOfShape(const btCollisionShape* s) {
    return s ? static_cast<ColliderRec*>(s->getUserPointer()) : nullptr;
}

// Per child-shape filter inside compounds (Bullet offers it only as a global hook).
bool ChildShapesMayTouch(const btCollisionShape* s0, const btCollisionShape* s1) {
    const ColliderRec* a = RecOfShape(s0);
    const ColliderRec* b = RecOfShape(s1);
    if (!a || !b) return true;
    return CollidersMayTouch(a, b);
}

struct ObjectInfo {
    ColliderRec* single = nullptr;  // own-object collider
    BodyRec* body = nullptr;        // the body it belongs to (or is)
    bool dynamicBody = false;       // the object is a dynamic body's compound
};

ObjectInfo Describe(const btCollisionObject* o) {
    ObjectInfo info;
    if (o->getUserIndex() == kColliderObject) {
        info.single = static_cast<ColliderRec*>(o->getUserPointer());
        info.body = info.single->body;
    } else if (o->getUserIndex() == kBodyObject) {
        info.body = static_cast<BodyRec*>(o->getUserPointer());
        info.dynamicBody = !info.body->kinematic;
    }
    return info;
}

bool ObjectsMayTouch(const btCollisionObject* oa, const btCollisionObject* ob) {
    const ObjectInfo a = Describe(oa);
    const ObjectInfo b = Describe(ob);
    if (!a.single && !a.body) return false;
    if (!b.single && !b.body) return false;
    if (a.body && a.body == b.body) return false;
    const bool trigger = (a.single && a.single->trigger) || (b.single && b.single->trigger);
    if (trigger) {
        if (!a.body && !b.body) return false;
    } else if (!a.dynamicBody && !b.dynamicBody) {
        return false;
    }
    if (a.single && b.single) return CollidersMayTouch(a.single, b.single);
    return true;
}

}  // namespace

class FilteringDispatcher : public btCollisionDispatcher {
public:
    using btCollisionDispatcher::btCollisionDispatcher;
    bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override {
        return btCollisionDispatcher::needsCollision(a, b) && ObjectsMayTouch(a, b);
    }
};

namespace {

// Collider of a contact or query result, from the shape wrapper chain (compound children carry their
// collider on the child shape).
ColliderRec* RecOfWrapper(const btCollisionObjectWrapper* w) {
    for (const btCollisionObjectWrapper* p = w; p; p = p->m_parent) {
        if (ColliderRec* r = RecOfShape(p->getCollisionShape())) return r;
    }
    const btCollisionObject* o = w->getCollisionObject();
    if (o->getUserIndex() == kColliderObject) return static_cast<ColliderRec*>(o->getUserPointer());
    return nullptr;
}

ColliderRec* RecOfObject(const btCollisionObject* o, int index) {
    if (o->getUserIndex() == kColliderObject) return static_cast<ColliderRec*>(o->getUserPointer());
    if (o->getUserIndex() == kBodyObject) {
        const auto* b = static_cast<const BodyRec*>(o->getUserPointer());
        if (b->children.empty()) return nullptr;
        if (index < 0 || index >= static_cast<int>(b->children.size())) return b->children.front();
        return b->children[static_cast<std::size_t>(index)];
    }
    return nullptr;
}

bool CombineMaterials(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                      const btCollisionObjectWrapper* w1, int, int) {
    const ColliderRec* a = RecOfWrapper(w0);
    const ColliderRec* b = RecOfWrapper(w1);
    const PhysicMaterial* ma = a ? a->collider->sharedMaterial.get() : nullptr;
    const PhysicMaterial* mb = b ? b->collider->sharedMaterial.get() : nullptr;
    cp.m_combinedFriction = PhysicMaterial::CombinedFriction(ma, mb);
    cp.m_combinedRestitution = PhysicMaterial::CombinedBounciness(ma, mb);
    return true;
}

void InstallGlobalHooks() {
    gContactAddedCallback = &CombineMaterials;
    gCompoundChildShapePairCallback = &ChildShapesMayTouch;
    gCompoundCompoundChildShapePairCallback = &ChildShapesMayTouch;
}

btTransform PoseOf(const Transform& t) {
    return btTransform(ToBt(t.rotation()), ToBt(t.position()));
}

float MaxAbs(const Vec3& v) {
    return std::max({std::abs(v.x), std::abs(v.y), std::abs(v.z)});
}

constexpr int kStaticGroup = btBroadphaseProxy::StaticFilter;
constexpr int kMovingGroup = btBroadphaseProxy::DefaultFilter;
constexpr int kAllGroups = btBroadphaseProxy::AllFilter;

}  // namespace

// ----- shapes -----

namespace {

bool BuildShape(ColliderRec& r) {
    r.shape.reset();
    r.meshArray.reset();
    r.volume = 0;
    r.offset = btTransform::getIdentity();
    const ColliderShape& d = r.desc;
    const Vec3 s = glm::abs(r.scale);
    r.offset.setOrigin(ToBt(d.center * r.scale));
    switch (d.kind) {
        case ColliderShape::Kind::Box: {
            const Vec3 he = glm::max(glm::abs(d.size) * s * 0.5f, Vec3(1e-4f));
            auto box = std::make_unique<btBoxShape>(ToBt(he));
            // Bullet keeps the margin inside the box; keep it small for thin boxes.
            box->setMargin(std::min(btScalar(0.04), std::min({he.x, he.y, he.z}) * btScalar(0.5)));
            r.shape = std::move(box);
            r.volume = 8 * he.x * he.y * he.z;
            break;
        }
        case ColliderShape::Kind::Sphere: {
            const float radius = std::max(1e-4f, std::abs(d.radius) * MaxAbs(s));
            r.shape = std::make_unique<btSphereShape>(radius);
            r.volume = 4.18879f * radius * radius * radius;
            break;
        }
        case ColliderShape::Kind::Capsule: {
            const int axis = std::clamp(d.direction, 0, 2);
            const float along = s[axis];
            const float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
            const float radius = std::max(1e-4f, std::abs(d.radius) * across);
            const float cylinder = std::max(0.0f, std::abs(d.height) * along - 2 * radius);
            if (axis == 0) {
                r.shape = std::make_unique<btCapsuleShapeX>(radius, cylinder);
            } else if (axis == 1) {
                r.shape = std::make_unique<btCapsuleShape>(radius, cylinder);
            } else {
                r.shape = std::make_unique<btCapsuleShapeZ>(radius, cylinder);
            }
            r.volume = 3.14159265f * radius * radius * (cylinder + 1.33333f * radius);
            break;
        }
        case ColliderShape::Kind::Mesh: {
            const auto* mesh = dynamic_cast<const MeshCollider*>(r.collider);
            if (!mesh) return false;
            const auto& v = mesh->vertices;
            const auto& t = mesh->triangles;
            if (v.empty() || t.size() < 3 || t.size() % 3 != 0) {
                Log::Error(
                    "MeshCollider on '{}': needs vertices and three indexes per triangle (has {} and {})",
                    r.collider->gameObject()->name, v.size(), t.size());
                return false;
            }
            for (int i : t) {
                if (i < 0 || static_cast<std::size_t>(i) >= v.size()) {
                    Log::Error("MeshCollider on '{}': triangle index {} outside {} vertices",
                               r.collider->gameObject()->name, i, v.size());
                    return false;
                }
            }
            r.meshVertices.resize(v.size() * 3);
            for (std::size_t i = 0; i < v.size(); ++i) {
                r.meshVertices[i * 3] = v[i].x;
                r.meshVertices[i * 3 + 1] = v[i].y;
                r.meshVertices[i * 3 + 2] = v[i].z;
            }
            r.meshIndices = t;
            r.meshArray = std::make_unique<btTriangleIndexVertexArray>(
                static_cast<int>(t.size() / 3), r.meshIndices.data(), 3 * static_cast<int>(sizeof(int)),
                static_cast<int>(v.size()), r.meshVertices.data(), 3 * static_cast<int>(sizeof(btScalar)));
            auto bvh = std::make_unique<btBvhTriangleMeshShape>(r.meshArray.get(), true);
            bvh->setLocalScaling(ToBt(r.scale));
            r.shape = std::move(bvh);
            break;
        }
        case ColliderShape::Kind::None:
            return false;
    }
    r.shape->setUserPointer(&r);
    return true;
}

}  // namespace

// ----- placing colliders and bodies -----

namespace {

std::uint64_t Now() {
    return Transform::changeCounter();
}

// Bodies resting on a static collider that moves or goes away must not sleep on in mid-air.
void WakeTouching(WorldImpl& w, const ColliderRec& r) {
    if (!r.object || !r.objectInWorld) return;
    const btCollisionObject* o = r.object.get();
    btDispatcher& d = *w.world->getDispatcher();
    for (int i = 0; i < d.getNumManifolds(); ++i) {
        btPersistentManifold* m = d.getManifoldByIndexInternal(i);
        if (m->getBody0() == o) const_cast<btCollisionObject*>(m->getBody1())->activate(true);
        if (m->getBody1() == o) const_cast<btCollisionObject*>(m->getBody0())->activate(true);
    }
    for (WheelCollider* wheel : w.wheels) {
        if (wheel->StandsOn(r.collider) && wheel->parentBody()) wheel->parentBody()->WakeUp();
    }
}

void RemoveOwnObject(WorldImpl& w, ColliderRec& r, bool wake = true) {
    if (wake) WakeTouching(w, r);
    if (r.object && r.objectInWorld) {
        w.world->removeCollisionObject(r.object.get());
        r.objectInWorld = false;
    }
}

void DetachFromBody(ColliderRec& r) {
    if (r.body && r.childIndex >= 0) {
        std::erase(r.body->children, &r);
        r.body->compoundDirty = true;
    }
    r.childIndex = -1;
}

BodyRec* OwnerOf(const Collider& c) {
    for (Transform* t = c.transform(); t; t = t->parent()) {
        for (const auto& comp : t->gameObject()->components()) {
            if (auto* rb = dynamic_cast<Rigidbody*>(comp.get())) {
                if (BodyRec* b = Access::Rec(*rb)) return b;
            }
        }
    }
    return nullptr;
}

// Cheap re-check while no body joined or left: the owner is still the nearest body above.
bool StillOwnedBy(const Collider& c, const BodyRec* owner) {
    if (!owner) return false;
    const Transform* ownerT = owner->rb->transform();
    for (Transform* t = c.transform(); t; t = t->parent()) {
        if (t == ownerT) return true;
        for (const auto& comp : t->gameObject()->components()) {
            if (auto* rb = dynamic_cast<Rigidbody*>(comp.get()); rb && Access::Rec(*rb)) return false;
        }
    }
    return false;
}

void PlaceOwnObject(WorldImpl& w, ColliderRec& r) {
    if (!r.object) {
        r.object = std::make_unique<btCollisionObject>();
        r.object->setUserPointer(&r);
        r.object->setUserIndex(kColliderObject);
    }
    r.object->setCollisionShape(r.shape.get());
    int flags = btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    if (r.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    // Objects that follow a body are moved every step; plain static ones only when game code moves them.
    const bool moving = r.body != nullptr;
    flags |= moving ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    r.object->setCollisionFlags(flags);
    r.object->forceActivationState(moving ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    r.object->setFriction(PhysicMaterial::Default().dynamicFriction);
    r.object->setWorldTransform(PoseOf(*r.collider->transform()) * r.offset);
    const bool movingGroup = moving || r.trigger;
    w.world->addCollisionObject(r.object.get(), movingGroup ? kMovingGroup : kStaticGroup,
                                movingGroup ? kAllGroups : (kAllGroups ^ kStaticGroup));
    r.objectInWorld = true;
    r.syncedAt = Now();
}

void SyncCollider(WorldImpl& w, ColliderRec& r) {
    Collider& c = *r.collider;
    Transform* t = c.transform();
    const std::uint64_t stamp = t->lastChangeInHierarchy();
    BodyRec* owner = r.body;
    if (r.ownerGeneration != w.bodyGeneration || stamp > r.ownerCheckedAt) {
        owner = r.ownerGeneration == w.bodyGeneration && StillOwnedBy(c, r.body) ? r.body : OwnerOf(c);
        r.ownerGeneration = w.bodyGeneration;
        r.ownerCheckedAt = Now();
    }
    const ColliderShape desc = c.Shape();
    const Vec3 scale = t->lossyScale();
    const bool trigger = c.isTrigger;
    const bool shapeChanged = !r.built || desc != r.desc || scale != r.scale;
    const bool wantsOwn = trigger || !owner || desc.kind == ColliderShape::Kind::Mesh;
    const bool hasOwn = r.objectInWorld;
    const bool placed = hasOwn || r.childIndex >= 0;
    if (shapeChanged || owner != r.body || trigger != r.trigger || !placed || wantsOwn != hasOwn) {
        DetachFromBody(r);
        RemoveOwnObject(w, r);
        r.body = owner;
        r.trigger = trigger;
        if (shapeChanged) {
            r.desc = desc;
            r.scale = scale;
            r.built = BuildShape(r);
            if (!r.built) {
                // Keep the values so a bad shape is reported once, not every step.
                r.built = true;
                r.shape.reset();
            }
        }
        if (!r.shape) return;
        if (wantsOwn) {
            PlaceOwnObject(w, r);
        } else {
            auto& kids = owner->children;
            kids.insert(std::lower_bound(
                            kids.begin(), kids.end(), &r,
                            [](const ColliderRec* a, const ColliderRec* b) { return a->order < b->order; }),
                        &r);
            r.childIndex = 0;  // the real index is set when the compound is rebuilt
            owner->compoundDirty = true;
        }
        return;
    }
    if (r.objectInWorld && stamp > r.syncedAt) {
        if (!r.body) WakeTouching(w, r);
        r.object->setWorldTransform(PoseOf(*t) * r.offset);
        w.world->updateSingleAabb(r.object.get());
        r.syncedAt = Now();
    }
}

btVector3 AxisFactors(int flags, int x, int y, int z) {
    return {(flags & x) ? btScalar(0) : btScalar(1), (flags & y) ? btScalar(0) : btScalar(1),
            (flags & z) ? btScalar(0) : btScalar(1)};
}

// Bullet damps as v *= (1 - d)^dt; drag here damps as v *= 1 / (1 + drag dt) per step.
btScalar DampingFor(float drag, float dt) {
    if (drag <= 0 || dt <= 0) return 0;
    const double perStep = 1.0 / (1.0 + static_cast<double>(drag) * dt);
    return static_cast<btScalar>(std::clamp(1.0 - std::pow(perStep, 1.0 / dt), 0.0, 1.0));
}

void RebuildCompound(WorldImpl& w, BodyRec& b) {
    Rigidbody& rb = *b.rb;
    btRigidBody& body = *b.body;
    if (b.inWorld) {
        w.world->removeRigidBody(&body);
        b.inWorld = false;
    }
    const btTransform bodyPose = PoseOf(*rb.transform());
    const btTransform toBody = bodyPose.inverse();
    auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b.children.size()));
    std::vector<btTransform> locals;
    float totalVolume = 0;
    for (std::size_t i = 0; i < b.children.size(); ++i) {
        ColliderRec* c = b.children[i];
        const btTransform local = toBody * PoseOf(*c->collider->transform()) * c->offset;
        locals.push_back(local);
        compound->addChildShape(local, c->shape.get());
        c->childIndex = static_cast<int>(i);
        totalVolume += c->volume;
    }
    const float mass = std::max(rb.mass, 1e-6f);
    btTransform principal = btTransform::getIdentity();
    btVector3 inertia(mass / 6, mass / 6, mass / 6);  // a unit cube when there is nothing to measure
    if (totalVolume > 0) {
        std::vector<btScalar> masses;
        for (ColliderRec* c : b.children) masses.push_back(mass * c->volume / totalVolume);
        compound->calculatePrincipalAxisTransform(masses.data(), principal, inertia);
        inertia.setMax(btVector3(1e-6f, 1e-6f, 1e-6f));
    }
    b.customCom = Access::CustomCenterOfMass(rb);
    b.comValue = Access::CenterOfMass(rb);
    if (b.customCom) principal.setOrigin(ToBt(b.comValue));
    const btTransform invPrincipal = principal.inverse();
    for (std::size_t i = 0; i < locals.size(); ++i) {
        compound->updateChildTransform(static_cast<int>(i), invPrincipal * locals[i], false);
    }
    compound->recalculateLocalAabb();
    b.com = principal;
    b.inertia = inertia;
    body.setCollisionShape(compound.get());
    b.compound = std::move(compound);

    const bool kinematic = rb.isKinematic;
    int flags = body.getCollisionFlags() | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    if (kinematic) {
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        body.setMassProps(0, btVector3(0, 0, 0));
        body.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        flags &= ~btCollisionObject::CF_KINEMATIC_OBJECT;
        body.setMassProps(mass, inertia);
        if (body.getActivationState() == DISABLE_DEACTIVATION) body.forceActivationState(ACTIVE_TAG);
        body.activate(true);
    }
    body.setCollisionFlags(flags);
    body.updateInertiaTensor();
    const btTransform pose = bodyPose * b.com;
    body.setWorldTransform(pose);
    body.setInterpolationWorldTransform(pose);
    b.mass = rb.mass;
    b.kinematic = kinematic;
    b.constraints = -1;
    b.compoundDirty = false;
    w.world->addRigidBody(&body, kMovingGroup, kAllGroups);
    b.inWorld = true;
    b.syncedAt = Now();
}

void WritePose(BodyRec& b, const btTransform& bodyPose) {
    const btTransform t = bodyPose * b.com.inverse();
    b.rb->transform()->SetPositionAndRotation(ToVec(t.getOrigin()), ToQuat(t.getRotation()));
}

void SyncBody(WorldImpl& w, BodyRec& b) {
    Rigidbody& rb = *b.rb;
    Transform* t = rb.transform();
    if (!b.body) {
        b.compound = std::make_unique<btCompoundShape>();
        btRigidBody::btRigidBodyConstructionInfo ci(1, nullptr, b.compound.get());
        b.body = std::make_unique<btRigidBody>(ci);
        b.body->setUserPointer(&b);
        b.body->setUserIndex(kBodyObject);
        b.body->setFlags(b.body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        b.compoundDirty = true;
        b.body->setLinearVelocity(ToBt(Access::StoredVelocity(rb)));
        b.body->setAngularVelocity(ToBt(Access::StoredAngularVelocity(rb)));
        b.prevPos = b.currPos = t->position();
        b.prevRot = b.currRot = t->rotation();
    }
    btRigidBody& body = *b.body;
    if (b.compoundDirty || rb.mass != b.mass || rb.isKinematic != b.kinematic ||
        Access::CustomCenterOfMass(rb) != b.customCom || Access::CenterOfMass(rb) != b.comValue) {
        RebuildCompound(w, b);
    } else {
        // Colliders on child objects that game code moved relative to the body.
        const btTransform toBody = PoseOf(*t).inverse();
        const btTransform invCom = b.com.inverse();
        for (ColliderRec* c : b.children) {
            Transform* ct = c->collider->transform();
            if (ct == t || ct->lastChangeInHierarchy() <= b.syncedAt) continue;
            const btTransform local = invCom * toBody * PoseOf(*ct) * c->offset;
            b.compound->updateChildTransform(c->childIndex, local, true);
        }
    }
    const float dt = Time::fixedDeltaTime();
    if (!b.kinematic) {
        body.setGravity(rb.useGravity ? ToBt(Physics::gravity) : btVector3(0, 0, 0));
        if (rb.drag != b.drag || rb.angularDrag != b.angularDrag || dt != b.dt) {
            body.setDamping(DampingFor(rb.drag, dt), DampingFor(rb.angularDrag, dt));
            b.drag = rb.drag;
            b.angularDrag = rb.angularDrag;
            b.dt = dt;
        }
    }
    if (rb.sleepThreshold != b.sleepThreshold) {
        const btScalar v = std::sqrt(2 * std::max(0.0f, rb.sleepThreshold));
        body.setSleepingThresholds(v, v);
        b.sleepThreshold = rb.sleepThreshold;
    }
    const int flags = static_cast<int>(rb.constraints);
    if (flags != b.constraints) {
        using C = RigidbodyConstraints;
        const btVector3 lin =
            AxisFactors(flags, static_cast<int>(C::FreezePositionX), static_cast<int>(C::FreezePositionY),
                        static_cast<int>(C::FreezePositionZ));
        const btVector3 ang =
            AxisFactors(flags, static_cast<int>(C::FreezeRotationX), static_cast<int>(C::FreezeRotationY),
                        static_cast<int>(C::FreezeRotationZ));
        body.setLinearFactor(lin);
        body.setAngularFactor(ang);
        body.setLinearVelocity(body.getLinearVelocity() * lin);
        body.setAngularVelocity(body.getAngularVelocity() * ang);
        b.constraints = flags;
    }

    Vec3 mp;
    Quat mq;
    const bool moveTarget = Access::TakeMoveTarget(rb, mp, mq);
    if (moveTarget) t->SetPositionAndRotation(mp, mq);
    if (moveTarget || t->lastChangeInHierarchy() > b.syncedAt) {
        const btTransform pose = PoseOf(*t) * b.com;
        if (b.kinematic) {
            // Bullet derives the kinematic velocity from this move, so the body pushes what it meets.
            body.setWorldTransform(pose);
        } else {
            body.setWorldTransform(pose);
            body.setInterpolationWorldTransform(pose);
            body.activate(true);
            w.world->updateSingleAabb(&body);
            b.prevPos = b.currPos = t->position();
            b.prevRot = b.currRot = t->rotation();
        }
        b.syncedAt = Now();
    }
}

void PurgePairs(WorldImpl& w, std::uint64_t order) {
    auto involves = [order](const PairKey& k) { return k.a == order || k.b == order; };
    std::erase_if(w.triggerPairs, involves);
    std::erase_if(w.contactPairs, involves);
    std::erase_if(w.ignored, involves);
}

}  // namespace

// ----- contacts -----

namespace {

struct RawPoint {
    btVector3 point;
    btVector3 normalOnA;
    btScalar separation;
};

struct PairNow {
    PairKey key;
    btScalar minDistance = BT_LARGE_FLOAT;
    bool impulse = false;
    btVector3 impulseOnA{0, 0, 0};
    std::vector<RawPoint> points;
};

enum class EventKind { TriggerExit, TriggerEnter, TriggerStay, CollisionEnter };

struct Event {
    PairKey key;
    EventKind kind;
    std::size_t pair = 0;  // into the step's pairs, for collisions
    bool operator<(const Event& o) const {
        return key != o.key ? key < o.key : static_cast<int>(kind) < static_cast<int>(o.kind);
    }
};

template <class Fn>
void SendTo(GameObject* go, GameObject* bodyObject, Fn&& fn, const char* hook) {
    GameObject* targets[2] = {go, bodyObject != go ? bodyObject : nullptr};
    for (GameObject* target : targets) {
        if (!target || !target->activeInHierarchy()) continue;
        for (std::size_t i = 0; i < target->components().size(); ++i) {
            Component* c = target->components()[i].get();
            if (!c->isActiveAndEnabled()) continue;
            try {
                fn(*c);
            } catch (const std::exception& e) {
                Log::Error("{} on '{}' ({}): {}", hook, target->name, c->TypeName(), e.what());
            } catch (...) {
                Log::Error("{} on '{}' ({}): unknown exception", hook, target->name, c->TypeName());
            }
        }
    }
}

Collision MakeCollision(const ColliderRec& self, const ColliderRec& other, const PairNow& p, bool selfIsA) {
    Collision col;
    col.collider = other.collider;
    col.gameObject = other.collider->gameObject();
    col.transform = col.gameObject->transform();
    col.rigidbody = other.body ? other.body->rb : nullptr;
    const btVector3 vSelf = self.body ? self.body->preVelocity : btVector3(0, 0, 0);
    const btVector3 vOther = other.body ? other.body->preVelocity : btVector3(0, 0, 0);
    col.relativeVelocity = ToVec(vOther - vSelf);
    col.impulse = ToVec(selfIsA ? p.impulseOnA : -p.impulseOnA);
    for (const RawPoint& rp : p.points) {
        ContactPoint cp;
        cp.point = ToVec(rp.point);
        cp.normal = ToVec(selfIsA ? rp.normalOnA : -rp.normalOnA);
        cp.separation = rp.separation;
        cp.thisCollider = self.collider;
        cp.otherCollider = other.collider;
        col.contacts.push_back(cp);
    }
    return col;
}

void ProcessContacts(WorldImpl& w) {
    std::vector<PairNow> pairs;
    btDispatcher& d = *w.world->getDispatcher();
    const int manifolds = d.getNumManifolds();
    for (int m = 0; m < manifolds; ++m) {
        const btPersistentManifold* man = d.getManifoldByIndexInternal(m);
        const int n = man->getNumContacts();
        if (n == 0) continue;
        const btCollisionObject* o0 = man->getBody0();
        const btCollisionObject* o1 = man->getBody1();
        const std::size_t first = pairs.size();
        for (int j = 0; j < n; ++j) {
            const btManifoldPoint& pt = man->getContactPoint(j);
            ColliderRec* ra = RecOfObject(o0, pt.m_index0);
            ColliderRec* rb = RecOfObject(o1, pt.m_index1);
            if (!ra || !rb || !CollidersMayTouch(ra, rb)) continue;
            const bool swap = ra->order > rb->order;
            const PairKey key{std::min(ra->order, rb->order), std::max(ra->order, rb->order)};
            PairNow* entry = nullptr;
            for (std::size_t k = first; k < pairs.size(); ++k) {
                if (pairs[k].key == key) entry = &pairs[k];
            }
            if (!entry) {
                pairs.push_back({});
                entry = &pairs.back();
                entry->key = key;
            }
            entry->minDistance = std::min(entry->minDistance, pt.getDistance());
            btVector3 impulse = pt.m_normalWorldOnB * pt.m_appliedImpulse +
                                pt.m_lateralFrictionDir1 * pt.m_appliedImpulseLateral1 +
                                pt.m_lateralFrictionDir2 * pt.m_appliedImpulseLateral2;
            if (pt.m_appliedImpulse > 0) entry->impulse = true;
            btVector3 normal = pt.m_normalWorldOnB;
            if (swap) {
                impulse = -impulse;
                normal = -normal;
            }
            entry->impulseOnA += impulse;
            entry->points.push_back(
                {(pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f, normal, pt.getDistance()});
        }
    }
    std::sort(pairs.begin(), pairs.end(), [](const PairNow& a, const PairNow& b) { return a.key < b.key; });
    // One collider pair can span several manifolds (compound children); merge them.
    std::vector<PairNow> merged;
    for (PairNow& p : pairs) {
        if (!merged.empty() && merged.back().key == p.key) {
            PairNow& m = merged.back();
            m.minDistance = std::min(m.minDistance, p.minDistance);
            m.impulse = m.impulse || p.impulse;
            m.impulseOnA += p.impulseOnA;
            m.points.insert(m.points.end(), p.points.begin(), p.points.end());
        } else {
            merged.push_back(std::move(p));
        }
    }

    std::vector<PairKey> nextTriggers, nextContacts;
    std::vector<Event> events;
    for (std::size_t i = 0; i < merged.size(); ++i) {
        const PairNow& p = merged[i];
        const ColliderRec* a = w.FindCollider(p.key.a);
        const ColliderRec* b = w.FindCollider(p.key.b);
        if (!a || !b) continue;
        const bool trigger = a->trigger || b->trigger;
        auto& prev = trigger ? w.triggerPairs : w.contactPairs;
        const bool was = std::binary_search(prev.begin(), prev.end(), p.key);
        const bool touching = was ? p.minDistance <= kContactSlop : (p.minDistance <= 0 || p.impulse);
        if (!touching) continue;
        if (trigger) {
            nextTriggers.push_back(p.key);
            events.push_back({p.key, was ? EventKind::TriggerStay : EventKind::TriggerEnter, i});
        } else {
            nextContacts.push_back(p.key);
            if (!was) events.push_back({p.key, EventKind::CollisionEnter, i});
        }
    }
    for (const PairKey& k : w.triggerPairs) {
        if (!std::binary_search(nextTriggers.begin(), nextTriggers.end(), k)) {
            events.push_back({k, EventKind::TriggerExit, 0});
        }
    }
    w.triggerPairs = std::move(nextTriggers);
    w.contactPairs = std::move(nextContacts);
    std::sort(events.begin(), events.end());

    for (const Event& e : events) {
        // Looked up again each time: a callback may have disabled or destroyed either side.
        ColliderRec* a = w.FindCollider(e.key.a);
        ColliderRec* b = w.FindCollider(e.key.b);
        if (!a || !b) continue;
        Collider* ca = a->collider;
        Collider* cb = b->collider;
        GameObject* ga = ca->gameObject();
        GameObject* gb = cb->gameObject();
        GameObject* ba = a->body ? a->body->rb->gameObject() : nullptr;
        GameObject* bb = b->body ? b->body->rb->gameObject() : nullptr;
        switch (e.kind) {
            case EventKind::TriggerEnter:
                SendTo(
                    ga, ba, [cb](Component& c) { c.OnTriggerEnter(*cb); }, "OnTriggerEnter");
                if (w.FindCollider(e.key.a) && w.FindCollider(e.key.b)) {
                    SendTo(
                        gb, bb, [ca](Component& c) { c.OnTriggerEnter(*ca); }, "OnTriggerEnter");
                }
                break;
            case EventKind::TriggerStay:
                SendTo(
                    ga, ba, [cb](Component& c) { c.OnTriggerStay(*cb); }, "OnTriggerStay");
                if (w.FindCollider(e.key.a) && w.FindCollider(e.key.b)) {
                    SendTo(
                        gb, bb, [ca](Component& c) { c.OnTriggerStay(*ca); }, "OnTriggerStay");
                }
                break;
            case EventKind::TriggerExit:
                SendTo(
                    ga, ba, [cb](Component& c) { c.OnTriggerExit(*cb); }, "OnTriggerExit");
                SendTo(
                    gb, bb, [ca](Component& c) { c.OnTriggerExit(*ca); }, "OnTriggerExit");
                break;
            case EventKind::CollisionEnter: {
                const Collision forA = MakeCollision(*a, *b, merged[e.pair], true);
                const Collision forB = MakeCollision(*b, *a, merged[e.pair], false);
                SendTo(
                    ga, ba, [&forA](Component& c) { c.OnCollisionEnter(forA); }, "OnCollisionEnter");
                SendTo(
                    gb, bb, [&forB](Component& c) { c.OnCollisionEnter(forB); }, "OnCollisionEnter");
                break;
            }
        }
    }
}

}  // namespace

}  // namespace detail

using namespace detail;

// ----- the service -----

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<WorldImpl>()) {
    InstallGlobalHooks();
    WorldImpl& w = *impl_;
    w.owner = this;
    w.dispatcher = std::make_unique<FilteringDispatcher>(&w.config);
    w.world =
        std::make_unique<btDiscreteDynamicsWorld>(w.dispatcher.get(), &w.broadphase, &w.solver, &w.config);
    w.world->setGravity(ToBt(Physics::gravity));
    // Static objects are refreshed when moved; only active bodies need new bounds each step.
    w.world->setForceUpdateAllAabbs(false);
    // Game-grade accuracy: six solver passes hold stacks and resting contacts; more buys little.
    w.world->getSolverInfo().m_numIterations = 6;
}

PhysicsWorld::~PhysicsWorld() {
    WorldImpl& w = *impl_;
    for (auto& r : w.colliders) {
        RemoveOwnObject(w, *r, false);
        Access::Rec(*r->collider) = nullptr;
    }
    for (auto& b : w.bodies) {
        if (b->inWorld) w.world->removeRigidBody(b->body.get());
        Access::Rec(*b->rb) = nullptr;
    }
    w.colliders.clear();
    w.bodies.clear();
    w.world.reset();
}

PhysicsWorld& PhysicsWorld::Get() {
    return Engine::Get().Service<PhysicsWorld>();
}

PhysicsWorld* PhysicsWorld::Find() {
    return Engine::Exists() ? Engine::Get().FindService<PhysicsWorld>() : nullptr;
}

std::size_t PhysicsWorld::colliderCount() const {
    return impl_->colliders.size();
}
std::size_t PhysicsWorld::bodyCount() const {
    return impl_->bodies.size();
}

std::uint64_t PhysicsWorld::bodyGeneration() const {
    return impl_->bodyGeneration;
}

void PhysicsWorld::Add(Collider& c) {
    if (Access::Rec(c)) return;
    WorldImpl& w = *impl_;
    auto rec = std::make_unique<ColliderRec>();
    rec->collider = &c;
    rec->order = c.GetInstanceID();
    rec->world = &w;
    ColliderRec* r = rec.get();
    auto it = std::lower_bound(w.colliders.begin(), w.colliders.end(), r->order,
                               [](const auto& x, std::uint64_t o) { return x->order < o; });
    w.colliders.insert(it, std::move(rec));
    Access::Rec(c) = r;
    SyncCollider(w, *r);
    if (r->body && r->body->compoundDirty) SyncBody(w, *r->body);
}

void PhysicsWorld::Remove(Collider& c) {
    ColliderRec* r = Access::Rec(c);
    if (!r) return;
    WorldImpl& w = *impl_;
    RemoveOwnObject(w, *r);
    BodyRec* body = r->childIndex >= 0 ? r->body : nullptr;
    DetachFromBody(*r);
    // The compound still points at this shape: rebuild it before the shape goes.
    if (body && body->body) RebuildCompound(w, *body);
    PurgePairs(w, r->order);
    Access::Rec(c) = nullptr;
    std::erase_if(w.colliders, [r](const auto& x) { return x.get() == r; });
}

void PhysicsWorld::Add(Rigidbody& rb) {
    if (Access::Rec(rb)) return;
    WorldImpl& w = *impl_;
    auto rec = std::make_unique<BodyRec>();
    rec->rb = &rb;
    rec->order = rb.GetInstanceID();
    BodyRec* b = rec.get();
    auto it = std::lower_bound(w.bodies.begin(), w.bodies.end(), b->order,
                               [](const auto& x, std::uint64_t o) { return x->order < o; });
    w.bodies.insert(it, std::move(rec));
    Access::Rec(rb) = b;
    w.bodyGeneration++;
    for (Collider* c : rb.gameObject()->GetComponentsInChildren<Collider>()) {
        if (ColliderRec* r = Access::Rec(*c)) SyncCollider(w, *r);
    }
    SyncBody(w, *b);
}

void PhysicsWorld::Remove(Rigidbody& rb) {
    BodyRec* b = Access::Rec(rb);
    if (!b) return;
    WorldImpl& w = *impl_;
    if (b->body) {
        Access::StoredVelocity(rb) = ToVec(b->body->getLinearVelocity());
        Access::StoredAngularVelocity(rb) = ToVec(b->body->getAngularVelocity());
        if (b->inWorld) w.world->removeRigidBody(b->body.get());
    }
    std::vector<ColliderRec*> orphans;
    for (auto& r : w.colliders) {
        if (r->body != b) continue;
        RemoveOwnObject(w, *r);
        r->body = nullptr;
        r->childIndex = -1;
        orphans.push_back(r.get());
    }
    Access::Rec(rb) = nullptr;
    std::erase_if(w.bodies, [b](const auto& x) { return x.get() == b; });
    w.bodyGeneration++;
    for (ColliderRec* r : orphans) SyncCollider(w, *r);
}

void PhysicsWorld::Add(WheelCollider& wheel) {
    auto& list = impl_->wheels;
    if (std::find(list.begin(), list.end(), &wheel) != list.end()) return;
    auto it = std::lower_bound(list.begin(), list.end(), &wheel,
                               [](const WheelCollider* a, const WheelCollider* b) {
                                   return a->GetInstanceID() < b->GetInstanceID();
                               });
    list.insert(it, &wheel);
}

void PhysicsWorld::Remove(WheelCollider& wheel) {
    std::erase(impl_->wheels, &wheel);
}

void PhysicsWorld::OnObjectDestroyed(GameObject& go) {
    for (const auto& c : go.components()) {
        if (auto* wheel = dynamic_cast<WheelCollider*>(c.get())) {
            Remove(*wheel);
        } else if (auto* col = dynamic_cast<Collider*>(c.get())) {
            Remove(*col);
        } else if (auto* rb = dynamic_cast<Rigidbody*>(c.get())) {
            Remove(*rb);
        }
    }
}

void PhysicsWorld::SetIgnoreCollision(const Collider& a, const Collider& b, bool ignore) {
    WorldImpl& w = *impl_;
    const PairKey k{std::min(a.GetInstanceID(), b.GetInstanceID()),
                    std::max(a.GetInstanceID(), b.GetInstanceID())};
    auto it = std::lower_bound(w.ignored.begin(), w.ignored.end(), k);
    const bool present = it != w.ignored.end() && *it == k;
    if (ignore && !present) w.ignored.insert(it, k);
    if (!ignore && present) w.ignored.erase(it);
    if (ignore) {
        // Silently, as if the two had never touched.
        std::erase(w.triggerPairs, k);
        std::erase(w.contactPairs, k);
    }
}

bool PhysicsWorld::IsIgnoring(const Collider& a, const Collider& b) const {
    return impl_->Ignores(a.GetInstanceID(), b.GetInstanceID());
}

void PhysicsWorld::OnFrameBegin() {
    if (Time::timeScale() > 0) impl_->accumulator += Time::deltaTime();
}

void PhysicsWorld::OnFixedStep() {
    WorldImpl& w = *impl_;
    const float dt = Time::fixedDeltaTime();
    w.accumulator = std::max(0.0, w.accumulator - dt);
    if (dt <= 0) return;

    // 1. Mirror what game code changed: shapes, owners, static poses, body settings, teleports.
    for (std::size_t i = 0; i < w.colliders.size(); ++i) SyncCollider(w, *w.colliders[i]);
    for (std::size_t i = 0; i < w.bodies.size(); ++i) SyncBody(w, *w.bodies[i]);

    // 2. Wheels push on their bodies before the step integrates.
    for (WheelCollider* wheel : w.wheels) wheel->BeginStep(dt);
    for (WheelCollider* wheel : w.wheels) wheel->PrepareTyre(dt);
    for (int pass = 0; pass < kWheelPasses; ++pass) {
        for (WheelCollider* wheel : w.wheels) wheel->SolveFriction(dt);
    }
    for (WheelCollider* wheel : w.wheels) wheel->EndStep(dt);

    // 3. One fixed step.
    for (auto& b : w.bodies) {
        b->preVelocity = b->body->getLinearVelocity();
        b->preAngularVelocity = b->body->getAngularVelocity();
    }
    w.world->setGravity(ToBt(Physics::gravity));
    w.stepping = true;
    w.world->stepSimulation(dt, 0, dt);
    w.stepping = false;

    // 4. Poses back to the transforms.
    for (auto& bp : w.bodies) {
        BodyRec& b = *bp;
        if (b.kinematic || !b.body->isActive()) continue;
        btRigidBody& body = *b.body;
        const float maxW = std::max(0.0f, b.rb->maxAngularVelocity);
        const btScalar spin = body.getAngularVelocity().length();
        if (spin > maxW && spin > 0) body.setAngularVelocity(body.getAngularVelocity() * (maxW / spin));
        WritePose(b, body.getWorldTransform());
        b.prevPos = b.currPos;
        b.prevRot = b.currRot;
        b.currPos = b.rb->transform()->position();
        b.currRot = b.rb->transform()->rotation();
        b.syncedAt = Now();
    }
    // Triggers and meshes riding on bodies follow them.
    for (auto& rp : w.colliders) {
        ColliderRec& r = *rp;
        if (!r.body || !r.objectInWorld) continue;
        Transform* t = r.collider->transform();
        if (t->lastChangeInHierarchy() <= r.syncedAt) continue;
        r.object->setWorldTransform(PoseOf(*t) * r.offset);
        w.world->updateSingleAabb(r.object.get());
        r.syncedAt = Now();
    }

    // 5. Reports.
    ProcessContacts(w);
}

void PhysicsWorld::OnAfterUpdate() {
    WorldImpl& w = *impl_;
    const float dt = Time::fixedDeltaTime();
    if (dt <= 0) return;
    const float alpha = static_cast<float>(std::clamp(w.accumulator / dt, 0.0, 1.0));
    for (auto& bp : w.bodies) {
        BodyRec& b = *bp;
        const auto mode = b.rb->interpolation;
        if (mode == RigidbodyInterpolation::None || b.kinematic || !b.body || !b.body->isActive()) continue;
        Transform* t = b.rb->transform();
        if (t->lastChangeInHierarchy() > b.syncedAt) continue;  // game code placed it; leave it there
        if (mode == RigidbodyInterpolation::Interpolate) {
            t->SetPositionAndRotation(glm::mix(b.prevPos, b.currPos, alpha),
                                      glm::slerp(b.prevRot, b.currRot, alpha));
        } else {
            t->SetPositionAndRotation(b.currPos + b.rb->velocity() * static_cast<float>(w.accumulator),
                                      b.currRot);
        }
        b.syncedAt = Now();
    }
}

// ----- queries -----

namespace {

struct QueryFilter {
    int mask = ~0;
    bool triggers = true;
    const BodyRec* exclude = nullptr;

    bool Object(const btCollisionObject* o) const {
        const ObjectInfo info = Describe(o);
        if (!info.single && !info.body) return false;
        if (exclude && info.body == exclude) return false;
        if (info.single) return Collider(info.single);
        return true;
    }
    bool Collider(const ColliderRec* r) const {
        if (!r) return false;
        if (r->trigger && !triggers) return false;
        return (mask & (1 << r->layer())) != 0;
    }
};

enum class RayAnswer { NotHandled, Miss, Hit };

// Exact and cheap for boxes and spheres (wheels cast hundreds of rays a step); Bullet's general
// convex cast handles the other shapes. Rays starting inside a shape do not hit it.
RayAnswer RayShape(const btCollisionShape* shape, const btTransform& pose, const btVector3& from,
                   const btVector3& to, btScalar& t, btVector3& normal) {
    const int type = shape->getShapeType();
    if (type == BOX_SHAPE_PROXYTYPE) {
        const btVector3 he = static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin();
        const btTransform inv = pose.inverse();
        const btVector3 o = inv * from;
        const btVector3 d = inv.getBasis() * (to - from);
        btScalar enter = -BT_LARGE_FLOAT, exit = BT_LARGE_FLOAT;
        int axis = -1;
        btScalar side = 0;
        for (int i = 0; i < 3; ++i) {
            if (std::abs(d[i]) < btScalar(1e-12)) {
                if (o[i] < -he[i] || o[i] > he[i]) return RayAnswer::Miss;
                continue;
            }
            btScalar t1 = (-he[i] - o[i]) / d[i];
            btScalar t2 = (he[i] - o[i]) / d[i];
            btScalar s = -1;
            if (t1 > t2) {
                std::swap(t1, t2);
                s = 1;
            }
            if (t1 > enter) {
                enter = t1;
                axis = i;
                side = s;
            }
            exit = std::min(exit, t2);
        }
        if (axis < 0 || enter > exit || enter <= 0 || enter > 1) return RayAnswer::Miss;
        btVector3 local(0, 0, 0);
        local[axis] = side;
        normal = pose.getBasis() * local;
        t = enter;
        return RayAnswer::Hit;
    }
    if (type == SPHERE_SHAPE_PROXYTYPE) {
        const btScalar r = static_cast<const btSphereShape*>(shape)->getRadius();
        const btVector3 d = to - from;
        const btVector3 m = from - pose.getOrigin();
        const btScalar a = d.dot(d);
        const btScalar b = m.dot(d);
        const btScalar c = m.dot(m) - r * r;
        if (c <= 0) return RayAnswer::Miss;
        const btScalar disc = b * b - a * c;
        if (disc < 0 || a <= 0) return RayAnswer::Miss;
        t = (-b - std::sqrt(disc)) / a;
        if (t < 0 || t > 1) return RayAnswer::Miss;
        normal = (m + d * t).normalized();
        return RayAnswer::Hit;
    }
    return RayAnswer::NotHandled;
}

struct RayCallback : btCollisionWorld::RayResultCallback {
    QueryFilter filter;
    btVector3 from, to;
    float length = 0;
    std::vector<RaycastHit>* all = nullptr;
    mutable RaycastHit best;

    void Report(ColliderRec* rec, btScalar fraction, const btVector3& normal,
                const btCollisionObject* o) const {
        auto* self = const_cast<RayCallback*>(this);
        if (!all && fraction >= m_closestHitFraction) return;
        RaycastHit hit;
        hit.collider = rec->collider;
        hit.normal = glm::normalize(ToVec(normal));
        hit.point = ToVec(from.lerp(to, fraction));
        hit.distance = length * fraction;
        self->m_collisionObject = o;
        if (all) {
            all->push_back(hit);
            return;
        }
        best = hit;
        self->m_closestHitFraction = fraction;
    }

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (!filter.Object(o)) return false;
        btScalar t = 0;
        btVector3 n;
        if (o->getUserIndex() == kColliderObject) {
            switch (RayShape(o->getCollisionShape(), o->getWorldTransform(), from, to, t, n)) {
                case RayAnswer::NotHandled:
                    return true;
                case RayAnswer::Miss:
                    return false;
                case RayAnswer::Hit:
                    Report(static_cast<ColliderRec*>(o->getUserPointer()), t, n, o);
                    return false;
            }
        }
        if (o->getUserIndex() != kBodyObject) return true;
        const auto* b = static_cast<const BodyRec*>(o->getUserPointer());
        const btCompoundShape* compound = b->compound.get();
        if (!compound || compound->getNumChildShapes() != static_cast<int>(b->children.size())) return true;
        for (int i = 0; i < compound->getNumChildShapes(); ++i) {
            const int type = compound->getChildShape(i)->getShapeType();
            if (type != BOX_SHAPE_PROXYTYPE && type != SPHERE_SHAPE_PROXYTYPE) return true;
        }
        for (int i = 0; i < compound->getNumChildShapes(); ++i) {
            ColliderRec* rec = b->children[static_cast<std::size_t>(i)];
            if (!filter.Collider(rec)) continue;
            const btTransform pose = o->getWorldTransform() * compound->getChildTransform(i);
            if (RayShape(compound->getChildShape(i), pose, from, to, t, n) == RayAnswer::Hit)
                Report(rec, t, n, o);
        }
        return false;
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        const int index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        ColliderRec* rec = RecOfObject(r.m_collisionObject, index);
        if (!filter.Collider(rec)) return m_closestHitFraction;
        const btVector3 n = normalInWorldSpace
                                ? r.m_hitNormalLocal
                                : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        Report(rec, r.m_hitFraction, n, r.m_collisionObject);
        return m_closestHitFraction;
    }
};

struct OverlapCallback : btCollisionWorld::ContactResultCallback {
    QueryFilter filter;
    const btCollisionObject* probe = nullptr;
    std::vector<ColliderRec*> found;

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return filter.Object(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper* w1, int, int) override {
        if (cp.getDistance() > 0) return 0;
        const btCollisionObjectWrapper* other = w0->getCollisionObject() == probe ? w1 : w0;
        ColliderRec* rec = RecOfWrapper(other);
        if (filter.Collider(rec) && std::find(found.begin(), found.end(), rec) == found.end())
            found.push_back(rec);
        return 0;
    }
};

struct SweepCallback : btCollisionWorld::ConvexResultCallback {
    QueryFilter filter;
    float length = 0;
    RaycastHit best;

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return filter.Object(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        const int index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        ColliderRec* rec = RecOfObject(r.m_hitCollisionObject, index);
        if (!filter.Collider(rec) || r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
        const btVector3 n = normalInWorldSpace
                                ? r.m_hitNormalLocal
                                : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        best.collider = rec->collider;
        best.normal = glm::normalize(ToVec(n));
        best.point = ToVec(r.m_hitPointLocal);
        best.distance = length * r.m_hitFraction;
        m_closestHitFraction = r.m_hitFraction;
        return r.m_hitFraction;
    }
};

std::vector<Collider*> RunOverlap(const WorldImpl& w, btCollisionShape& shape, const btTransform& pose,
                                  int mask, bool triggers, bool firstOnly) {
    btCollisionObject probe;
    probe.setCollisionShape(&shape);
    probe.setWorldTransform(pose);
    OverlapCallback cb;
    cb.filter.mask = mask;
    cb.filter.triggers = triggers;
    cb.probe = &probe;
    w.world->contactTest(&probe, cb);
    std::sort(cb.found.begin(), cb.found.end(),
              [](const ColliderRec* a, const ColliderRec* b) { return a->order < b->order; });
    std::vector<Collider*> out;
    for (ColliderRec* r : cb.found) {
        out.push_back(r->collider);
        if (firstOnly) break;
    }
    return out;
}

}  // namespace

bool PhysicsWorld::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, int layerMask,
                           bool triggers, RaycastHit* closest, std::vector<RaycastHit>* all,
                           const Rigidbody* exclude) const {
    const float len = glm::length(direction);
    if (!(len > 1e-12f) || !(maxDistance > 0)) return false;
    // Bullet rays lose precision at astronomic lengths; the city is a few kilometres across.
    const float reach = std::min(maxDistance, 1e5f);
    RayCallback cb;
    cb.filter.mask = layerMask;
    cb.filter.triggers = triggers;
    cb.filter.exclude = exclude ? Access::Rec(*exclude) : nullptr;
    cb.from = ToBt(origin);
    cb.to = ToBt(origin + direction / len * reach);
    cb.length = reach;
    // The default sub-simplex cast is off by millimetres on boxes; wheels stand on these hits.
    cb.m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    std::vector<RaycastHit> hits;
    if (all) cb.all = &hits;
    impl_->world->rayTest(cb.from, cb.to, cb);
    if (all) {
        std::stable_sort(hits.begin(), hits.end(),
                         [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
        // One hit per collider, the nearest.
        for (const RaycastHit& h : hits) {
            if (std::none_of(all->begin(), all->end(),
                             [&](const RaycastHit& x) { return x.collider == h.collider; })) {
                all->push_back(h);
            }
        }
        return !all->empty();
    }
    if (!cb.hasHit()) return false;
    if (closest) *closest = cb.best;
    return true;
}

bool PhysicsWorld::Sweep(const Vec3& origin, const Vec3& size, const Quat& orientation, bool sphere,
                         const Vec3& direction, float maxDistance, int layerMask, bool triggers,
                         RaycastHit& hit) const {
    const float len = glm::length(direction);
    if (!(len > 1e-12f) || !(maxDistance > 0)) return false;
    const float reach = std::min(maxDistance, 1e5f);
    std::unique_ptr<btConvexShape> shape;
    if (sphere) {
        shape = std::make_unique<btSphereShape>(std::max(std::abs(size.x), 1e-4f));
    } else {
        const Vec3 he = glm::max(glm::abs(size), Vec3(1e-4f));
        auto box = std::make_unique<btBoxShape>(ToBt(he));
        box->setMargin(std::min(btScalar(0.04), std::min({he.x, he.y, he.z}) * btScalar(0.5)));
        shape = std::move(box);
    }
    const btQuaternion q = ToBt(glm::normalize(orientation));
    const btTransform from(q, ToBt(origin));
    const btTransform to(q, ToBt(origin + direction / len * reach));
    SweepCallback cb;
    cb.filter.mask = layerMask;
    cb.filter.triggers = triggers;
    cb.length = reach;
    impl_->world->convexSweepTest(shape.get(), from, to, cb);
    if (!cb.best.collider) return false;
    hit = cb.best;
    return true;
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(const Vec3& position, float radius, int layerMask,
                                                   bool triggers, bool firstOnly) const {
    if (!(radius >= 0)) return {};
    btSphereShape shape(std::max(radius, 1e-4f));
    return RunOverlap(*impl_, shape, btTransform(btQuaternion::getIdentity(), ToBt(position)), layerMask,
                      triggers, firstOnly);
}

std::vector<Collider*> PhysicsWorld::OverlapBox(const Vec3& center, const Vec3& halfExtents,
                                                const Quat& orientation, int layerMask, bool triggers,
                                                bool firstOnly) const {
    const Vec3 he = glm::max(glm::abs(halfExtents), Vec3(1e-4f));
    btBoxShape shape(ToBt(he));
    shape.setMargin(std::min(btScalar(0.04), std::min({he.x, he.y, he.z}) * btScalar(0.5)));
    return RunOverlap(*impl_, shape, btTransform(ToBt(glm::normalize(orientation)), ToBt(center)), layerMask,
                      triggers, firstOnly);
}

}  // namespace platform
