#pragma once
// A box test at a pose: whether anything on its layers (triggers aside) overlaps a box of the given size,
// centred `center` above and ahead of the pose in the pose's own axes. The result stays in isHit.
#include "platform/core/Math.h"
#include "platform/data/Fields.h"
#include "platform/physics/LayerMask.h"

namespace game {

struct OverlapBoxCheck {
    platform::Vec3 center{0, 1, 0};
    platform::Vec3 size{2.4f, 1.6f, 5};
    platform::LayerMask layers = ~(1 << 2);
    bool isHit = false;

    bool Check(const platform::Vec3& position, const platform::Quat& rotation);

    static void Fields(platform::FieldList<OverlapBoxCheck>& f) {
        f("center", &OverlapBoxCheck::center);
        f("size", &OverlapBoxCheck::size);
        f("layers", &OverlapBoxCheck::layers);
    }
};

}  // namespace game
