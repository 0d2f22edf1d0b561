/*
 * Turns a folder of waypoint paths into an undirected graph and searches it for a way between two
 * positions. The constructor takes nodes path by path, lays a bucket grid over them, links nearby
 * nodes of different lanes and lastly bridges parts that are still separate. That order matters:
 * the link search reads the grid, and the bridging reads the links. PhysicsCarAI gets its network
 * through For, which shares one per folder and link distance. A search keeps its working data in
 * local arrays, so cars can share a network that stays const.
 */
#include "platform/carkit/PhysicsCarAIRoads.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <queue>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/kit/ai/KitWaypointPath.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"

namespace platform {

namespace {

// Height is left out: of two nodes one above the other, each is 0 m from the other and within
// reach of it.
float FlatDistance(const Vec3& a, const Vec3& b) {
    const float dx = a.x - b.x, dz = a.z - b.z;
    return std::sqrt(dx * dx + dz * dz);
}

// A node behind the car is reached by turning round first, which takes about this much road.
constexpr float kTurnRoundCost = 25;
// Where a route may begin or end: the nodes this close to the car or the target, or little further than
// the nearest one. Kept short, so that the first and last legs do not cut across a block's corner.
constexpr float kEndRadius = 8;
constexpr float kEndSlack = 3;

}  // namespace

PhysicsCarAIRoads::PhysicsCarAIRoads(const Transform& roads, float linkDistance) {
    // Both run parallel to nodes_ and serve only the link search below, which must tell neighbours
    // along a path from other nodes.
    std::vector<int> pathOf;
    std::vector<int> indexInPath;
    int pathNumber = 0;
    for (const KitWaypointPath* path : roads.gameObject()->GetComponentsInChildren<KitWaypointPath>()) {
        const int first = static_cast<int>(nodes_.size());
        const int n = path->WaypointCount();
        for (int i = 0; i < n; ++i) {
            nodes_.push_back(path->waypointPositions[static_cast<std::size_t>(i)]);
            pathOf.push_back(pathNumber);
            indexInPath.push_back(i);
        }
        // Must come before the joins, which index edges_ by node number.
        edges_.resize(nodes_.size());
        // An edge is stored at both ends, so a route may follow a lane in either direction.
        auto join = [this](int a, int b) {
            const float length =
                FlatDistance(nodes_[static_cast<std::size_t>(a)], nodes_[static_cast<std::size_t>(b)]);
            edges_[static_cast<std::size_t>(a)].push_back({b, length});
            edges_[static_cast<std::size_t>(b)].push_back({a, length});
        };
        for (int i = 0; i + 1 < n; ++i) join(first + i, first + i + 1);
        // With two waypoints the closing edge would repeat the one just made.
        if (path->loop && n > 2) join(first + n - 1, first);
        ++pathNumber;
    }
    // The grid bounds start from the first node. An empty network is also what For takes as its
    // cue to read the folder again.
    if (nodes_.empty()) return;

    // Bucket grid over the nodes for the link search and the look-ups by position.
    cell_ = std::max(linkDistance, 10.0f);
    float maxX = nodes_[0].x, maxZ = nodes_[0].z;
    minX_ = maxX;
    minZ_ = maxZ;
    for (const Vec3& p : nodes_) {
        minX_ = std::min(minX_, p.x);
        minZ_ = std::min(minZ_, p.z);
        maxX = std::max(maxX, p.x);
        maxZ = std::max(maxZ, p.z);
    }
    // The extra column holds the greatest coordinate: a span of 100 m with 10 m cells gives
    // columns 0 to 10.
    columns_ = static_cast<int>((maxX - minX_) / cell_) + 1;
    rows_ = static_cast<int>((maxZ - minZ_) / cell_) + 1;
    buckets_.assign(static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_), {});
    for (int i = 0; i < NodeCount(); ++i)
        buckets_[static_cast<std::size_t>(
                     Cell(nodes_[static_cast<std::size_t>(i)].x, nodes_[static_cast<std::size_t>(i)].z))]
            .push_back(i);

