#pragma once
// A polyline drawn as a flat ribbon that turns to face the camera (aim lines, routes, ropes).
#include <algorithm>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/RunningSet.h"

namespace platform {

template <class T>
class FieldList;

class LineRenderer : public RunningComponent<LineRenderer> {
public:
    std::vector<Vec3> positions;
    bool useWorldSpace = true;  // otherwise positions are in the object's local space
    bool loop = false;
    float startWidth = 0.1f;
    float endWidth = 0.1f;
    Color startColor{1, 1, 1, 1};
    Color endColor{1, 1, 1, 1};

    int positionCount() const { return static_cast<int>(positions.size()); }
    void SetPositionCount(int n) { positions.resize(static_cast<std::size_t>(std::max(n, 0))); }
    void SetPosition(int index, const Vec3& p);
    void SetPositions(const std::vector<Vec3>& p) { positions = p; }
    // The points in world space, with the first repeated at the end for a loop.
    std::vector<Vec3> WorldPoints() const;

    static void Fields(FieldList<LineRenderer>& f);
};

}  // namespace platform
