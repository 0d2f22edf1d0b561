#pragma once
// The centre and the spread of a set of points.
#include <vector>

#include "platform/core/Math.h"

namespace game {

class RadarCalculator {
public:
    // The mean of the positions; with none it is 0/0 (not a number), as a plain mean gives.
    platform::Vec3 CalculateCenterPosition(const std::vector<platform::Vec3>& positions) const;
    // The largest distance from the centre to a position; 0 with none.
    float CalculateMaxDistance(const platform::Vec3& center,
                               const std::vector<platform::Vec3>& positions) const;
};

}  // namespace game
