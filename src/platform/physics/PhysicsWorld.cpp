/*
 * Keeps one record per registered collider and body, sorted by instance ID, plus a list of wheels,
 * and drives Bullet from them. Registration gives a component its record through Access::Rec;
 * removal and teardown set that pointer back to null. Frame time gathers in the accumulator, each
 * fixed step takes its share out, and the remainder places bodies between steps after the update.
 * Within a step, game changes go into Bullet, wheels act, Bullet steps, poses come back, and
 * contacts are reported last.
 */
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorldImpl.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"

namespace platform {

using namespace detail;

namespace {
constexpr int kWheelPasses = 6;
}  // namespace

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<WorldImpl>()) {
    InstallGlobalHooks();
    WorldImpl& w = *impl_;
    w.owner = this;
    w.dispatcher = MakeFilteringDispatcher(w.config);
    w.world =
        std::make_unique<btDiscreteDynamicsWorld>(w.dispatcher.get(), &w.broadphase, &w.solver, &w.config);
    w.world->setGravity(ToBt(Physics::gravity));
    // Static objects are refreshed when moved; only active bodies need new bounds each step.
    w.world->setForceUpdateAllAabbs(false);
    // Game-grade accuracy: six solver passes hold stacks and resting contacts; more buys little.
    w.world->getSolverInfo().m_numIterations = 6;
}

// Components may outlive the world, so their record pointers are cleared; a later Remove then
// returns at once instead of following a freed record.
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
    // Bullet's world holds plain pointers to the dispatcher, broadphase, solver and configuration,
    // so it has to go while those are alive.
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
    // Keeps the list sorted by instance ID: with 3, 7 and 12 present, a new 9 goes in before 12.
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
    // Only a shape inside the compound calls for a rebuild. The body is noted before the detach,
    // which undoes that link.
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
    // Raised before the colliders are synced, so that owners found under the old count are not
    // trusted and this body can be picked up.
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
        // Saves the motion in the component, because the Bullet body that holds it is freed below.
        Access::StoredVelocity(rb) = ToVec(b->body->getLinearVelocity());
        Access::StoredAngularVelocity(rb) = ToVec(b->body->getAngularVelocity());
        if (b->inWorld) w.world->removeRigidBody(b->body.get());
    }
    // Synced only once the body's record is gone and the generation has moved on, so none of them
    // can be tied to it again.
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
    // Smaller ID first, so the order of the arguments does not matter: 9 and 4 give {4, 9} just as
    // 4 and 9 do.
    const PairKey k{std::min(a.GetInstanceID(), b.GetInstanceID()),
                    std::max(a.GetInstanceID(), b.GetInstanceID())};
    auto it = std::lower_bound(w.ignored.begin(), w.ignored.end(), k);
    const bool present = it != w.ignored.end() && *it == k;
    if (ignore && !present) w.ignored.insert(it, k);
    if (!ignore && present) w.ignored.erase(it);
    if (ignore) {
        // Silently, as if the two had never touched.
        std::erase(w.triggerPairs, k);
        // With the pair forgotten in both lists, no exit is sent now, and if the two still touch
        // once ignoring ends, they count as new and enter again.
        std::erase(w.contactPairs, k);
    }
}

bool PhysicsWorld::IsIgnoring(const Collider& a, const Collider& b) const {
    return impl_->Ignores(a.GetInstanceID(), b.GetInstanceID());
}

void PhysicsWorld::OnFrameBegin() {
    if (Time::timeScale() > 0) impl_->accumulator += Time::deltaTime();
}

namespace {
// Scales the whole vector, which keeps the spin axis: at a limit of 7, a spin of 14 is multiplied
// by 0.5. A negative limit counts as 0 and stops the turning.
void ClampSpin(BodyRec& b) {
    btRigidBody& body = *b.body;
    const float maxW = std::max(0.0f, b.rb->maxAngularVelocity);
    const btScalar spin = body.getAngularVelocity().length();
    if (spin > maxW && spin > 0) body.setAngularVelocity(body.getAngularVelocity() * (maxW / spin));
}
}  // namespace

