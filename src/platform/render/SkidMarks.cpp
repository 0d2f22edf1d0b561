/*
 * Stores skid-mark sections in a vector that grows to maxMarks and is then overwritten as a ring,
 * with next_ as the slot to reuse. A section links to its predecessor by index, and the serials,
 * which go on rising through Clear, tell whether that slot still holds an older section. Quads
 * turns the links that hold into drawable pieces, and revision_ rises with each change to the
 * sections.
 */
#include "platform/render/SkidMarks.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/data/ComponentRegistry.h"

namespace platform {

void SkidMarks::Fields(FieldList<SkidMarks>& f) {
    f("maxMarks", &SkidMarks::maxMarks);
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
    // The previous section must be older than this one and not overwritten since.
    const Section& prev = sections_[static_cast<std::size_t>(s.lastIndex)];
    // With maxMarks 4, the fifth section (serial 5) takes slot 0. Serial 2, whose lastIndex is 0,
    // then finds 5 there, which is not below 2, so it no longer joins.
    return prev.serial != 0 && prev.serial < s.serial;
}

std::vector<SkidMarks::Quad> SkidMarks::Quads() const {
    std::vector<Quad> out;
    out.reserve(sections_.size());
    for (const Section& s : sections_) {
        // A strip's first section, or one whose predecessor was overwritten, adds no quad but can
        // still be the near end of the next one.
        if (!Joins(s)) continue;
        const Section& p = sections_[static_cast<std::size_t>(s.lastIndex)];
        Quad q;
        q.corners[0] = p.left;
        q.corners[1] = p.right;
        q.corners[2] = s.right;
        q.corners[3] = s.left;
        // The newer section sets the whole quad's opacity: alpha 0.8 at intensity 0.5 gives 0.4.
        q.color = Color{color.r, color.g, color.b, color.a * s.intensity};
        q.style = s.style;
        out.push_back(q);
    }
    return out;
}

int SkidMarks::AddSkidMark(const Vec3& pos, const Vec3& normal, float intensity, float width, int lastIndex,
                           int style) {
    if (intensity <= 0 || maxMarks <= 0) return -1;
    // The ring was made smaller: start it again.
    if (sections_.size() > static_cast<std::size_t>(maxMarks)) Clear();
    const Vec3 n = glm::length(normal) > 1e-6f ? glm::normalize(normal) : Vec3(0, 1, 0);
    const Vec3 lifted = pos + n * groundOffset;

    const Section* last = nullptr;
    // An index out of range, as after a Clear, starts a new strip.
    if (lastIndex >= 0 && lastIndex < static_cast<int>(sections_.size())) last = &sections_[lastIndex];
    if (last && glm::distance(last->position, lifted) < minDistance) return lastIndex;

    Section s;
    s.position = lifted;
    s.normal = n;
    s.intensity = std::min(intensity, 1.0f);
    s.style = style;
    s.lastIndex = last ? lastIndex : -1;
    s.serial = ++serial_;
    const float half = std::max(width, 0.0f) * 0.5f;
    // Moving along +z on flat ground gives side (-1, 0, 0), so a width of 0.2 puts left at x - 0.1
    // and right at x + 0.1. Movement along the normal has no sideways direction, so the z axis
    // stands in, and the x axis when the normal lies along z too.
    Vec3 side = glm::cross(last ? lifted - last->position : Vec3(0, 0, 1), n);
    if (glm::length(side) < 1e-6f) side = glm::cross(Vec3(0, 0, 1), n);
    side = glm::length(side) > 1e-6f ? glm::normalize(side) : Vec3(1, 0, 0);
    s.left = lifted + side * half;
    s.right = lifted - side * half;
    // The first section of a strip has no direction of its own; it takes the second one's.
    if (last && last->lastIndex < 0) {
        Section& first = sections_[static_cast<std::size_t>(lastIndex)];
        first.left = first.position + side * half;
        first.right = first.position - side * half;
    }

    int index;
    if (static_cast<int>(sections_.size()) < maxMarks) {
        index = static_cast<int>(sections_.size());
        // This may move the storage, so `last` must not be used from here on.
        sections_.push_back(s);
    } else {
        index = next_;
        sections_[static_cast<std::size_t>(index)] = s;
    }
    // Kept up while the vector still grows, so the first overwrite lands on slot 0: with maxMarks
    // 4, (3 + 1) % 4 = 0.
    next_ = (index + 1) % maxMarks;
    ++revision_;
    return index;
}

SkidMarks* SkidMarks::Instance() {
    if (!Engine::Exists()) return nullptr;
    // Searching first lets all wheels share one store; a new object is made only when the search
    // finds none.
    if (auto* m = Engine::Get().FindObjectOfType<SkidMarks>(true)) return m;
    GameObject* go = GameObject::Create("SkidMarks");
    go->hideInHierarchy = true;
    return go->AddComponent<SkidMarks>();
}

}  // namespace platform
