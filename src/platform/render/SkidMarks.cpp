#include "platform/render/SkidMarks.h"

#include <algorithm>

#include "platform/data/ComponentRegistry.h"

namespace platform {

void SkidMarks::Fields(FieldList<SkidMarks>& f) {
    f("maxMarks", &SkidMarks::maxMarks);
    f("markWidth", &SkidMarks::markWidth);
    f("groundOffset", &SkidMarks::groundOffset);
    f("minDistance", &SkidMarks::minDistance);
    f("color", &SkidMarks::color);
}
CD_COMPONENT(SkidMarks);

void SkidMarks::Clear() {
    sections_.clear();
    next_ = 0;
    ++revision_;
}

bool SkidMarks::Joins(const Section& s) const {
    if (s.lastIndex < 0 || s.lastIndex >= static_cast<int>(sections_.size())) return false;
    // The previous point must be older than this one and not overwritten since.
    return sections_[static_cast<std::size_t>(s.lastIndex)].serial + 1 <= s.serial &&
           s.serial - sections_[static_cast<std::size_t>(s.lastIndex)].serial <
               static_cast<std::uint64_t>(sections_.size());
}

int SkidMarks::AddSkidMark(const Vec3& pos, const Vec3& normal, float intensity, int lastIndex) {
    if (intensity <= 0) return -1;
    const int capacity = std::max(maxMarks, 2);
    intensity = std::min(intensity, 1.0f);
    const Vec3 n = glm::length(normal) > 1e-6f ? glm::normalize(normal) : Vec3(0, 1, 0);
    const Vec3 lifted = pos + n * groundOffset;

    const Section* last = nullptr;
    if (lastIndex >= 0 && lastIndex < static_cast<int>(sections_.size())) {
        const Section& candidate = sections_[static_cast<std::size_t>(lastIndex)];
        if (serial_ - candidate.serial < static_cast<std::uint64_t>(capacity)) last = &candidate;
    }
    if (last && glm::distance(last->position, lifted) < minDistance) return lastIndex;

    Section s;
    s.position = lifted;
    s.normal = n;
    s.intensity = intensity;
    s.serial = ++serial_;
    s.lastIndex = last ? lastIndex : -1;
    const float half = markWidth * 0.5f;
    if (last) {
        Vec3 side = glm::cross(lifted - last->position, n);
        side = glm::length(side) > 1e-6f ? glm::normalize(side) : Vec3(1, 0, 0);
        s.left = lifted + side * half;
        s.right = lifted - side * half;
        // The first point of a strip learns its direction from the second.
        if (last->lastIndex < 0) {
            Section& first = sections_[static_cast<std::size_t>(lastIndex)];
            first.left = first.position + side * half;
            first.right = first.position - side * half;
        }
    } else {
        s.left = s.right = lifted;
    }

    int index = next_;
    if (static_cast<int>(sections_.size()) < capacity) {
        index = static_cast<int>(sections_.size());
        sections_.push_back(s);
    } else {
        sections_[static_cast<std::size_t>(index)] = s;
    }
    next_ = (index + 1) % capacity;
    ++revision_;
    return index;
}

}  // namespace platform
