#pragma once
// A capsule along one local axis; height is the full length including both caps.
#include "platform/physics/Collider.h"

namespace platform {

class CapsuleCollider : public Collider {
public:
    Vec3 center{0, 0, 0};
    float radius = 0.5f;
    float height = 2;
    int direction = 1;  // 0 x, 1 y, 2 z

    ColliderShape Shape() const override;
    static void Fields(FieldList<CapsuleCollider>& f);
};

}  // namespace platform
