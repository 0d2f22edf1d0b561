#pragma once
// The road network an AI driver plans its way on: every waypoint of the waypoint paths under one folder
// (the traffic lanes) is a node, joined to its neighbours along its path in both directions (a chasing
// car keeps to no lane) and to the waypoints of other lanes within a link distance, which is how lanes
// meet at junctions and turning circles; parts that still stop short of one another (a lane ending a
// little before the road it leads onto) are joined across open ground. One network is built per folder
// and shared by every driver.
#include <memory>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace platform {

class Transform;

class PhysicsCarAIRoads {
public:
    struct Edge {
        int to;
        float length;
    };

    // Builds the network from the paths under roads (their waypoint positions as last refreshed).
    PhysicsCarAIRoads(const Transform& roads, float linkDistance);

    // The shared network of a folder; rebuilt when the folder's waypoint count changed. Null without one.
    static std::shared_ptr<const PhysicsCarAIRoads> For(const Transform* roads, float linkDistance);

    int NodeCount() const { return static_cast<int>(nodes_.size()); }
    const Vec3& Node(int i) const { return nodes_[static_cast<std::size_t>(i)]; }
    const std::vector<Edge>& Edges(int i) const { return edges_[static_cast<std::size_t>(i)]; }
    // The node nearest to p in the ground plane; -1 for an empty network.
    int Nearest(const Vec3& p) const;

    // The shortest way over the network from a car at `from` heading `heading` to `to`: the node points
    // in order, ending with `to` itself. Nodes behind the car cost a turn. Empty without nodes.
    std::vector<Vec3> Route(const Vec3& from, const Vec3& heading, const Vec3& to) const;

private:
    // Nodes within radius of p (ground plane), through the bucket grid.
    void Near(const Vec3& p, float radius, std::vector<int>& out) const;
    long long Cell(float x, float z) const;
    // Joins parts of the network that stop short of one another across open ground.
    void BridgeGaps();

    std::vector<Vec3> nodes_;
    std::vector<std::vector<Edge>> edges_;
    float cell_ = 10;
    float minX_ = 0, minZ_ = 0;
    int columns_ = 1, rows_ = 1;
    std::vector<std::vector<int>> buckets_;
};

}  // namespace platform
