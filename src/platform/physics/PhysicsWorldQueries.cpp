// Queries behind Physics: rays (exact fast paths for boxes and spheres), sweeps and overlaps, with the
// layer mask, trigger and excluded-body filters.
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <cmath>

#include "platform/physics/PhysicsWorldImpl.h"
#include "platform/physics/RaycastHit.h"

namespace platform {

using namespace detail;

namespace {

// Filters in two stages: Object weighs a whole Bullet object during the broadphase pass, and
// Collider weighs a single collider once a hit has named it. The defaults let all layers and
// triggers through and exclude no body.
struct QueryFilter {
    int mask = ~0;
    bool triggers = true;
    const BodyRec* exclude = nullptr;

    // A body's compound passes here whatever its layers, because its children can differ in layer;
    // the callbacks test the child that was hit with Collider later. The exclude test compares
    // owning bodies, so it also drops triggers and meshes of that body that have an object of
    // their own.
    bool Object(const btCollisionObject* o) const {
        const ObjectInfo info = Describe(o);
        if (!info.single && !info.body) return false;
        if (exclude && info.body == exclude) return false;
        if (info.single) return Collider(info.single);
        return true;
    }
    // Null is refused, so a failed lookup can be passed in directly. The mask holds one bit per
    // layer: mask 8 lets layer 3 through and stops layer 2.
    bool Collider(const ColliderRec* r) const {
        if (!r) return false;
        if (r->trigger && !triggers) return false;
        return (mask & (1 << r->layer())) != 0;
    }
};

// Miss is a final answer, while NotHandled asks the caller to leave the shape to Bullet's own
// cast.
enum class RayAnswer { NotHandled, Miss, Hit };

// Exact and cheap for boxes and spheres (wheels cast hundreds of rays a step); Bullet's general
// convex cast handles the other shapes. Rays starting inside a shape do not hit it.
RayAnswer RayShape(const btCollisionShape* shape, const btTransform& pose, const btVector3& from,
                   const btVector3& to, btScalar& t, btVector3& normal) {
    const int type = shape->getShapeType();
    if (type == BOX_SHAPE_PROXYTYPE) {
        const btVector3 he = static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin();
        // In the box's own frame the faces line up with the axes, so each pair of opposite faces
        // can be cut on its own. The pose only rotates and shifts, so a fraction found here holds
        // for the world ray too.
        const btTransform inv = pose.inverse();
        const btVector3 o = inv * from;
        const btVector3 d = inv.getBasis() * (to - from);
        btScalar enter = -BT_LARGE_FLOAT, exit = BT_LARGE_FLOAT;
        int axis = -1;
        btScalar side = 0;
        for (int i = 0; i < 3; ++i) {
            // A ray parallel to this pair of faces would divide by almost zero. It either runs
            // outside them for its whole length or is not limited by them at all.
            if (std::abs(d[i]) < btScalar(1e-12)) {
                if (o[i] < -he[i] || o[i] > he[i]) return RayAnswer::Miss;
                continue;
            }
            // Fractions of the ray at which it crosses the two faces. With he = 1, o = -3 and d =
            // 4, t1 is 0.5 and t2 is 1, entering by the negative face; a ray going the other way
            // gets them swapped and enters by the positive one.
            btScalar t1 = (-he[i] - o[i]) / d[i];
            btScalar t2 = (he[i] - o[i]) / d[i];
            btScalar s = -1;
            if (t1 > t2) {
                std::swap(t1, t2);
                s = 1;
            }
            // The latest entry and the earliest exit over the three axes bound the stretch inside
            // the box, and the axis with the latest entry gives the face that was hit.
            if (t1 > enter) {
                enter = t1;
                axis = i;
                side = s;
            }
            exit = std::min(exit, t2);
        }
        // No axis means a ray without length, and enter past exit means it passes beside the box.
        // An entry at or below 0 means the ray starts inside or on the box or has it behind, and
        // above 1 the box lies beyond the ray's end.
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
        // Solves |m + d * t| = r for t, with b as half the usual linear term. For radius 1 and a
        // ray from x = -3 to x = 1 past a centre at 0: a = 16, b = -12, c = 8, disc = 16, so t =
        // (12 - 4) / 16 = 0.5, which is x = -1.
        const btScalar a = d.dot(d);
        const btScalar b = m.dot(d);
        const btScalar c = m.dot(m) - r * r;
        if (c <= 0) return RayAnswer::Miss;
        const btScalar disc = b * b - a * c;
        // A negative disc means the line misses the sphere; the test of a keeps a ray without
        // length from dividing by zero.
        if (disc < 0 || a <= 0) return RayAnswer::Miss;
        t = (-b - std::sqrt(disc)) / a;
        if (t < 0 || t > 1) return RayAnswer::Miss;
        normal = (m + d * t).normalized();
        return RayAnswer::Hit;
    }
    return RayAnswer::NotHandled;
}

// Boxes and spheres are answered inside needsCollision and other shapes through addSingleResult,
// and both end in Report. With all null the nearest hit is kept in best, otherwise hits are
// collected in the list. The fields from, to and length must be set before the ray test starts.
struct RayCallback : btCollisionWorld::RayResultCallback {
    QueryFilter filter;
    btVector3 from, to;
    float length = 0;
    std::vector<RaycastHit>* all = nullptr;
    mutable RaycastHit best;

