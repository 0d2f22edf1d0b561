/*
 * Searches the waypoints of all paths under a folder for the one nearest to a position, and works
 * out the heading there from the neighbouring waypoint. It keeps no state, so each call scans
 * everything again.
 */
#include "vehicles/RoadPoints.h"

#include <cmath>
#include <limits>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/kit/ai/KitWaypointPath.h"

namespace game {

using namespace platform;

std::optional<RoadPoint> NearestRoadPoint(const Transform* roads, const Vec3& near) {
    if (!roads) return std::nullopt;
    std::optional<RoadPoint> best;
    float bestDistance = std::numeric_limits<float>::max();
    for (const KitWaypointPath* path : roads->gameObject()->GetComponentsInChildren<KitWaypointPath>()) {
        const int n = path->WaypointCount();
        for (int i = 0; i < n; ++i) {
            const Vec3 p = path->waypointPositions[static_cast<std::size_t>(i)];
            // Squared distance on the ground plane: height is left out, so how far someone has
            // fallen does not affect the choice. On a tie the first waypoint found stays.
            const float d = (p.x - near.x) * (p.x - near.x) + (p.z - near.z) * (p.z - near.z);
            if (d >= bestDistance) continue;
            // Along the path: towards the next waypoint, or from the one before at an open path's end.
            const int next = path->NextIndex(i);
            const Vec3 from =
                next >= 0 ? p : path->waypointPositions[static_cast<std::size_t>(std::max(0, i - 1))];
            const Vec3 to = next >= 0 ? path->waypointPositions[static_cast<std::size_t>(next)] : p;
            // Points that nearly coincide give no usable direction, so yaw stays 0. Otherwise it
            // is measured from +z towards +x: a step of 3 along x alone gives 90 degrees.
            const float yaw = (to.x - from.x) * (to.x - from.x) + (to.z - from.z) * (to.z - from.z) > 1e-6f
                                  ? std::atan2(to.x - from.x, to.z - from.z) * kRad2Deg
                                  : 0.0f;
            bestDistance = d;
            best = RoadPoint{p, yaw};
        }
    }
    return best;
}

}  // namespace game
