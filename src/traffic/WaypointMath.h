#pragma once
// Small helpers the traffic spawners share: waypoint numbers from names, and facing along a direction.
#include <string>

#include "platform/core/Math.h"

namespace game {

// The first run of decimal digits in a name ("Waypoint 12" gives 12) read as a 16-bit number; -1 when the
// name has none or the number does not fit.
int WaypointNumberOf(const std::string& name);

// The unit vector from a to b, or zero when they are within 1e-5 of each other.
platform::Vec3 DirectionOrZero(const platform::Vec3& from, const platform::Vec3& to);

// The rotation whose forward axis points along direction with the world up; no rotation for a zero
// direction, and a turn about the world x axis for straight up or down.
platform::Quat LookRotation(const platform::Vec3& direction);

}  // namespace game