    // Links: waypoints of other lanes (or of the other side of the same lane loop) within reach.
    std::vector<int> near;
    for (int i = 0; i < NodeCount(); ++i) {
        Near(nodes_[static_cast<std::size_t>(i)], linkDistance, near);
        for (int j : near) {
            // Takes each pair once, from its lower index, and drops the node itself.
            if (j <= i) continue;
            const auto si = static_cast<std::size_t>(i), sj = static_cast<std::size_t>(j);
            // Nodes one or two steps apart on a path are already connected through it. Waypoints 3
            // and 5 are skipped, while 3 and 6 are linked if within reach, as where a lane loop
            // comes back alongside itself.
            if (pathOf[si] == pathOf[sj] && std::abs(indexInPath[si] - indexInPath[sj]) <= 2) continue;
            const float length = FlatDistance(nodes_[si], nodes_[sj]);
            edges_[si].push_back({j, length});
            edges_[sj].push_back({i, length});
        }
    }
    BridgeGaps();
}

namespace {
// Where two parts of the network come this close with open ground between, they are joined (a lane that
// stops short of the road it leads onto).
constexpr float kBridgeDistance = 60;

// The ray runs a metre above the nodes. Bodies that can move do not count, so a car that happens
// to stand there while the network is built does not keep two roads apart; fixed and kinematic
// colliders do.
bool OpenBetween(const Vec3& a, const Vec3& b) {
    const Vec3 from = a + Vec3(0, 1, 0), dir = b - a;
    for (const RaycastHit& h :
         Physics::RaycastAll(from, dir, glm::length(dir), ~(1 << 2), QueryTriggerInteraction::Ignore)) {
        const Rigidbody* rb = h.collider ? h.collider->attachedRigidbody() : nullptr;
        if (!rb || rb->isKinematic) return false;
    }
    return true;
}
}  // namespace

// Flood fill first numbers the connected parts, then each pair of parts gets at most one bridge.
// The numbers are not merged after a bridge, so three parts close together can end up with three.
void PhysicsCarAIRoads::BridgeGaps() {
    // Which part of the network each node is in.
    std::vector<int> part(nodes_.size(), -1);
    int parts = 0;
    for (std::size_t s = 0; s < nodes_.size(); ++s) {
        if (part[s] >= 0) continue;
        std::vector<int> stack{static_cast<int>(s)};
        part[s] = parts;
        while (!stack.empty()) {
            const int u = stack.back();
            stack.pop_back();
            for (const Edge& e : edges_[static_cast<std::size_t>(u)]) {
                // Marked when pushed, not when popped, so a node enters the stack once.
                if (part[static_cast<std::size_t>(e.to)] >= 0) continue;
                part[static_cast<std::size_t>(e.to)] = parts;
                stack.push_back(e.to);
            }
        }
        ++parts;
    }
    // Each pair of parts: their closest nodes, joined when near enough and open between.
    std::vector<int> near;
    for (int a = 0; a < parts; ++a) {
        for (int b = a + 1; b < parts; ++b) {
            int bestI = -1, bestJ = -1;
            float best = kBridgeDistance;
            for (int i = 0; i < NodeCount(); ++i) {
                if (part[static_cast<std::size_t>(i)] != a) continue;
                // The search radius shrinks with the best gap so far: once a 40 m gap is found,
                // later nodes look no further than 40 m.
                Near(nodes_[static_cast<std::size_t>(i)], best, near);
                for (int j : near) {
                    if (part[static_cast<std::size_t>(j)] != b) continue;
                    const float d = FlatDistance(nodes_[static_cast<std::size_t>(i)],
                                                 nodes_[static_cast<std::size_t>(j)]);
                    if (d < best) {
                        best = d;
                        bestI = i;
                        bestJ = j;
                    }
                }
            }
            // Only the closest pair is tested. If something stands between those two nodes, this
            // pair of parts gets no bridge.
            if (bestI < 0 || !OpenBetween(Node(bestI), Node(bestJ))) continue;
            edges_[static_cast<std::size_t>(bestI)].push_back({bestJ, best});
            edges_[static_cast<std::size_t>(bestJ)].push_back({bestI, best});
        }
    }
}

