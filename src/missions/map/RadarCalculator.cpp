/*
 * Computes a mean point and the farthest distance from a given centre. For (0, 0, 0) and (4, 0, 0)
 * the centre is (2, 0, 0) and the distance 2.
 */
#include "missions/map/RadarCalculator.h"

#include <algorithm>

namespace game {

using namespace platform;

Vec3 RadarCalculator::CalculateCenterPosition(const std::vector<Vec3>& positions) const {
    Vec3 sum(0);
    for (const Vec3& p : positions) sum += p;
    return sum / static_cast<float>(positions.size());
}

float RadarCalculator::CalculateMaxDistance(const Vec3& center, const std::vector<Vec3>& positions) const {
    float best = 0;
    for (const Vec3& p : positions) best = std::max(best, glm::length(p - center));
    return best;
}

}  // namespace game
