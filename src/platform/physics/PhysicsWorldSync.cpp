// Placing colliders and bodies in Bullet: each step mirrors what game code changed (shapes, owners,
// static poses, body settings, teleports), and compound bodies are rebuilt when their colliders change.
#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/physics/PhysicsWorldImpl.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"

namespace platform::detail {

namespace {

// Wakes whatever is in contact with o.
void WakeContacts(WorldImpl& w, const btCollisionObject* o) {
    // Bullet has no list of contacts per object here, so all manifolds are walked and o may be on
    // either side. The manifolds go away with the object, so this must run before o is removed
    // from the world.
    btDispatcher& d = *w.world->getDispatcher();
    for (int i = 0; i < d.getNumManifolds(); ++i) {
        btPersistentManifold* m = d.getManifoldByIndexInternal(i);
        if (m->getBody0() == o) const_cast<btCollisionObject*>(m->getBody1())->activate(true);
        if (m->getBody1() == o) const_cast<btCollisionObject*>(m->getBody0())->activate(true);
    }
}

// Bodies resting on a static collider that moves or goes away must not sleep on in mid-air.
void WakeTouching(WorldImpl& w, const ColliderRec& r) {
    if (!r.object || !r.objectInWorld) return;
    WakeContacts(w, r.object.get());
    // Wheels stand on ray hits and leave no manifold, so they are asked one by one.
    for (WheelCollider* wheel : w.wheels) {
        if (wheel->StandsOn(r.collider) && wheel->parentBody()) wheel->parentBody()->WakeUp();
    }
}

// What rides on a kinematic body that moves (a car parked on a shuttle, a crate on a lift) must not sleep
// on while the body goes out from under it.
void WakeRiders(WorldImpl& w, const BodyRec& b) {
    WakeContacts(w, b.body.get());
    for (WheelCollider* wheel : w.wheels) {
        if (!wheel->parentBody()) continue;
        // One child under the wheel is enough to wake its body, hence the break.
        for (const ColliderRec* c : b.children) {
            if (wheel->StandsOn(c->collider)) {
                wheel->parentBody()->WakeUp();
                break;
            }
        }
    }
}

// Walks from the collider's own object up to the root, so the nearest body wins. A Rigidbody that
// has no record is passed over and the search goes on above it.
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
    // Compares transforms and never asks the owner for its components. Another body with a record
    // met before the owner is nearer and ends the ownership, and so does reaching the root without
    // meeting the owner.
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

// Gives the collider a Bullet object of its own. The object is made once and reused when the
// collider is placed again, but it must be out of the world when this is called.
void PlaceOwnObject(WorldImpl& w, ColliderRec& r) {
    if (!r.object) {
        r.object = std::make_unique<btCollisionObject>();
        r.object->setUserPointer(&r);
        r.object->setUserIndex(kColliderObject);
    }
    r.object->setCollisionShape(r.shape.get());
    int flags = btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    // A trigger still gets contacts to report, but Bullet does not push anything apart for it.
    if (r.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    // Objects that follow a body are moved every step; plain static ones only when game code moves them.
    const bool moving = r.body != nullptr;
    flags |= moving ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    r.object->setCollisionFlags(flags);
    // An object that follows a body must stay awake to affect what it meets, while a static one
    // has no need to be active.
    r.object->forceActivationState(moving ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    r.object->setFriction(PhysicMaterial::Default().dynamicFriction);
    r.object->setWorldTransform(PoseOf(*r.collider->transform()) * r.offset);
    // Static colliders leave their own group out of the mask, so they are not paired with each
    // other. A trigger goes with the moving group even when it stands still, so it can be paired
    // with static colliders too.
    const bool movingGroup = moving || r.trigger;
    w.world->addCollisionObject(r.object.get(), movingGroup ? kMovingGroup : kStaticGroup,
                                movingGroup ? kAllGroups : (kAllGroups ^ kStaticGroup));
    r.objectInWorld = true;
    r.syncedAt = Now();
}

// Gives 0 for a frozen axis and 1 for a free one: with just the y flag set the result is (1, 0,
// 1).
btVector3 AxisFactors(int flags, int x, int y, int z) {
    return {(flags & x) ? btScalar(0) : btScalar(1), (flags & y) ? btScalar(0) : btScalar(1),
            (flags & z) ? btScalar(0) : btScalar(1)};
}

// Bullet damps as v *= (1 - d)^dt; drag here damps as v *= 1 / (1 + drag dt) per step.
btScalar DampingFor(float drag, float dt) {
    // Takes the damping of one step and raises it to the number of steps in a second. Drag 1 at dt
    // 0.02 gives 1 / 1.02 = 0.9804 per step, about 0.37 after 50 steps, so d is about 0.63.
    if (drag <= 0 || dt <= 0) return 0;
    const double perStep = 1.0 / (1.0 + static_cast<double>(drag) * dt);
    return static_cast<btScalar>(std::clamp(1.0 - std::pow(perStep, 1.0 / dt), 0.0, 1.0));
}

// The Bullet body of a record that has none yet, starting with the velocities the component kept.
void MakeBulletBody(BodyRec& b) {
    Rigidbody& rb = *b.rb;
    Transform* t = rb.transform();
    b.compound = std::make_unique<btCompoundShape>();
    // The mass of 1 and the empty compound only serve to construct the body; marking the compound
    // dirty makes SyncBody replace both straight away.
    btRigidBody::btRigidBodyConstructionInfo ci(1, nullptr, b.compound.get());
    b.body = std::make_unique<btRigidBody>(ci);
    b.body->setUserPointer(&b);
    b.body->setUserIndex(kBodyObject);
    // Keeps Bullet from setting the world's gravity when the body is added, as SyncBodySettings
    // sets it per body.
    b.body->setFlags(b.body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    b.compoundDirty = true;
    b.body->setLinearVelocity(ToBt(Access::StoredVelocity(rb)));
    b.body->setAngularVelocity(ToBt(Access::StoredAngularVelocity(rb)));
    b.prevPos = b.currPos = t->position();
    b.prevRot = b.currRot = t->rotation();
}

// Colliders on child objects that game code moved relative to the body.
void SyncChildPoses(BodyRec& b) {
    Transform* t = b.rb->transform();
    const btTransform toBody = PoseOf(*t).inverse();
    // Children are stored relative to the centre of mass, not the transform, so b.com is taken out
    // as well.
    const btTransform invCom = b.com.inverse();
    for (ColliderRec* c : b.children) {
        Transform* ct = c->collider->transform();
        // A collider on the body's own object cannot move relative to it. For the others the stamp
        // also covers parents, so moving the body alone brings them here too and yields the same
        // local pose.
        if (ct == t || ct->lastChangeInHierarchy() <= b.syncedAt) continue;
        const btTransform local = invCom * toBody * PoseOf(*ct) * c->offset;
        b.compound->updateChildTransform(c->childIndex, local, true);
    }
}

// Gravity, damping, sleep threshold and frozen axes, handed to Bullet when the designer values change.
void SyncBodySettings(BodyRec& b) {
    Rigidbody& rb = *b.rb;
    btRigidBody& body = *b.body;
    const float dt = Time::fixedDeltaTime();
    if (!b.kinematic) {
        // Set on each call because both useGravity and the global gravity can change at any time.
        body.setGravity(rb.useGravity ? ToBt(Physics::gravity) : btVector3(0, 0, 0));
        // The time step is compared too, since the same drag gives another damping value at
        // another step length.
        if (rb.drag != b.drag || rb.angularDrag != b.angularDrag || dt != b.dt) {
            body.setDamping(DampingFor(rb.drag, dt), DampingFor(rb.angularDrag, dt));
            b.drag = rb.drag;
            b.angularDrag = rb.angularDrag;
            b.dt = dt;
        }
    }
    if (rb.sleepThreshold != b.sleepThreshold) {
        // The threshold is an energy per unit of mass, and v * v / 2 = E gives the speed: 0.005
        // becomes 0.1. The same number serves for linear and angular speed.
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
        // The factors hold back later pushes but not the speed the body already has, so that is
        // cleared on the frozen axes here.
        body.setLinearVelocity(body.getLinearVelocity() * lin);
        body.setAngularVelocity(body.getAngularVelocity() * ang);
        b.constraints = flags;
    }
}

// A pending MovePosition/MoveRotation, or a pose game code set on the transform, handed to Bullet.
void SyncMoves(WorldImpl& w, BodyRec& b) {
    Rigidbody& rb = *b.rb;
    Transform* t = rb.transform();
    btRigidBody& body = *b.body;
    Vec3 mp;
    Quat mq;
    // mp and mq are only read when a target was pending.
    const bool moveTarget = Access::TakeMoveTarget(rb, mp, mq);
    if (moveTarget) t->SetPositionAndRotation(mp, mq);
    if (moveTarget || t->lastChangeInHierarchy() > b.syncedAt) {
        const btTransform pose = PoseOf(*t) * b.com;
        // The interpolation pose is not touched for a kinematic body, because Bullet measures the
        // move from there to the new pose.
        if (b.kinematic) {
            // Bullet derives the kinematic velocity from this move, so the body pushes what it meets.
            body.setWorldTransform(pose);
            WakeRiders(w, b);
        } else {
            // A dynamic body is teleported: both Bullet poses and both stored poses jump together,
            // so the jump is not taken for motion.
            body.setWorldTransform(pose);
            body.setInterpolationWorldTransform(pose);
            body.activate(true);
            // Refreshes the bounds at once, so queries made before the next step find the body in
            // its new place.
            w.world->updateSingleAabb(&body);
            b.prevPos = b.currPos = t->position();
            b.prevRot = b.currRot = t->rotation();
        }
        // Stamped after the transform was written above, so that write does not count as a new
        // move next time.
        b.syncedAt = Now();
    }
}

}  // namespace

// Takes the object out of the world but keeps it for PlaceOwnObject to use again. Waking comes
// first because it needs the contacts that removal throws away.
void RemoveOwnObject(WorldImpl& w, ColliderRec& r, bool wake) {
    if (wake) WakeTouching(w, r);
    if (r.object && r.objectInWorld) {
        w.world->removeCollisionObject(r.object.get());
        r.objectInWorld = false;
    }
}

void DetachFromBody(ColliderRec& r) {
    // A childIndex of 0 or more marks a member of the compound; a trigger or mesh can have a body
    // and still be at -1. The remaining children keep their old indexes until the rebuild.
    if (r.body && r.childIndex >= 0) {
        std::erase(r.body->children, &r);
        r.body->compoundDirty = true;
    }
    r.childIndex = -1;
}

void SyncCollider(WorldImpl& w, ColliderRec& r) {
    Collider& c = *r.collider;
    Transform* t = c.transform();
    const std::uint64_t stamp = t->lastChangeInHierarchy();
    BodyRec* owner = r.body;
    // The walk up the hierarchy is only repeated when the set of bodies changed or something on
    // the way up moved.
    if (r.ownerGeneration != w.bodyGeneration || stamp > r.ownerCheckedAt) {
        // The generation is compared first because r.body may point to a record that is gone once
        // it differs; StillOwnedBy runs only when it matches.
        owner = r.ownerGeneration == w.bodyGeneration && StillOwnedBy(c, r.body) ? r.body : OwnerOf(c);
        r.ownerGeneration = w.bodyGeneration;
        r.ownerCheckedAt = Now();
    }
    const ColliderShape desc = c.Shape();
    const Vec3 scale = t->lossyScale();
    const bool trigger = c.isTrigger;
    const bool shapeChanged = !r.built || desc != r.desc || scale != r.scale;
    // A triangle mesh shape in Bullet is not meant for moving dynamic bodies, so a mesh stays out
    // of the compound even when it has an owner.
    const bool wantsOwn = trigger || !owner || desc.kind == ColliderShape::Kind::Mesh;
    const bool hasOwn = r.objectInWorld;
    const bool placed = hasOwn || r.childIndex >= 0;
    if (shapeChanged || owner != r.body || trigger != r.trigger || !placed || wantsOwn != hasOwn) {
        // Both calls come before the new values are stored: detaching needs the old r.body, and
        // the object must leave the world before BuildShape frees the shape it points to.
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
        // With a bad shape the collider stays unplaced and comes through here on each call, but
        // BuildShape is not run again until the description or scale changes.
        if (!r.shape) return;
        if (wantsOwn) {
            PlaceOwnObject(w, r);
        } else {
            auto& kids = owner->children;
            // Inserting by order keeps the compound's children in the same sequence however the
            // colliders arrive.
            kids.insert(std::lower_bound(
                            kids.begin(), kids.end(), &r,
                            [](const ColliderRec* a, const ColliderRec* b) { return a->order < b->order; }),
                        &r);
            r.childIndex = 0;  // the real index is set when the compound is rebuilt
            owner->compoundDirty = true;
        }
        return;
    }
    // Plain static colliders wake what rests on them before they move; those that follow a body
    // skip this, as the body's own move wakes its riders.
    if (r.objectInWorld && stamp > r.syncedAt) {
        if (!r.body) WakeTouching(w, r);
        r.object->setWorldTransform(PoseOf(*t) * r.offset);
        w.world->updateSingleAabb(r.object.get());
        r.syncedAt = Now();
    }
}

// Builds a new compound around the centre of mass and sets the body up again from its component.
// The body leaves the world first, since Bullet sorts it by its mass and flags when it is added.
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
    // First pass: children are placed relative to the transform, because the centre of mass is not
    // known until all of them are in.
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
        // Each child gets a share of the mass by volume: volumes 1 and 3 with mass 8 give 2 and 6.
        for (ColliderRec* c : b.children) masses.push_back(mass * c->volume / totalVolume);
        compound->calculatePrincipalAxisTransform(masses.data(), principal, inertia);
        // Bullet takes an inertia of 0 as no turning about that axis at all, so a small floor is
        // kept.
        inertia.setMax(btVector3(1e-6f, 1e-6f, 1e-6f));
    }
    b.customCom = Access::CustomCenterOfMass(rb);
    b.comValue = Access::CenterOfMass(rb);
    // A custom centre replaces only the position; the measured axes and inertia stay.
    if (b.customCom) principal.setOrigin(ToBt(b.comValue));
    const btTransform invPrincipal = principal.inverse();
    // Second pass: moves the children into the centre-of-mass frame. With the axes unturned, a
    // child at x = 1 and a centre at x = 0.5 give 0.5. The bounds are computed once afterwards.
    for (std::size_t i = 0; i < locals.size(); ++i) {
        compound->updateChildTransform(static_cast<int>(i), invPrincipal * locals[i], false);
    }
    compound->recalculateLocalAabb();
    b.com = principal;
    b.inertia = inertia;
    // The body must point to the new compound before the assignment below frees the old one.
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
        // Bullet's normal state change does not leave DISABLE_DEACTIVATION, so a body that was
        // kinematic has to be forced out of it.
        if (body.getActivationState() == DISABLE_DEACTIVATION) body.forceActivationState(ACTIVE_TAG);
        body.activate(true);
    }
    body.setCollisionFlags(flags);
    body.updateInertiaTensor();
    const btTransform pose = bodyPose * b.com;
    body.setWorldTransform(pose);
    body.setInterpolationWorldTransform(pose);
    // Stores the mass as the component has it, not the raised one, so a mass of 0 does not differ
    // again on the next call and cause another rebuild.
    b.mass = rb.mass;
    b.kinematic = kinematic;
    // Makes the stored flags differ from the component's, so SyncBodySettings applies the
    // constraints again.
    b.constraints = -1;
    b.compoundDirty = false;
    w.world->addRigidBody(&body, kMovingGroup, kAllGroups);
    b.inWorld = true;
    b.syncedAt = Now();
}

void WritePose(BodyRec& b, const btTransform& bodyPose) {
    // Undoes the centre-of-mass offset that was put in as pose = transform * com.
    const btTransform t = bodyPose * b.com.inverse();
    b.rb->transform()->SetPositionAndRotation(ToVec(t.getOrigin()), ToQuat(t.getRotation()));
}

// The order matters: the compound and b.com must be up to date before SyncMoves places the body
// with them, and settings depend on b.kinematic, which the rebuild sets.
void SyncBody(WorldImpl& w, BodyRec& b) {
    Rigidbody& rb = *b.rb;
    if (!b.body) MakeBulletBody(b);
    if (b.compoundDirty || rb.mass != b.mass || rb.isKinematic != b.kinematic ||
        Access::CustomCenterOfMass(rb) != b.customCom || Access::CenterOfMass(rb) != b.comValue) {
        RebuildCompound(w, b);
    } else {
        SyncChildPoses(b);
    }
    SyncBodySettings(b);
    SyncMoves(w, b);
}

// Erasing keeps the remaining pairs in order, which the binary search in Ignores relies on. No
// reports are sent for the pairs dropped here.
void PurgePairs(WorldImpl& w, std::uint64_t order) {
    auto involves = [order](const PairKey& k) { return k.a == order || k.b == order; };
    std::erase_if(w.triggerPairs, involves);
    std::erase_if(w.contactPairs, involves);
    std::erase_if(w.ignored, involves);
}

}  // namespace platform::detail
