/*
 * Keeps skid marks as a ring of cross-sections and turns linked pairs into quads for drawing. The
 * caller passes the index returned by AddSkidMark back as lastIndex to lengthen a strip, or -1 to
 * begin one. When maxMarks sections exist, new ones overwrite the oldest, and serial numbers let
 * Joins reject links into reused slots. Storing a section or clearing raises revision_, which
 * marks the geometry as changed.
 */
#include "platform/carkit/PhysicsSkidmarks.h"

#include <algorithm>

#include "platform/carkit/PhysicsGroundMaterials.h"
#include "platform/core/Engine.h"
#include "platform/data/ComponentRegistry.h"

namespace platform {

int PhysicsSkidmarks::AddSkidMark(const Vec3& pos, const Vec3& normal, float intensity, float width,
                                  int lastIndex, int groundIndex) {
    if (intensity <= 0) return -1;
    if (maxMarks <= 0) return -1;
    // Lowering maxMarks while marks exist leaves slots that the ring index would no longer reach,
    // so the store starts again from empty.
    if (sections_.size() > static_cast<std::size_t>(maxMarks)) {
        Clear();
    }
    const Section* last = nullptr;
    if (lastIndex >= 0 && lastIndex < static_cast<int>(sections_.size())) last = &sections_[lastIndex];
    // Returning the old index keeps the strip going from the same section, so short moves add up
    // until they span minDistance.
    if (last && glm::length(pos - last->position) < minDistance) return lastIndex;

    Section s;
    const Vec3 n = glm::length(normal) > 1e-6f ? glm::normalize(normal) : Vec3(0, 1, 0);
    s.position = pos + n * groundOffset;
    s.normal = n;
    s.intensity = std::min(intensity, 1.0f);
    const auto* row = PhysicsGroundMaterials::Instance().Row(groundIndex);
    s.style = row ? row->skidmark : 0;
    s.lastIndex = last ? lastIndex : -1;
    // Read before the store below: push_back may move the sections, after which last must not be
    // used.
    const bool lastStartsStrip = last && last->lastIndex == -1;
    s.serial = ++serial_;
    Vec3 dir = last ? s.position - last->position : Vec3(0);
    // The side is at right angles to travel and normal. Moving along +z on flat ground gives (-1,
    // 0, 0), so a width of 0.2 puts left 0.1 towards -x. A strip's first section has no travel and
    // takes the fallbacks.
    Vec3 side = glm::cross(dir, n);
    if (glm::length(side) < 1e-6f) side = glm::cross(Vec3(0, 0, 1), n);
    if (glm::length(side) < 1e-6f) side = Vec3(1, 0, 0);
    side = glm::normalize(side) * (width * 0.5f);
    s.left = s.position + side;
    s.right = s.position - side;

    int index;
    if (static_cast<int>(sections_.size()) < maxMarks) {
        index = static_cast<int>(sections_.size());
        sections_.push_back(s);
    } else {
        index = next_;
        sections_[static_cast<std::size_t>(index)] = s;
    }
    // With maxMarks 3 the indexes run 0, 1, 2 and then 0 again.
    next_ = (index + 1) % maxMarks;
    // The first section of a strip has no direction yet; give it the second one's.
    if (lastStartsStrip) {
        Section& first = sections_[static_cast<std::size_t>(lastIndex)];
        first.left = first.position + side;
        first.right = first.position - side;
    }
    ++revision_;
    return index;
}

void PhysicsSkidmarks::Clear() {
    // serial_ is not reset, so sections made after a clear still get higher serials than earlier
    // ones.
    sections_.clear();
    next_ = 0;
    ++revision_;
}

bool PhysicsSkidmarks::Joins(const Section& s) const {
    if (s.lastIndex < 0 || s.lastIndex >= static_cast<int>(sections_.size())) return false;
    const Section& prev = sections_[static_cast<std::size_t>(s.lastIndex)];
    // A reused slot holds a newer serial. If serial 2 links to slot 0 and serial 4 then takes that
    // slot, 4 < 2 fails and no quad is stretched between unrelated marks.
    return prev.serial != 0 && prev.serial < s.serial;
}

std::vector<PhysicsSkidmarks::Quad> PhysicsSkidmarks::Quads() const {
    std::vector<Quad> out;
    out.reserve(sections_.size());
    for (const Section& s : sections_) {
        if (!Joins(s)) continue;
        const Section& p = sections_[static_cast<std::size_t>(s.lastIndex)];
        Quad q;
        // The corners go round the outline: along the earlier edge, then back along the later one.
        // Swapping the last two would cross the quad.
        q.corners[0] = p.left;
        q.corners[1] = p.right;
        q.corners[2] = s.right;
        q.corners[3] = s.left;
        q.color = Color{color.r, color.g, color.b, color.a * s.intensity};
        q.style = s.style;
        out.push_back(q);
    }
    return out;
}

PhysicsSkidmarks* PhysicsSkidmarks::Instance() {
    if (!Engine::Exists()) return nullptr;
    if (auto* m = Engine::Get().FindObjectOfType<PhysicsSkidmarks>(true)) return m;
    GameObject* go = GameObject::Create("PhysicsSkidmarks");
    go->hideInHierarchy = true;
    return go->AddComponent<PhysicsSkidmarks>();
}

void PhysicsSkidmarks::Fields(FieldList<PhysicsSkidmarks>& f) {
    f("maxMarks", &PhysicsSkidmarks::maxMarks);
    f("groundOffset", &PhysicsSkidmarks::groundOffset);
    f("minDistance", &PhysicsSkidmarks::minDistance);
    f("color", &PhysicsSkidmarks::color);
}

CD_COMPONENT(PhysicsSkidmarks);

}  // namespace platform
