#pragma once
// Where a follow camera may stand on the line from what it looks at (the anchor) out to where it would
// like to be: short of the first solid surface on the way, kept a radius off it, and never inside a
// solid. A solid that holds the anchor itself (a train or a bus seen from the driver's seat) cannot be
// seen from the anchor's side, so the camera then stands just outside it, further out on the same line.
#include "platform/core/Math.h"
#include "platform/physics/LayerMask.h"

namespace platform {

class Transform;

struct CameraBoom {
    LayerMask layers = ~(1 << 2);
    float radius = 0.3f;  // kept off surfaces
    // Never nearer the anchor than this, unless the wanted point or a surface is: the camera is never
    // put through a surface to keep it.
    float minDistance = 0.4f;
    // Colliders of this object and its children are looked through (the target itself).
    const Transform* ignoreRoot = nullptr;

    Vec3 Place(const Vec3& anchor, const Vec3& wanted) const;
};

}  // namespace platform
