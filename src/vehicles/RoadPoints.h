#pragma once
// Where a lost player is put back: the nearest waypoint of the road paths (traffic lanes) under a folder,
// with the heading its path has there, so whoever stands there faces along the road.
#include <optional>

#include "platform/core/Math.h"

namespace platform {
class Transform;
}

namespace game {

struct RoadPoint {
    platform::Vec3 position;
    float yaw = 0;  // degrees, along the path
};

// Nothing when the folder holds no path with a waypoint.
std::optional<RoadPoint> NearestRoadPoint(const platform::Transform* roads, const platform::Vec3& near);

}  // namespace game
