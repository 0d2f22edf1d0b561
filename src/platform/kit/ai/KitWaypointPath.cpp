/*
 * Caches an object's child transforms as an indexed line of world positions and answers next,
 * nearest and branch queries on it. RefreshWaypoints fills both waypoint lists and then regroups
 * the branches by the waypoint they leave from. Awake runs it, so Start can check each branch
 * against the waypoints of the path it leads to. Positions are copies: a child that moves changes
 * no answer until the next refresh.
 */
#include "platform/kit/ai/KitWaypointPath.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/data/ComponentRegistry.h"

namespace platform {

void KitWaypointBranch::Fields(FieldList<KitWaypointBranch>& f) {
    f("at", &KitWaypointBranch::at);
    f("path", &KitWaypointBranch::path);
    f("to", &KitWaypointBranch::to);
}

void KitWaypointPath::Fields(FieldList<KitWaypointPath>& f) {
    f("loop", &KitWaypointPath::loop);
    f("branches", &KitWaypointPath::branches);
    f("giveWay", &KitWaypointPath::giveWay);
}
CD_COMPONENT(KitWaypointPath);

void KitWaypointPath::Awake() {
    RefreshWaypoints();
}

void KitWaypointPath::Start() {
    // Every path has woken by now: a branch's target is checked against the waypoints it has.
    for (const KitWaypointBranch& b : branches) {
        // The order of the tests matters, as the last one dereferences b.path. A warning removes
        // nothing: a bad `at` is skipped when indexing, but a branch with a null path or a bad
        // `to` is still returned by BranchesAt.
        if (b.at < 0 || b.at >= WaypointCount())
            Log::Warning("waypoint path '{}': a branch leaves from waypoint {} of 0..{}", name(), b.at,
                         WaypointCount() - 1);
        else if (!b.path)
            Log::Warning("waypoint path '{}': the branch after waypoint {} leads nowhere", name(), b.at);
        else if (b.to < 0 || b.to >= b.path->WaypointCount())
            Log::Warning(
                "waypoint path '{}': the branch after waypoint {} leads to waypoint {} of '{}' (0..{})",
                name(), b.at, b.to, b.path->name(), b.path->WaypointCount() - 1);
    }
    IndexBranches();
}

void KitWaypointPath::IndexBranches() const {
    const int n = WaypointCount();
    // A counting sort. With 3 waypoints and branches leaving at 2, 0, 2, the counts shifted by one
    // are {0, 1, 0, 2}, the running sums {0, 1, 1, 3} and byWaypoint_ becomes {1, 0, 2}.
    firstAt_.assign(static_cast<std::size_t>(n) + 1, 0);
    byWaypoint_.clear();
    indexedBranches_ = branches.size();
    for (const KitWaypointBranch& b : branches)
        if (b.at >= 0 && b.at < n) ++firstAt_[static_cast<std::size_t>(b.at) + 1];
    for (int i = 0; i < n; ++i)
        firstAt_[static_cast<std::size_t>(i) + 1] += firstAt_[static_cast<std::size_t>(i)];
    byWaypoint_.assign(static_cast<std::size_t>(firstAt_.back()), 0);
    // A separate write position per waypoint, because firstAt_ must keep the group starts. Going
    // through k in ascending order keeps the branches of one waypoint in list order.
    std::vector<int> fill(firstAt_.begin(), firstAt_.end() - 1);
    for (std::size_t k = 0; k < branches.size(); ++k) {
        const int at = branches[k].at;
        if (at >= 0 && at < n)
            byWaypoint_[static_cast<std::size_t>(fill[static_cast<std::size_t>(at)]++)] = static_cast<int>(k);
    }
}

std::span<const int> KitWaypointPath::BranchesAt(int index) const {
    if (branches.empty() || index < 0) return {};
    // Only the sizes are compared, so changing a branch's `at` in place needs RefreshWaypoints.
    // Regrouping rewrites byWaypoint_, which ends the validity of spans handed out earlier.
    if (indexedBranches_ != branches.size() || firstAt_.size() != waypointPositions.size() + 1)
        IndexBranches();
    if (index >= WaypointCount()) return {};
    const auto i = static_cast<std::size_t>(index);
    return {byWaypoint_.data() + firstAt_[i], static_cast<std::size_t>(firstAt_[i + 1] - firstAt_[i])};
}

void KitWaypointPath::RefreshWaypoints() {
    waypoints.clear();
    waypointPositions.clear();
    for (Transform* child : transform()->children()) {
        waypoints.emplace_back(child);
        waypointPositions.push_back(child->position());
    }
    // Comes last because the index is sized by the new waypoint count.
    IndexBranches();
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
        // Squared distances order the same as distances, so no root is needed.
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
    // Any negative index leads to the first waypoint: -5 + 1 = -4 is raised to 0.
    if (index + 1 < n) return std::max(index + 1, 0);
    return loop ? 0 : -1;
}

}  // namespace platform
