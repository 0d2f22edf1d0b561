#pragma once
// Spring and damper of a wheel's suspension, with the rest point as a fraction of its travel.
#include "platform/data/Fields.h"

namespace platform {

struct JointSpring {
    float spring = 35000;         // newtons per metre
    float damper = 4500;          // newton seconds per metre
    float targetPosition = 0.5f;  // 0 fully extended, 1 fully compressed

    static void Fields(FieldList<JointSpring>& f) {
        f("spring", &JointSpring::spring);
        f("damper", &JointSpring::damper);
        f("targetPosition", &JointSpring::targetPosition);
    }
};

}  // namespace platform
