// Contacts: which pairs Bullet may let touch, how their materials combine, and the trigger and
// collision reports sent to components after each step, in a stable order (by collider creation).
#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>

#include <algorithm>
#include <exception>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsWorldImpl.h"
#include "platform/physics/Rigidbody.h"

namespace platform::detail {

namespace {

// A contact counts as begun at zero separation and as ended beyond this, so resting contacts
// do not flicker between enter and exit.
constexpr btScalar kContactSlop = 0.01f;

// ----- filtering -----

// Per child-shape filter inside compounds (Bullet offers it only as a global hook).
bool ChildShapesMayTouch(const btCollisionShape* s0, const btCollisionShape* s1) {
    const ColliderRec* a = RecOfShape(s0);
    const ColliderRec* b = RecOfShape(s1);
    // A shape without a record is let through, so this filter rejects only pairs with a known
    // collider on both sides.
    if (!a || !b) return true;
    return CollidersMayTouch(a, b);
}

// Decides for whole objects, before their shapes are compared. A trigger needs a body on at least
// one side, anything else a dynamic one, so a body that is not dynamic can set off a static
// trigger yet gets no contacts with a static wall. When a side has no single collider, the
// collider test is left to ChildShapesMayTouch, as the children of a compound may differ.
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

class FilteringDispatcher : public btCollisionDispatcher {
public:
    using btCollisionDispatcher::btCollisionDispatcher;
    // Bullet's own test runs first, so this can only reject further pairs, not bring back one
    // Bullet refused.
    bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override {
        return btCollisionDispatcher::needsCollision(a, b) && ObjectsMayTouch(a, b);
    }
};

// Bullet calls this as it adds or refreshes a contact point, if either object has the custom
// material flag set, and the values written here replace its own friction and restitution. A side
// without a record or material is passed as null.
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

// ----- reports -----

struct RawPoint {
    btVector3 point;
    // Points towards A, the collider with the lower ID, whichever object Bullet listed first.
    btVector3 normalOnA;
    btScalar separation;
};

// What one collider pair did in this step. A is the side with the lower ID, and impulseOnA is the
// sum over the pair's points.
struct PairNow {
    PairKey key;
    btScalar minDistance = BT_LARGE_FLOAT;
    bool impulse = false;
    btVector3 impulseOnA{0, 0, 0};
    std::vector<RawPoint> points;
};

// The order matters, as events of one pair are sorted by it. A trigger that turns solid while
// touching yields both an exit and a collision enter in one step, and the exit goes first.
enum class EventKind { TriggerExit, TriggerEnter, TriggerStay, CollisionEnter };

struct Event {
    PairKey key;
    EventKind kind;
    std::size_t pair = 0;  // into the step's pairs, for collisions
    bool operator<(const Event& o) const {
        return key != o.key ? key < o.key : static_cast<int>(kind) < static_cast<int>(o.kind);
    }
};

// Calls the hook on the enabled components of the collider's object and of its body's object. An
// exception is logged per component, so the rest still get their call.
template <class Fn>
void SendTo(GameObject* go, GameObject* bodyObject, Fn&& fn, const char* hook) {
    // Without the null, a collider on the body's own object would be told twice.
    GameObject* targets[2] = {go, bodyObject != go ? bodyObject : nullptr};
    for (GameObject* target : targets) {
        if (!target || !target->activeInHierarchy()) continue;
        // By index with the size read anew, since a callback may add components and so invalidate
        // iterators.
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

// Builds one side's view of the hit. Impulse and normals are stored as seen from A, so they are
// turned round for B.
Collision MakeCollision(const ColliderRec& self, const ColliderRec& other, const PairNow& p, bool selfIsA) {
    Collision col;
    col.collider = other.collider;
    col.gameObject = other.collider->gameObject();
    col.transform = col.gameObject->transform();
    col.rigidbody = other.body ? other.body->rb : nullptr;
    const btVector3 vSelf = self.body ? self.body->preVelocity : btVector3(0, 0, 0);
    const btVector3 vOther = other.body ? other.body->preVelocity : btVector3(0, 0, 0);
    // Other minus self, from before the step: a body falling at (0, -5, 0) onto a static floor
    // gets (0, 5, 0).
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

// One collider pair can span several manifolds (compound children); merges them.
std::vector<PairNow> MergeByKey(std::vector<PairNow>& pairs) {
    // Sorting puts equal keys side by side, so comparing with the last merged entry is enough.
    // CompareWithLastStep also relies on the sorted result for its binary searches.
    std::sort(pairs.begin(), pairs.end(), [](const PairNow& a, const PairNow& b) { return a.key < b.key; });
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
    return merged;
}

// This step's collider pairs in Bullet's manifolds, one entry per pair, sorted by key.
std::vector<PairNow> GatherPairs(WorldImpl& w) {
    std::vector<PairNow> pairs;
    btDispatcher& d = *w.world->getDispatcher();
    const int manifolds = d.getNumManifolds();
    for (int m = 0; m < manifolds; ++m) {
        const btPersistentManifold* man = d.getManifoldByIndexInternal(m);
        const int n = man->getNumContacts();
        // Bullet can keep a manifold while two bounds overlap, even when nothing touches.
        if (n == 0) continue;
        const btCollisionObject* o0 = man->getBody0();
        const btCollisionObject* o1 = man->getBody1();
        // Entries are looked up only among those of this manifold; a pair that also occurs in an
        // earlier one is joined by MergeByKey.
        const std::size_t first = pairs.size();
        for (int j = 0; j < n; ++j) {
            const btManifoldPoint& pt = man->getContactPoint(j);
            ColliderRec* ra = RecOfObject(o0, pt.m_index0);
            ColliderRec* rb = RecOfObject(o1, pt.m_index1);
            if (!ra || !rb || !CollidersMayTouch(ra, rb)) continue;
            // Bullet's normal and impulse act on its first object. If that has order 12 and the
            // second 5, the key is {5, 12}, A is the second, and both vectors must be negated
            // below.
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
    return MergeByKey(pairs);
}

// Which pairs begin, stay and end touching against the last step; keeps this step's pairs for the next.
std::vector<Event> CompareWithLastStep(WorldImpl& w, const std::vector<PairNow>& merged) {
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
        // Two limits stop flicker. At a gap of 0.005 a pair that touched last step still does,
        // while a new one has not begun unless the solver pushed on it; at 0.02 the old pair has
        // ended.
        const bool touching = was ? p.minDistance <= kContactSlop : (p.minDistance <= 0 || p.impulse);
        if (!touching) continue;
        if (trigger) {
            nextTriggers.push_back(p.key);
            events.push_back({p.key, was ? EventKind::TriggerStay : EventKind::TriggerEnter, i});
        } else {
            // Contacts have no stay or exit report; the list just keeps enter from being sent
            // again while they last.
            nextContacts.push_back(p.key);
            if (!was) events.push_back({p.key, EventKind::CollisionEnter, i});
        }
    }
    // Also catches pairs with no manifold left this step. The search works because merged, and so
    // nextTriggers, is sorted by key.
    for (const PairKey& k : w.triggerPairs) {
        if (!std::binary_search(nextTriggers.begin(), nextTriggers.end(), k)) {
            events.push_back({k, EventKind::TriggerExit, 0});
        }
    }
    // Stored before any report goes out, so a callback that ignores a pair changes the new lists
    // and not ones about to be replaced.
    w.triggerPairs = std::move(nextTriggers);
    w.contactPairs = std::move(nextContacts);
    std::sort(events.begin(), events.end());
    return events;
}

void SendReports(WorldImpl& w, const std::vector<Event>& events, const std::vector<PairNow>& merged) {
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
                // The first side's callbacks may have removed either collider, and the second side
                // is then told nothing.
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
                // Both views are made before the first callback runs, since building them reads
                // both records.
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

// The dispatcher keeps a pointer to the configuration, which must outlive it.
std::unique_ptr<btCollisionDispatcher> MakeFilteringDispatcher(btCollisionConfiguration& config) {
    return std::make_unique<FilteringDispatcher>(&config);
}

// These are process-wide variables of Bullet, not settings of one world, so all worlds share them.
// The first compound hook covers a compound against another kind of shape, the second two
// compounds.
void InstallGlobalHooks() {
    gContactAddedCallback = &CombineMaterials;
    gCompoundChildShapePairCallback = &ChildShapesMayTouch;
    gCompoundCompoundChildShapePairCallback = &ChildShapesMayTouch;
}

// Has to follow the Bullet step, as it reads the manifolds that step left. Events hold indices
// into pairs, so the same list goes to both calls.
void ProcessContacts(WorldImpl& w) {
    const std::vector<PairNow> pairs = GatherPairs(w);
    SendReports(w, CompareWithLastStep(w, pairs), pairs);
}

}  // namespace platform::detail
