#pragma once
// A track as a smooth curve through control points: the points listed in `points` (local to this
// object), or, when the list is empty, the positions of the child objects in sibling order. Distances
// along the track are arc lengths in metres.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace platform {

template <class T>
class FieldList;

class RailPath : public Component {
public:
    std::vector<Vec3> points;
    bool loop = false;
    int samplesPerSegment = 8;  // Catmull-Rom subdivision; 1 keeps straight segments

    // Rebuilds the curve from the control points (call after moving them).
    void Rebuild();
    float Length() const;
    // World position and unit tangent (direction of increasing distance) at a distance along the
    // track; distances wrap on a loop and clamp to the ends otherwise.
    Vec3 PositionAt(float distance) const;
    Vec3 TangentAt(float distance) const;
    // Distance of the track point nearest to a world position.
    float ClosestDistance(const Vec3& world) const;
    float Wrap(float distance) const;
    bool valid() const { return samples_.size() >= 2; }

    void Awake() override { Rebuild(); }
    static void Fields(FieldList<RailPath>& f);

private:
    // Locates the sample segment holding a distance: index of its start and the fraction along it.
    void Locate(float distance, std::size_t& index, float& t) const;
    std::vector<Vec3> samples_;  // world positions
    std::vector<float> cumulative_;
};

}  // namespace platform
