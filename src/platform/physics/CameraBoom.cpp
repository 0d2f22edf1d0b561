#include "platform/physics/CameraBoom.h"

#include <algorithm>
#include <vector>

#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"

namespace platform {

namespace {
// How far past the wanted point the way out of a solid holding the anchor is looked for.
constexpr float kExitReach = 40.0f;
// How far short of a surface nearer than the least distance the camera stops.
constexpr float kSurfaceGap = 0.05f;

bool Contains(const std::vector<Collider*>& list, const Collider* c) {
    return std::find(list.begin(), list.end(), c) != list.end();
}
}  // namespace

Vec3 CameraBoom::Place(const Vec3& anchor, const Vec3& wanted) const {
    const Vec3 d = wanted - anchor;
    const float len = glm::length(d);
    if (len < 1e-4f) return wanted;
    const Vec3 dir = d / len;
    auto ignored = [&](const Collider* c) {
        const Transform* t = c ? c->transform() : nullptr;
        return !t || (ignoreRoot && (t == ignoreRoot || t->IsChildOf(ignoreRoot)));
    };

    std::vector<Collider*> holding =
        Physics::OverlapSphere(anchor, 0.01f, layers, QueryTriggerInteraction::Ignore);
    std::erase_if(holding, ignored);

    float keep = len;
    for (const RaycastHit& hit :
         Physics::RaycastAll(anchor, dir, len + radius, layers, QueryTriggerInteraction::Ignore)) {
        if (ignored(hit.collider) || Contains(holding, hit.collider)) continue;
        // Kept the radius off the surface, but no nearer the anchor than the least distance unless the
        // surface itself is nearer: never through it.
        const float shortOf = std::max(0.0f, hit.distance - kSurfaceGap);
        keep = std::clamp(std::max(hit.distance - radius, std::min(minDistance, shortOf)), 0.0f, len);
        break;
    }
    if (holding.empty()) return anchor + dir * keep;

    // Coming back from beyond the wanted point, the first face met of a solid holding the anchor is
    // where the line leaves it.
    const float far = len + kExitReach;
    const Vec3 from = anchor + dir * far;
    float out = 0;
    for (const RaycastHit& hit :
         Physics::RaycastAll(from, -dir, far, layers, QueryTriggerInteraction::Ignore)) {
        if (!Contains(holding, hit.collider)) continue;
        out = far - hit.distance + radius;
        break;
    }
    return anchor + dir * std::max(keep, out);
}

}  // namespace platform
