/*
 * Runs one physics query, turning center into the pose's axes and halving size, because CheckBox
 * takes half extents.
 */
#include "police/OverlapBoxCheck.h"

#include "platform/physics/Physics.h"

namespace game {

bool OverlapBoxCheck::Check(const platform::Vec3& position, const platform::Quat& rotation) {
    using platform::Physics;
    isHit = Physics::CheckBox(position + rotation * center, size * 0.5f, rotation, layers.value,
                              platform::QueryTriggerInteraction::Ignore);
    return isHit;
}

}  // namespace game
