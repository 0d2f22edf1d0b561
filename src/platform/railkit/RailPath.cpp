/*
 * Bakes control points into a world-space polyline with running lengths, then answers position,
 * tangent and nearest-point queries by distance along it. Rebuild fills both arrays, and the
 * queries go through Wrap and Locate to find a segment and a fraction within it. Because the
 * samples are in world space, moving the object or its points has no effect until the next
 * Rebuild.
 */
#include "platform/railkit/RailPath.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/data/ComponentRegistry.h"

namespace platform {

namespace {
// Passes through p1 at t = 0 and p2 at t = 1; p0 and p3 only shape the bend, so neighbouring
// segments meet smoothly.
Vec3 CatmullRom(const Vec3& p0, const Vec3& p1, const Vec3& p2, const Vec3& p3, float t) {
    const float t2 = t * t, t3 = t2 * t;
    return 0.5f * ((2.0f * p1) + (-p0 + p2) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t2 +
                   (-p0 + 3.0f * p1 - 3.0f * p2 + p3) * t3);
}
}  // namespace

void RailPath::Rebuild() {
    std::vector<Vec3> ctrl;
    if (!points.empty()) {
        // Listed points are local to this object, while child positions are already in world
        // space.
        for (const Vec3& p : points) ctrl.push_back(transform()->TransformPoint(p));
    } else {
        for (Transform* c : transform()->children()) ctrl.push_back(c->position());
    }
    // Cleared before the count check, so a failed rebuild leaves an empty path of length 0 and not
    // the old track.
    samples_.clear();
    cumulative_.clear();
    if (ctrl.size() < 2) {
        Log::Warning("RailPath {}: needs at least two control points, has {}", name(), ctrl.size());
        return;
    }
    const int n = static_cast<int>(ctrl.size());
    const int segments = loop ? n : n - 1;
    const int sub = std::max(1, samplesPerSegment);
    auto at = [&](int i) {
        // The second modulo handles negative indices: with n = 4, -1 becomes 3. Open tracks repeat
        // their end points instead.
        if (loop) return ctrl[static_cast<std::size_t>(((i % n) + n) % n)];
        return ctrl[static_cast<std::size_t>(std::clamp(i, 0, n - 1))];
    };
    for (int s = 0; s < segments; ++s) {
        for (int k = 0; k < sub; ++k) {
            const float t = static_cast<float>(k) / static_cast<float>(sub);
            samples_.push_back(sub == 1 ? at(s) : CatmullRom(at(s - 1), at(s), at(s + 1), at(s + 2), t));
        }
    }
    // Segments stop short of t = 1, so the final point is added here. On a loop it repeats the
    // first, which gives the closing stretch its length.
    samples_.push_back(loop ? ctrl.front() : ctrl.back());
    cumulative_.resize(samples_.size());
    cumulative_[0] = 0;
    for (std::size_t i = 1; i < samples_.size(); ++i) {
        cumulative_[i] = cumulative_[i - 1] + glm::length(samples_[i] - samples_[i - 1]);
    }
}

float RailPath::Length() const {
    return cumulative_.empty() ? 0 : cumulative_.back();
}

float RailPath::Wrap(float distance) const {
    const float len = Length();
    if (len <= 0) return 0;
    if (loop) {
        distance = std::fmod(distance, len);
        // fmod keeps the sign: on a 100 m loop, -5 becomes 95.
        if (distance < 0) distance += len;
        return distance;
    }
    return std::clamp(distance, 0.0f, len);
}

void RailPath::Locate(float distance, std::size_t& index, float& t) const {
    const float d = Wrap(distance);
    auto it = std::upper_bound(cumulative_.begin(), cumulative_.end(), d);
    std::size_t hi = static_cast<std::size_t>(it - cumulative_.begin());
    // At the very end upper_bound finds nothing greater, so the clamp picks the last segment with
    // t = 1. With lengths 0, 10, 20, distance 10 gives index 1 and t = 0. Needs at least two
    // samples.
    hi = std::clamp<std::size_t>(hi, 1, samples_.size() - 1);
    index = hi - 1;
    const float seg = cumulative_[hi] - cumulative_[index];
    t = seg > 1e-6f ? (d - cumulative_[index]) / seg : 0;
}

Vec3 RailPath::PositionAt(float distance) const {
    if (!valid()) return transform()->position();
    std::size_t i;
    float t;
    Locate(distance, i, t);
    return glm::mix(samples_[i], samples_[i + 1], t);
}

Vec3 RailPath::TangentAt(float distance) const {
    if (!valid()) return transform()->forward();
    std::size_t i;
    float t;
    Locate(distance, i, t);
    const Vec3 d = samples_[i + 1] - samples_[i];
    const float len = glm::length(d);
    // The direction is constant along a segment and steps at each sample; a segment of no length
    // falls back to the object's forward.
    return len > 1e-6f ? d / len : transform()->forward();
}

float RailPath::ClosestDistance(const Vec3& world) const {
    if (!valid()) return 0;
    float best = 0, bestSq = 1e30f;
    for (std::size_t i = 0; i + 1 < samples_.size(); ++i) {
        const Vec3 a = samples_[i], ab = samples_[i + 1] - a;
        const float lenSq = glm::dot(ab, ab);
        // Projects the point onto the segment and clamps to its ends; the length test avoids
        // dividing by zero where samples coincide.
        const float t = lenSq > 1e-12f ? std::clamp(glm::dot(world - a, ab) / lenSq, 0.0f, 1.0f) : 0;
        const Vec3 p = a + ab * t;
        const float dSq = glm::dot(world - p, world - p);
        // Ties keep the earlier segment, so the joint of a loop reports 0 and not the full length.
        if (dSq < bestSq) {
            bestSq = dSq;
            best = cumulative_[i] + t * (cumulative_[i + 1] - cumulative_[i]);
        }
    }
    return best;
}

// The baked samples are not listed, as Rebuild derives them from these.
void RailPath::Fields(FieldList<RailPath>& f) {
    f("points", &RailPath::points);
    f("loop", &RailPath::loop);
    f("samplesPerSegment", &RailPath::samplesPerSegment);
}

CD_COMPONENT(RailPath);

}  // namespace platform
