#pragma once
// Tyre marks on the ground, the one skid-mark store of a scene: wheels (the car-physics kit's cars and
// bikes) add a section per step and the renderer draws the sections as strips. Each wheel passes back
// the index it got, so consecutive sections of a wheel join into a strip; -1 starts a new strip. The
// oldest sections are reused once `maxMarks` is reached, so a long drive costs a fixed amount.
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
    // Lifted off the ground the wheels touch so it clears the drawn road surface (the city draws its
    // roads 3 cm above the ground they are driven on) and never flickers through it.
    float groundOffset = 0.05f;
    float minDistance = 0.1f;  // a section closer than this to the last one of its strip is skipped
    Color color{0.08f, 0.08f, 0.08f, 0.8f};

    struct Section {
        Vec3 position{0}, normal{0, 1, 0}, left{0}, right{0};
        float intensity = 0;  // 0..1 opacity
        int lastIndex = -1;   // previous section of the strip, -1 at a strip's start
        int style = 0;        // skid-mark style of the ground under the wheel
        std::uint64_t serial = 0;
    };
    struct Quad {
        Vec3 corners[4];  // previous left, previous right, this right, this left
        Color color;
        int style = 0;
    };

    // Adds a section `width` wide at `pos` and returns its index (pass it back next step), or -1 when
    // intensity is 0 or less (the strip ends). A point too close to the previous one returns the
    // previous index.
    int AddSkidMark(const Vec3& pos, const Vec3& normal, float intensity, float width, int lastIndex,
                    int style = 0);
    void Clear();

    const std::vector<Section>& sections() const { return sections_; }
    // Whether a section's lastIndex still names its predecessor (not reused since).
    bool Joins(const Section& s) const;
    // The joined sections as quads, in their colours.
    std::vector<Quad> Quads() const;
    std::uint64_t revision() const { return revision_; }

    // The scene's skid marks; made on a hidden object when there are none.
    static SkidMarks* Instance();

    static void Fields(FieldList<SkidMarks>& f);

private:
    std::vector<Section> sections_;
    int next_ = 0;
    std::uint64_t serial_ = 0;
    std::uint64_t revision_ = 0;
};

}  // namespace platform
