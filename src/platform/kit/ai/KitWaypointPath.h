#pragma once
// A path of waypoints: the child objects of this object in sibling order, with their world positions
// copied into a plain array for cheap per-frame look-ups by walkers and drivers.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace platform {

template <class T>
class FieldList;

class KitWaypointPath : public Component {
public:
    // The waypoint objects, in sibling order.
    std::vector<Ref<Transform>> waypoints;
    // World position of each waypoint when the path was last refreshed; same indices as waypoints.
    std::vector<Vec3> waypointPositions;
    // Whether walking past the last waypoint continues at the first.
    bool loop = false;

    void Awake() override;

    // Rebuilds both lists from the current children; call after adding, removing or moving waypoints.
    void RefreshWaypoints();

    int WaypointCount() const { return static_cast<int>(waypointPositions.size()); }
    // Position of waypoint index; an index outside the path logs a warning and reads the nearest end
    // (the origin for an empty path).
    Vec3 GetWaypointPosition(int index) const;
    // The waypoint object at index, or nullptr when out of range or destroyed.
    Transform* GetWaypoint(int index) const;
    // Index of the waypoint nearest to position (the first of equally near ones); -1 for an empty path.
    int GetClosestWaypoint(const Vec3& position) const;
    // The index after index: wraps on a looping path, -1 past the end of an open one.
    int NextIndex(int index) const;

    static void Fields(FieldList<KitWaypointPath>& f);
};

}  // namespace platform
