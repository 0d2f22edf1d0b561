#pragma once
// A sphere; a non-uniform scale uses its largest axis.
#include "platform/physics/Collider.h"

namespace platform {

class SphereCollider : public Collider {
public:
    Vec3 center{0, 0, 0};
    float radius = 0.5f;

    ColliderShape Shape() const override;
    static void Fields(FieldList<SphereCollider>& f);
};

}  // namespace platform