void PhysicsWorld::OnFixedStep() {
    WorldImpl& w = *impl_;
    const float dt = Time::fixedDeltaTime();
    // With 0.05 gathered and a step of 0.02, two steps leave 0.01 for OnAfterUpdate.
    w.accumulator = std::max(0.0, w.accumulator - dt);
    if (dt <= 0) return;

    // 1. Mirror what game code changed: shapes, owners, static poses, body settings, teleports.
    for (std::size_t i = 0; i < w.colliders.size(); ++i) SyncCollider(w, *w.colliders[i]);
    // After the colliders, because syncing those can change which body owns them and leave its
    // compound to be rebuilt.
    for (std::size_t i = 0; i < w.bodies.size(); ++i) SyncBody(w, *w.bodies[i]);
    // Bodies turn no faster than their maxAngularVelocity within the step either: a torque impulse (an
    // explosion's spin) left unclamped would have the wheels' contacts and the solver turn that spin
    // into a throw.
    for (auto& b : w.bodies)
        if (!b->kinematic && b->inWorld) ClampSpin(*b);

    // 2. Wheels push on their bodies before the step integrates.
    for (WheelCollider* wheel : w.wheels) wheel->BeginStep(dt);
    // Each phase finishes for all wheels before the next begins, so no friction is solved while a
    // wheel is still unprepared.
    for (WheelCollider* wheel : w.wheels) wheel->PrepareTyre(dt);
    for (int pass = 0; pass < kWheelPasses; ++pass) {
        for (WheelCollider* wheel : w.wheels) wheel->SolveFriction(dt);
    }
    for (WheelCollider* wheel : w.wheels) wheel->EndStep(dt);

    // 3. One fixed step.
    for (auto& b : w.bodies) {
        // Kept because the solver changes velocities during the step, while collision reports give
        // the speed at which the two sides met.
        b->preVelocity = b->body->getLinearVelocity();
        b->preAngularVelocity = b->body->getAngularVelocity();
    }
    w.world->setGravity(ToBt(Physics::gravity));
    w.stepping = true;
    // Zero substeps turns off Bullet's own time keeping: it advances exactly once by dt and
    // carries no remainder.
    w.world->stepSimulation(dt, 0, dt);
    w.stepping = false;

    // 4. Poses back to the transforms.
    for (auto& bp : w.bodies) {
        BodyRec& b = *bp;
        if (b.kinematic || !b.body->isActive()) continue;
        btRigidBody& body = *b.body;
        ClampSpin(b);
        WritePose(b, body.getWorldTransform());
        b.prevPos = b.currPos;
        b.prevRot = b.currRot;
        // Read back from the transform, as Bullet's body frame sits at com and can differ from the
        // object's own.
        b.currPos = b.rb->transform()->position();
        b.currRot = b.rb->transform()->rotation();
        // Stamped after the write, so this change is not taken for a move by game code.
        b.syncedAt = Now();
    }
    // Triggers and meshes riding on bodies follow them.
    for (auto& rp : w.colliders) {
        ColliderRec& r = *rp;
        if (!r.body || !r.objectInWorld) continue;
        Transform* t = r.collider->transform();
        if (t->lastChangeInHierarchy() <= r.syncedAt) continue;
        r.object->setWorldTransform(PoseOf(*t) * r.offset);
        // With forced bounds updates off, Bullet refreshes only active objects, so without this
        // call the broadphase could keep the old bounds.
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
    // With a step of 0.02 and 0.005 left over, alpha is 0.25: a quarter of the way from the
    // previous pose to the current one, so the shown pose trails the simulation by up to a step.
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
            // Runs ahead of the last pose instead: at 10 units per second with 0.005 left, 0.05
            // further on. Rotation is not predicted.
            t->SetPositionAndRotation(b.currPos + b.rb->velocity() * static_cast<float>(w.accumulator),
                                      b.currRot);
        }
        b.syncedAt = Now();
    }
}

}  // namespace platform
