#pragma once
// Skid marks as strips of quads on the ground. Each wheel adds one section per step and passes back
// the index it got, so consecutive sections of a wheel join into a strip; -1 starts a new strip. A
// fixed ring of sections is reused oldest first. The renderer draws Quads() (or walks sections()).
#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace platform {

template <class T>
class FieldList;

class PhysicsSkidmarks : public Component {
public:
    int maxMarks = 2048;
    float groundOffset = 0.02f;  // lifted off the road so it never flickers through it
    float minDistance = 0.1f;    // a section closer than this to the last one of its strip is skipped
    Color color{0.08f, 0.08f, 0.08f, 0.8f};

    struct Section {
        Vec3 position{0}, normal{0, 1, 0}, left{0}, right{0};
        float intensity = 0;  // 0..1 opacity
        int lastIndex = -1;   // previous section of the strip, -1 at a strip's start
        int style = 0;        // skid-mark style of the ground row
        std::uint64_t serial = 0;
    };
    struct Quad {
        Vec3 corners[4];  // previous left, previous right, this right, this left
        Color color;
        int style = 0;
    };

    // Adds a section of width `width` at `pos` and returns its index (pass it back next step), or -1
    // when intensity is 0 or less. A point too close to the previous one returns the previous index.
    // groundIndex is the row of the ground-material table under the wheel; its skid-mark style is kept.
    int AddSkidMark(const Vec3& pos, const Vec3& normal, float intensity, float width, int lastIndex,
                    int groundIndex = 0);
    void Clear();

    const std::vector<Section>& sections() const { return sections_; }
    // Whether a section's lastIndex still names its predecessor (not reused since).
    bool Joins(const Section& s) const;
    std::vector<Quad> Quads() const;
    std::uint64_t revision() const { return revision_; }

    // The scene's skid-mark manager; made on a hidden object when there is none.
    static PhysicsSkidmarks* Instance();

    static void Fields(FieldList<PhysicsSkidmarks>& f);

private:
    std::vector<Section> sections_;
    int next_ = 0;
    std::uint64_t serial_ = 0;
    std::uint64_t revision_ = 0;
};

}  // namespace platform
