/*
 * Builds a sphere's shape from the current centre and radius on each call, and lists both as data
 * fields after those inherited from Collider.
 */
#include "platform/physics/SphereCollider.h"

#include "platform/data/ComponentRegistry.h"

namespace platform {

ColliderShape SphereCollider::Shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Sphere;
    s.center = center;
    s.radius = radius;
    return s;
}

void SphereCollider::Fields(FieldList<SphereCollider>& f) {
    f.Inherit<Collider>();
    f("center", &SphereCollider::center);
    f("radius", &SphereCollider::radius);
}

CD_COMPONENT(SphereCollider);

}  // namespace platform
