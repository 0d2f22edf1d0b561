#include "platform/kit/ai/KitWaypointPath.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/data/ComponentRegistry.h"

namespace platform {

void KitWaypointPath::Fields(FieldList<KitWaypointPath>& f) {
    f("loop", &KitWaypointPath::loop);
}
CD_COMPONENT(KitWaypointPath);

void KitWaypointPath::Awake() {
    RefreshWaypoints();
}

void KitWaypointPath::RefreshWaypoints() {
    waypoints.clear();
    waypointPositions.clear();
    for (Transform* child : transform()->children()) {
        waypoints.emplace_back(child);
        waypointPositions.push_back(child->position());
    }
}

Vec3 KitWaypointPath::GetWaypointPosition(int index) const {
    if (waypointPositions.empty()) {
        Log::Warning("waypoint path '{}' has no waypoints", name());
        return Vec3(0);
    }
    if (index < 0 || index >= WaypointCount()) {
        Log::Warning("waypoint path '{}': index {} outside 0..{}", name(), index, WaypointCount() - 1);
        index = std::clamp(index, 0, WaypointCount() - 1);
    }
    return waypointPositions[static_cast<std::size_t>(index)];
}

Transform* KitWaypointPath::GetWaypoint(int index) const {
    if (index < 0 || index >= static_cast<int>(waypoints.size())) return nullptr;
    return waypoints[static_cast<std::size_t>(index)].get();
}

int KitWaypointPath::GetClosestWaypoint(const Vec3& position) const {
    int best = -1;
    float bestDistance = 0;
    for (int i = 0; i < WaypointCount(); ++i) {
        const Vec3 d = waypointPositions[static_cast<std::size_t>(i)] - position;
        const float sq = glm::dot(d, d);
        // Strictly nearer only, so the first of equally near waypoints wins.
        if (best < 0 || sq < bestDistance) {
            best = i;
            bestDistance = sq;
        }
    }
    return best;
}

int KitWaypointPath::NextIndex(int index) const {
    const int n = WaypointCount();
    if (n == 0) return -1;
    if (index + 1 < n) return std::max(index + 1, 0);
    return loop ? 0 : -1;
}

}  // namespace platform
