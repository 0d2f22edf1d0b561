#pragma once
// The physics world's private state and the steps its sources share: shapes (PhysicsWorldShapes.cpp),
// placing colliders and bodies in Bullet (PhysicsWorldSync.cpp), contact filtering and reports
// (PhysicsWorldContacts.cpp) and queries (PhysicsWorldQueries.cpp). Included by those sources only.
#include <algorithm>
#include <compare>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Transform.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsInternal.h"
#include "platform/physics/PhysicsWorld.h"

namespace platform::detail {

struct PairKey {
    std::uint64_t a = 0, b = 0;  // collider orders, a < b
    auto operator<=>(const PairKey&) const = default;
};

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

constexpr int kStaticGroup = btBroadphaseProxy::StaticFilter;
constexpr int kMovingGroup = btBroadphaseProxy::DefaultFilter;
constexpr int kAllGroups = btBroadphaseProxy::AllFilter;

// Stamp of "now" in the transforms' change counter, to compare with their change stamps.
inline std::uint64_t Now() {
    return Transform::changeCounter();
}

inline btTransform PoseOf(const Transform& t) {
    return btTransform(ToBt(t.rotation()), ToBt(t.position()));
}

// ----- who a Bullet object or shape stands for (hot: called per contact and per ray) -----

inline ColliderRec* RecOfShape(const btCollisionShape* s) {
    return s ? static_cast<ColliderRec*>(s->getUserPointer()) : nullptr;
}

// Collider of a contact or query result, from the shape wrapper chain (compound children carry their
// collider on the child shape).
inline ColliderRec* RecOfWrapper(const btCollisionObjectWrapper* w) {
    for (const btCollisionObjectWrapper* p = w; p; p = p->m_parent) {
        if (ColliderRec* r = RecOfShape(p->getCollisionShape())) return r;
    }
    const btCollisionObject* o = w->getCollisionObject();
    if (o->getUserIndex() == kColliderObject) return static_cast<ColliderRec*>(o->getUserPointer());
    return nullptr;
}

inline ColliderRec* RecOfObject(const btCollisionObject* o, int index) {
    if (o->getUserIndex() == kColliderObject) return static_cast<ColliderRec*>(o->getUserPointer());
    if (o->getUserIndex() == kBodyObject) {
        const auto* b = static_cast<const BodyRec*>(o->getUserPointer());
        if (b->children.empty()) return nullptr;
        if (index < 0 || index >= static_cast<int>(b->children.size())) return b->children.front();
        return b->children[static_cast<std::size_t>(index)];
    }
    return nullptr;
}

struct ObjectInfo {
    ColliderRec* single = nullptr;  // own-object collider
    BodyRec* body = nullptr;        // the body it belongs to (or is)
    bool dynamicBody = false;       // the object is a dynamic body's compound
};

inline ObjectInfo Describe(const btCollisionObject* o) {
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

inline bool CollidersMayTouch(const ColliderRec* a, const ColliderRec* b) {
    if (a == b) return false;
    if (a->body && a->body == b->body) return false;
    if (Physics::GetIgnoreLayerCollision(a->layer(), b->layer())) return false;
    return !a->world->Ignores(a->order, b->order);
}

// ----- shapes (PhysicsWorldShapes.cpp) -----

// Bullet keeps a box's margin inside the box; kept small for thin boxes.
btScalar BoxMargin(const Vec3& halfExtents);
// Builds r's Bullet shape from its description and scale; false (logged where the data is bad) when
// there is nothing to build.
bool BuildShape(ColliderRec& r);

// ----- placing colliders and bodies (PhysicsWorldSync.cpp) -----

void RemoveOwnObject(WorldImpl& w, ColliderRec& r, bool wake = true);
void DetachFromBody(ColliderRec& r);
// Mirrors a collider's shape, owner body, trigger flag and pose into Bullet.
void SyncCollider(WorldImpl& w, ColliderRec& r);
// Mirrors a body's compound, mass, damping, constraints and game-code moves into Bullet.
void SyncBody(WorldImpl& w, BodyRec& b);
void RebuildCompound(WorldImpl& w, BodyRec& b);
// Writes a body's Bullet pose back to its transform.
void WritePose(BodyRec& b, const btTransform& bodyPose);
// Forgets every contact, trigger and ignore pair of one collider.
void PurgePairs(WorldImpl& w, std::uint64_t order);

// ----- contacts (PhysicsWorldContacts.cpp) -----

// The dispatcher that leaves out pairs that may not touch (same body, ignored layers or pairs).
std::unique_ptr<btCollisionDispatcher> MakeFilteringDispatcher(btCollisionConfiguration& config);
// Bullet's global hooks: material combination and the per-child filter inside compounds.
void InstallGlobalHooks();
// Compares this step's contacts with the last step's and sends the trigger and collision reports.
void ProcessContacts(WorldImpl& w);

}  // namespace platform::detail