// The returned pointer keeps a network alive for its holder even after its entry has left the
// cache. A network that has nodes is not read again, so waypoints moved later do not change it.
std::shared_ptr<const PhysicsCarAIRoads> PhysicsCarAIRoads::For(const Transform* roads, float linkDistance) {
    struct Entry {
        Ref<Transform> root;
        float link;
        std::shared_ptr<const PhysicsCarAIRoads> network;
    };
    static std::vector<Entry> cache;
    if (!roads) return nullptr;
    // Done before the search, so that the comparison below meets only entries whose folder is
    // still there.
    std::erase_if(cache, [](const Entry& e) { return !e.root; });
    for (Entry& e : cache) {
        if (e.root.get() != roads || e.link != linkDistance) continue;
        // A folder read before its paths woke is read again.
        if (e.network->NodeCount() == 0)
            e.network = std::make_shared<PhysicsCarAIRoads>(*roads, linkDistance);
        return e.network;
    }
    cache.push_back({const_cast<Transform*>(roads), linkDistance,
                     std::make_shared<PhysicsCarAIRoads>(*roads, linkDistance)});
    return cache.back().network;
}

// Buckets lie row by row. Clamping puts positions outside the bounds into the border cells; it
// needs at least one row and column, which the constructor sets up once there are nodes.
long long PhysicsCarAIRoads::Cell(float x, float z) const {
    const int cx = std::clamp(static_cast<int>((x - minX_) / cell_), 0, columns_ - 1);
    const int cz = std::clamp(static_cast<int>((z - minZ_) / cell_), 0, rows_ - 1);
    return static_cast<long long>(cz) * columns_ + cx;
}

void PhysicsCarAIRoads::Near(const Vec3& p, float radius, std::vector<int>& out) const {
    out.clear();
    if (nodes_.empty()) return;
    // With minX_ 0 and 10 m cells, x 23 and radius 7 cover 16 to 30, so columns 1 to 3.
    const int x0 = std::clamp(static_cast<int>((p.x - radius - minX_) / cell_), 0, columns_ - 1);
    const int x1 = std::clamp(static_cast<int>((p.x + radius - minX_) / cell_), 0, columns_ - 1);
    const int z0 = std::clamp(static_cast<int>((p.z - radius - minZ_) / cell_), 0, rows_ - 1);
    const int z1 = std::clamp(static_cast<int>((p.z + radius - minZ_) / cell_), 0, rows_ - 1);
    for (int z = z0; z <= z1; ++z) {
        for (int x = x0; x <= x1; ++x) {
            for (int i : buckets_[static_cast<std::size_t>(z) * static_cast<std::size_t>(columns_) +
                                  static_cast<std::size_t>(x)]) {
                // The cells cover more than the circle, so the distance decides; a node exactly at
                // the radius counts.
                if (FlatDistance(nodes_[static_cast<std::size_t>(i)], p) <= radius) out.push_back(i);
            }
        }
    }
}

