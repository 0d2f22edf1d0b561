/*
 * Enters a collider into the physics world when enabled, takes it out when disabled or destroyed,
 * and finds the body it belongs to.
 */
#include "platform/physics/Collider.h"

#include "platform/core/GameObject.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/physics/PhysicsInternal.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace platform {

Collider::~Collider() {
    // Only a collider that still has a record needs removing; Find may give no world, and then
    // there is nothing to leave.
    if (rec_) {
        if (PhysicsWorld* w = PhysicsWorld::Find()) w->Remove(*this);
    }
}

// The search starts at the collider's own object and the nearest active body wins. A disabled body
// is passed over, so one further up can take its place.
Rigidbody* Collider::attachedRigidbody() const {
    // Looked up rather than read from the world, so a reparenting shows before the next step.
    for (Transform* t = transform(); t; t = t->parent()) {
        for (const auto& c : t->gameObject()->components()) {
            auto* rb = dynamic_cast<Rigidbody*>(c.get());
            if (rb && rb->isActiveAndEnabled()) return rb;
        }
    }
    return nullptr;
}

void Collider::OnEnable() {
    PhysicsWorld::Get().Add(*this);
}

void Collider::OnDisable() {
    if (PhysicsWorld* w = PhysicsWorld::Find()) w->Remove(*this);
}

void Collider::Fields(FieldList<Collider>& f) {
    f("isTrigger", &Collider::isTrigger);
    f("sharedMaterial", &Collider::sharedMaterial);
}

}  // namespace platform
