#pragma once
// Tyre marks on the ground: each wheel adds a point per step and the marks join into strips. The
// oldest marks are reused once `maxMarks` is reached, so a long drive costs a fixed amount.
#include <cstdint>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/RunningSet.h"

namespace platform {

template <class T>
class FieldList;

class SkidMarks : public RunningComponent<SkidMarks> {
public:
    int maxMarks = 2048;
    float markWidth = 0.3f;
    float groundOffset = 0.02f;  // lifted off the road so it never flickers through it
    float minDistance = 0.1f;    // closer points than this are merged into the last one
    Color color{0.08f, 0.08f, 0.08f, 0.8f};

    struct Section {
        Vec3 position, normal, left, right;
        float intensity = 0;
        int lastIndex = -1;
        std::uint64_t serial = 0;
    };

    // Adds a point of a strip and returns its index; pass it back as lastIndex for the next point of the
    // same wheel (-1 starts a new strip). intensity is the mark's opacity, 0..1. Returns -1 when
    // intensity is 0 or less (the strip ends).
    int AddSkidMark(const Vec3& pos, const Vec3& normal, float intensity, int lastIndex);
    void Clear();

    const std::vector<Section>& sections() const { return sections_; }
    // The section index names a previous point that still holds the strip's point (not reused since).
    bool Joins(const Section& s) const;
    std::uint64_t revision() const { return revision_; }

    static void Fields(FieldList<SkidMarks>& f);

private:
    std::vector<Section> sections_;
    int next_ = 0;
    std::uint64_t serial_ = 0;
    std::uint64_t revision_ = 0;
};

}  // namespace platform
