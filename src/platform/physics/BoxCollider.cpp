/*
 * Describes a box to the physics world by its centre and size, and lists both, after the inherited
 * collider fields, for data files.
 */
#include "platform/physics/BoxCollider.h"

#include "platform/data/ComponentRegistry.h"

namespace platform {

ColliderShape BoxCollider::Shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Box;
    s.center = center;
    s.size = size;
    return s;
}

void BoxCollider::Fields(FieldList<BoxCollider>& f) {
    f.Inherit<Collider>();
    f("center", &BoxCollider::center);
    f("size", &BoxCollider::size);
}

CD_COMPONENT(BoxCollider);

}  // namespace platform