// Gives -1 for an empty network, so callers check for nodes before using the result as an index.
int PhysicsCarAIRoads::Nearest(const Vec3& p) const {
    // A plain scan: a city's lanes hold a few thousand waypoints and routes are planned twice a second.
    int best = -1;
    float bestDistance = std::numeric_limits<float>::max();
    for (int i = 0; i < NodeCount(); ++i) {
        const float d = FlatDistance(nodes_[static_cast<std::size_t>(i)], p);
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return best;
}

// An A* search from several start nodes to several goal nodes. The result holds road points
// followed by the target itself, or nothing when there are no nodes.
std::vector<Vec3> PhysicsCarAIRoads::Route(const Vec3& from, const Vec3& heading, const Vec3& to) const {
    std::vector<Vec3> route;
    if (nodes_.empty()) return route;
    const std::size_t n = nodes_.size();
    std::vector<float> cost(n, std::numeric_limits<float>::infinity());
    std::vector<int> parent(n, -1);
    std::vector<char> goal(n, 0), done(n, 0);
    using Item = std::pair<float, int>;  // estimate, node
    std::priority_queue<Item, std::vector<Item>, std::greater<>> open;
    // Edge lengths are flat distances too, so the straight line never overstates what is left. At
    // a goal node the estimate includes the last leg to the target, so the first goal taken out
    // has the shortest total.
    auto estimate = [&](int i) {
        return cost[static_cast<std::size_t>(i)] + FlatDistance(nodes_[static_cast<std::size_t>(i)], to);
    };

    std::vector<int> ends;
    const int nearestStart = Nearest(from);
    // A nearest node 2 m away gives a radius of 8, one 12 m away gives 15. The nearest node is
    // therefore always among the ends.
    Near(from,
         std::max(kEndRadius, FlatDistance(nodes_[static_cast<std::size_t>(nearestStart)], from) + kEndSlack),
         ends);
    const Vec3 flatHeading = glm::length(Vec2(heading.x, heading.z)) > 1e-4f
                                 ? glm::normalize(Vec3(heading.x, 0, heading.z))
                                 : Vec3(0);
    for (int i : ends) {
        const Vec3 d = nodes_[static_cast<std::size_t>(i)] - from;
        const float length = FlatDistance(nodes_[static_cast<std::size_t>(i)], from);
        // Behind means more than about 107 degrees off the heading. Nodes within 3 m are exempt,
        // which also avoids dividing by zero; with no flat heading the dot product is 0 and
        // nothing counts as behind.
        const bool behind = length > 3 && glm::dot(Vec3(d.x, 0, d.z) / length, flatHeading) < -0.3f;
        // Set before the push, since the estimate reads it. A node 5 m behind costs 30, so one 7 m
        // ahead is preferred at the start.
        cost[static_cast<std::size_t>(i)] = length + (behind ? kTurnRoundCost : 0);
        open.push({estimate(i), i});
    }
    const int nearestGoal = Nearest(to);
    Near(to,
         std::max(kEndRadius, FlatDistance(nodes_[static_cast<std::size_t>(nearestGoal)], to) + kEndSlack),
         ends);
    for (int i : ends) goal[static_cast<std::size_t>(i)] = 1;

    int reached = -1;
    while (!open.empty()) {
        const auto [f, i] = open.top();
        open.pop();
        const auto si = static_cast<std::size_t>(i);
        // A node is queued again whenever a cheaper way to it turns up; the dearer leftovers are
        // dropped here.
        if (done[si]) continue;
        done[si] = 1;
        if (goal[si]) {
            reached = i;
            break;
        }
        for (const Edge& e : edges_[si]) {
            const auto se = static_cast<std::size_t>(e.to);
            const float c = cost[si] + e.length;
            if (done[se] || c >= cost[se]) continue;
            cost[se] = c;
            parent[se] = i;
            open.push({estimate(e.to), e.to});
        }
    }
    if (reached < 0) reached = nearestGoal;  // the network is in pieces: head for the nearest end
    // Start nodes have parent -1, which ends the walk. A nearest goal that was not reached has no
    // parent either, so the route is then just that node and the target.
    for (int i = reached; i >= 0; i = parent[static_cast<std::size_t>(i)]) route.push_back(Node(i));
    std::reverse(route.begin(), route.end());
    // PhysicsCarAI moves this last point along with the target and takes the one before it as the
    // road's end.
    route.push_back(to);
    return route;
}

}  // namespace platform
