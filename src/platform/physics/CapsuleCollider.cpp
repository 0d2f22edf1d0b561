/*
 * Describes a capsule to the physics world and lists its fields, after the inherited ones, for
 * data files.
 */
#include "platform/physics/CapsuleCollider.h"

#include "platform/data/ComponentRegistry.h"

namespace platform {

// Members a capsule has no use for, such as size, keep their defaults and so never make two shapes
// differ.
ColliderShape CapsuleCollider::Shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Capsule;
    s.center = center;
    s.radius = radius;
    s.height = height;
    s.direction = direction;
    return s;
}

void CapsuleCollider::Fields(FieldList<CapsuleCollider>& f) {
    f.Inherit<Collider>();
    f("center", &CapsuleCollider::center);
    f("radius", &CapsuleCollider::radius);
    f("height", &CapsuleCollider::height);
    f("direction", &CapsuleCollider::direction);
}

CD_COMPONENT(CapsuleCollider);

}  // namespace platform
