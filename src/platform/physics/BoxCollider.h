#pragma once
// An oriented box: size along the object's axes, scaled by its lossy scale.
#include "platform/physics/Collider.h"

namespace platform {

class BoxCollider : public Collider {
public:
    Vec3 center{0, 0, 0};
    Vec3 size{1, 1, 1};

    ColliderShape Shape() const override;
    static void Fields(FieldList<BoxCollider>& f);
};

}  // namespace platform
