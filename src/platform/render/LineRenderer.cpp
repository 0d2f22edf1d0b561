/*
 * Binds the line's settings to field names, checks single-point writes against the current count,
 * and turns the stored points into a world-space path.
 */
#include "platform/render/LineRenderer.h"

#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/data/ComponentRegistry.h"

namespace platform {

void LineRenderer::Fields(FieldList<LineRenderer>& f) {
    f("positions", &LineRenderer::positions);
    f("useWorldSpace", &LineRenderer::useWorldSpace);
    f("loop", &LineRenderer::loop);
    f("startWidth", &LineRenderer::startWidth);
    f("endWidth", &LineRenderer::endWidth);
    f("startColor", &LineRenderer::startColor);
    f("endColor", &LineRenderer::endColor);
}
CD_COMPONENT(LineRenderer);

void LineRenderer::SetPosition(int index, const Vec3& p) {
    // The list doesn't grow here: SetPositionCount must make room first, and a bad index leaves
    // the points as they were.
    if (index < 0 || index >= positionCount()) {
        Log::Warning("LineRenderer on {}: position index {} outside 0..{}", name(), index,
                     positionCount() - 1);
        return;
    }
    positions[static_cast<std::size_t>(index)] = p;
}

std::vector<Vec3> LineRenderer::WorldPoints() const {
    std::vector<Vec3> out;
    out.reserve(positions.size() + 1);
    for (const Vec3& p : positions) out.push_back(useWorldSpace ? p : transform()->TransformPoint(p));
    // Two points already share their one segment, so closing starts at three: A B C becomes A B C
    // A.
    if (loop && out.size() > 2) out.push_back(out.front());
    return out;
}

}  // namespace platform
