#include "platform/physics/Collider.h"

#include "platform/core/GameObject.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/physics/PhysicsInternal.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace platform {

Collider::~Collider() {
    if (rec_) {
        if (PhysicsWorld* w = PhysicsWorld::Find()) w->Remove(*this);
    }
}

Rigidbody* Collider::attachedRigidbody() const {
    if (rec_) return rec_->body ? rec_->body->rb : nullptr;
    return GetComponentInParent<Rigidbody>();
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