    void Report(ColliderRec* rec, btScalar fraction, const btVector3& normal,
                const btCollisionObject* o) const {
        // Bullet declares needsCollision const, yet hits are reported from there, so the base
        // class fields are written through this cast.
        auto* self = const_cast<RayCallback*>(this);
        if (!all && fraction >= m_closestHitFraction) return;
        RaycastHit hit;
        hit.collider = rec->collider;
        hit.normal = glm::normalize(ToVec(normal));
        hit.point = ToVec(from.lerp(to, fraction));
        hit.distance = length * fraction;
        // The base class's hasHit() looks at this pointer, so hits found without Bullet's own cast
        // must set it too.
        self->m_collisionObject = o;
        if (all) {
            // The closest fraction is left alone when collecting, so the ray keeps its full length
            // and colliders behind this one are still visited.
            all->push_back(hit);
            return;
        }
        best = hit;
        self->m_closestHitFraction = fraction;
    }

    // Returning true sends the object on to Bullet's narrow cast, false ends its part in the
    // query. This replaces Bullet's own group test, so the filter alone decides.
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
        // The children list can change before the compound is rebuilt. While the counts differ,
        // child i need not belong to record i, so the quick path is not used.
        if (!compound || compound->getNumChildShapes() != static_cast<int>(b->children.size())) return true;
        // All children are checked before one is reported. A single capsule sends the whole
        // compound to Bullet, and a box already reported here would then be hit twice.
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
        // For a compound Bullet puts the child's index in m_triangleIndex. For a mesh it is a
        // triangle number, which RecOfObject ignores because the object itself names the collider.
        const int index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        ColliderRec* rec = RecOfObject(r.m_collisionObject, index);
        // Handing back the current fraction leaves the ray as long as it was, so a filtered
        // collider does not hide what lies behind it.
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
        // Bullet also reports points where the shapes are near but still apart; a positive
        // distance is such a gap.
        if (cp.getDistance() > 0) return 0;
        // The probe can come as either side of the pair, so it is told apart by address.
        const btCollisionObjectWrapper* other = w0->getCollisionObject() == probe ? w1 : w0;
        ColliderRec* rec = RecOfWrapper(other);
        // One collider can give several contact points, but is listed once.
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
        // Bullet can report a hit that is no nearer than the best one, so the fraction is compared
        // before anything is overwritten.
        if (!filter.Collider(rec) || r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
        const btVector3 n = normalInWorldSpace
                                ? r.m_hitNormalLocal
                                : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        best.collider = rec->collider;
        best.normal = glm::normalize(ToVec(n));
        // In a convex sweep this point is already in world space, despite its name.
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
    // Sorting by collider order makes the result independent of the order in which Bullet visits
    // objects. With firstOnly the caller gets the lowest order, not the nearest collider.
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
    // Written as negations so that NaN is refused along with zero and negative values.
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
    // Hits are gathered apart from the caller's list because one collider can be reported more
    // than once, as a mesh can by several of its triangles.
    std::vector<RaycastHit> hits;
    if (all) cb.all = &hits;
    impl_->world->rayTest(cb.from, cb.to, cb);
    if (all) {
        std::stable_sort(hits.begin(), hits.end(),
                         [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
        // One hit per collider, the nearest.
        for (const RaycastHit& h : hits) {
            // The hits come nearest first, so the first one seen for a collider is the one to
            // keep. The caller's list is expected to start empty, since entries already in it
            // count as found.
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
        // A sphere takes its radius from size.x alone, while a box takes size as its half extents.
        shape = std::make_unique<btSphereShape>(std::max(std::abs(size.x), 1e-4f));
    } else {
        const Vec3 he = glm::max(glm::abs(size), Vec3(1e-4f));
        auto box = std::make_unique<btBoxShape>(ToBt(he));
        box->setMargin(BoxMargin(he));
        shape = std::move(box);
    }
    // Both ends share one rotation, so the shape slides along the path without turning.
    const btQuaternion q = ToBt(glm::normalize(orientation));
    const btTransform from(q, ToBt(origin));
    const btTransform to(q, ToBt(origin + direction / len * reach));
    SweepCallback cb;
    cb.filter.mask = layerMask;
    cb.filter.triggers = triggers;
    cb.length = reach;
    impl_->world->convexSweepTest(shape.get(), from, to, cb);
    // On a miss the caller's hit is left untouched.
    if (!cb.best.collider) return false;
    hit = cb.best;
    return true;
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(const Vec3& position, float radius, int layerMask,
                                                   bool triggers, bool firstOnly) const {
    // Refuses negative and NaN radii. Zero is allowed and becomes a sphere of 1e-4, in effect a
    // point test.
    if (!(radius >= 0)) return {};
    btSphereShape shape(std::max(radius, 1e-4f));
    return RunOverlap(*impl_, shape, btTransform(btQuaternion::getIdentity(), ToBt(position)), layerMask,
                      triggers, firstOnly);
}

std::vector<Collider*> PhysicsWorld::OverlapBox(const Vec3& center, const Vec3& halfExtents,
                                                const Quat& orientation, int layerMask, bool triggers,
                                                bool firstOnly) const {
    // Signs are dropped and flat sides are raised to 1e-4, so the box keeps some thickness on each
    // axis.
    const Vec3 he = glm::max(glm::abs(halfExtents), Vec3(1e-4f));
    btBoxShape shape(ToBt(he));
    shape.setMargin(BoxMargin(he));
    return RunOverlap(*impl_, shape, btTransform(ToBt(glm::normalize(orientation)), ToBt(center)), layerMask,
                      triggers, firstOnly);
}

}  // namespace platform
