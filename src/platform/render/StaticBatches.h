#pragma once
// Static batching: renderers whose pose and look have not changed for a while are merged, in world
// space, into one vertex buffer per patch of ground (and texture), so a city of thousands of still boxes
// costs a handful of draws instead of a per-object walk and an instanced call whose every instance the
// software rasteriser runs through its whole vertex pipeline. A renderer that moves, changes its
// material or mesh, or stops running leaves its patch, which is rebuilt without it, and is drawn on the
// instanced path again until it has been still for kSettleFrames.
#include <epoxy/gl.h>

#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/core/Math.h"

namespace platform {

class MeshRenderer;
class Transform;
class Texture;

class StaticBatches {
public:
    // Frames a renderer must stay unchanged before it is merged.
    static constexpr int kSettleFrames = 30;
    // Patches are squares of this many metres: small enough that a patch behind a house is often hidden
    // whole, big enough to keep the draws few. A renderer wider than kLargeObjectSize goes to a large patch
    // (grounds, long roads), a square of kLargePatchSize, and large patches are drawn after every other
    // opaque thing.
    static constexpr float kPatchSize = 20;
    static constexpr float kLargeObjectSize = 40;
    static constexpr float kLargePatchSize = 160;

    // Triangles facing straight along one world axis are grouped by that axis, so that a whole group
    // the eye sees from behind (the sides of a block's boxes facing away, the undersides) is not sent at
    // all. The order puts groups that are skipped together next to each other.
    enum Facing { kDown, kEast, kWest, kNorth, kSouth, kUp, kOther, kFacings };
    // Drawing orders: members near to far for an eye looking along +x, -x, +z or -z.
    enum Order { kAlongEast, kAlongWest, kAlongNorth, kAlongSouth, kOrders };
    static constexpr int kDetails = 3;
    // At most this many distance bands per patch (see Band).
    static constexpr int kMaxBands = 8;
    struct Range {
        GLsizei first = 0, count = 0;  // in indices
    };
    // The triangles a patch sends while the eye is at least `from` metres from its box: each round
    // member at the detail it needs at that distance for its own size (a lamp post drops its facets far
    // sooner than a tree's crown), flat members whole. Bands start where some member's detail changes.
    struct Band {
        float from = 0;
        Range ranges[kOrders][kFacings];
    };
    struct Patch {
        const Texture* texture = nullptr;
        bool large = false;
        std::vector<std::uint64_t> members;  // draw ids
        bool dirty = true;
        GLuint vao = 0, vbo = 0, ibo = 0;
        // Nearest first, the first from 0; the index buffer holds every drawing order of each band, in
        // facing groups.
        std::vector<Band> bands;
        // Facing group f is seen only from behind while dot(axis f, eye) <= backBelow[f] (never, for
        // kOther).
        float backBelow[kFacings] = {};
        // Members big enough to hide what stands behind them: unit boxes placed by these matrices, with
        // their occluding sizes.
        struct Occluder {
            glm::mat4 box;
            float size;
        };
        std::vector<Occluder> occluders;
        // Every triangle's corners share one normal (and the member's colour), so each is lit evenly.
        bool evenlyLit = true;
        Vec3 lo{0}, hi{0};   // world bounds
        long triangles = 0;  // in the full list
    };
    // Unit vector of an axis facing.
    static Vec3 Axis(Facing f);
    static Vec3 OrderAxis(Order o);
    // The order that draws p near to far seen from eye; a large patch has only kAlongEast.
    static Order OrderFor(const Patch& p, const Vec3& eye);
    // The facing groups in the sequence they are laid out for drawing order o: the group that faces an
    // eye looking along o next to the up and other groups, between the two side groups, and the groups
    // that eye sees from behind at the ends. Whatever the eye sees is then one run, one draw.
    static const std::array<Facing, kFacings>& LayoutOf(Order o);
    // The band p draws with while the eye is distance metres from its box.
    static const Band& BandAt(const Patch& p, float distance);

    StaticBatches() = default;
    StaticBatches(const StaticBatches&) = delete;
    StaticBatches& operator=(const StaticBatches&) = delete;
    ~StaticBatches();

    // Needs a current GL context. Brings the patches up to date with the running renderers and appends
    // to moving those the caller must draw itself this frame.
    void Update(const std::vector<MeshRenderer*>& running, std::vector<MeshRenderer*>& moving);
    const std::vector<std::unique_ptr<Patch>>& patches() const { return patches_; }
    // Renderers merged at present.
    std::size_t mergedCount() const { return merged_; }
    // Forgets everything; GL objects are freed only while a context is current.
    void Clear();

private:
    struct Entry {
        MeshRenderer* renderer = nullptr;
        const Transform* transform = nullptr;  // the renderer's, fixed for its life
        std::uint64_t stamp = 0;               // transform change stamp
        std::uint64_t look = 0;                // digest of mesh and material
        int quietFrames = 0;
        Patch* patch = nullptr;
        std::uint64_t seen = 0;
    };
    struct PatchKey {
        int x, z;
        const Texture* texture;
        bool large;
        bool operator==(const PatchKey&) const = default;
    };
    struct PatchKeyHash {
        std::size_t operator()(const PatchKey& k) const;
    };

    void Join(std::uint64_t id, Entry& e);
    void Leave(std::uint64_t id, Entry& e);
    void Rebuild(Patch& p);
    void Release(Patch& p);

    std::unordered_map<std::uint64_t, Entry> entries_;
    std::unordered_map<PatchKey, Patch*, PatchKeyHash> byKey_;
    std::vector<std::unique_ptr<Patch>> patches_;
    std::uint64_t pass_ = 0;
    std::size_t setChanges_ = static_cast<std::size_t>(-1);
    std::size_t merged_ = 0;
};

}  // namespace platform
