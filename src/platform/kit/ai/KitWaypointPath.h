#pragma once
// A path of waypoints: the child objects of this object in sibling order, with their world positions
// copied into a plain array for cheap per-frame look-ups by walkers and drivers. A path may branch: after
// one of its waypoints a driver may go on along another path (a turn at a junction), and a path that ends
// may lead on into another.
#include <span>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace platform {

template <class T>
class FieldList;

class KitWaypointPath;

// Where a driver may leave a path: after waypoint `at`, on to waypoint `to` of `path`.
struct KitWaypointBranch {
    int at = 0;
    Ref<KitWaypointPath> path;
    int to = 0;
    static void Fields(FieldList<KitWaypointBranch>& f);
};

class KitWaypointPath : public Component {
public:
    // The waypoint objects, in sibling order.
    std::vector<Ref<Transform>> waypoints;
    // World position of each waypoint when the path was last refreshed; same indices as waypoints.
    std::vector<Vec3> waypointPositions;
    // Whether walking past the last waypoint continues at the first.
    bool loop = false;
    // The ways off this path, in any order.
    std::vector<KitWaypointBranch> branches;
    // Drivers on this path let those on other paths go first where their ways cross (a turn across a
    // junction gives way to the traffic going straight on).
    bool giveWay = false;

    void Awake() override;

    // Rebuilds both lists from the current children; call after adding, removing or moving waypoints, or
    // after changing branches.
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
    // The branches leaving after waypoint index, as positions in `branches`.
    std::span<const int> BranchesAt(int index) const;

    void Start() override;

    static void Fields(FieldList<KitWaypointPath>& f);

private:
    void IndexBranches() const;
    // Branches grouped by the waypoint they leave from: those of waypoint i are
    // byWaypoint_[firstAt_[i] .. firstAt_[i + 1]).
    // Regrouped on a look-up when the branches or waypoints changed since (paths set up in code).
    mutable std::vector<int> byWaypoint_;
    mutable std::vector<int> firstAt_;
    mutable std::size_t indexedBranches_ = 0;
};

}  // namespace platform
