#include "platform/render/StaticBatches.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

#include "platform/core/GameObject.h"
#include "platform/core/RunningSet.h"
#include "platform/core/Transform.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/OcclusionBuffer.h"

namespace platform {

namespace {

struct MergedVertex {
    Vec3 position;
    Vec3 normal;
    Vec2 uv;
    Vec4 color;
    Vec3 emission;
};

std::uint64_t Mix(std::uint64_t h, std::uint64_t v) {
    // One multiply-xorshift round per word (a digest to notice changes, not a cryptographic hash).
    h = (h ^ v) * 0x9e3779b97f4a7c15ull;
    return h ^ (h >> 29);
}

std::uint64_t Bits(float f) {
    std::uint32_t u = 0;
    std::memcpy(&u, &f, sizeof u);
    return u;
}

// Everything about a renderer's look that merging bakes in.
std::uint64_t LookOf(const MeshRenderer& r) {
    std::uint64_t h = 0xcbf29ce484222325ull;
    const Mesh* mesh = r.sharedMeshPtr();
    h = Mix(h, reinterpret_cast<std::uintptr_t>(mesh));
    h = Mix(h, mesh ? mesh->revision() : 0);
    h = Mix(h, reinterpret_cast<std::uintptr_t>(r.material.texture.get()));
    const Color& c = r.material.color;
    const Color& e = r.material.emission;
    h = Mix(h, Bits(c.r) | Bits(c.g) << 32);
    h = Mix(h, Bits(c.b) | Bits(c.a) << 32);
    h = Mix(h, Bits(e.r) | Bits(e.g) << 32);
    return Mix(h, Bits(e.b));
}

bool IsRound(const MeshRenderer& r) {
    return !r.mesh && (r.primitive == PrimitiveType::Sphere || r.primitive == PrimitiveType::Cylinder ||
                       r.primitive == PrimitiveType::Capsule);
}

}  // namespace

Vec3 StaticBatches::OrderAxis(Order o) {
    switch (o) {
        case kAlongEast:
            return {1, 0, 0};
        case kAlongWest:
            return {-1, 0, 0};
        case kAlongNorth:
            return {0, 0, 1};
        default:
            return {0, 0, -1};
    }
}

StaticBatches::Order StaticBatches::OrderFor(const Patch& p, const Vec3& eye) {
    // A large patch is laid out in one order only.
    if (p.large) return kAlongEast;
    const Vec3 toPatch = (p.lo + p.hi) * 0.5f - eye;
    if (std::abs(toPatch.x) > std::abs(toPatch.z)) return toPatch.x > 0 ? kAlongEast : kAlongWest;
    return toPatch.z > 0 ? kAlongNorth : kAlongSouth;
}

const std::array<StaticBatches::Facing, StaticBatches::kFacings>& StaticBatches::LayoutOf(Order o) {
    // Looking east the eye sees west faces, with north or south faces beside them; and so on.
    static const std::array<Facing, kFacings> layouts[kOrders] = {
        {kEast, kDown, kNorth, kWest, kUp, kOther, kSouth},
        {kWest, kDown, kNorth, kEast, kUp, kOther, kSouth},
        {kNorth, kDown, kEast, kSouth, kUp, kOther, kWest},
        {kSouth, kDown, kEast, kNorth, kUp, kOther, kWest},
    };
    return layouts[o];
}

const StaticBatches::Band& StaticBatches::BandAt(const Patch& p, float distance) {
    std::size_t b = 0;
    while (b + 1 < p.bands.size() && distance >= p.bands[b + 1].from) ++b;
    return p.bands[b];
}

Vec3 StaticBatches::Axis(Facing f) {
    switch (f) {
        case kDown:
            return {0, -1, 0};
        case kEast:
            return {1, 0, 0};
        case kWest:
            return {-1, 0, 0};
        case kNorth:
            return {0, 0, 1};
        case kSouth:
            return {0, 0, -1};
        case kUp:
            return {0, 1, 0};
        default:
            return {0, 0, 0};
    }
}

std::size_t StaticBatches::PatchKeyHash::operator()(const PatchKey& k) const {
    std::uint64_t h = Mix(0xcbf29ce484222325ull, static_cast<std::uint32_t>(k.x));
    h = Mix(h, static_cast<std::uint32_t>(k.z) * 2u + (k.large ? 1u : 0u));
    return static_cast<std::size_t>(Mix(h, reinterpret_cast<std::uintptr_t>(k.texture)));
}

StaticBatches::~StaticBatches() {
    Clear();
}

void StaticBatches::Clear() {
    for (auto& p : patches_) Release(*p);
    patches_.clear();
    byKey_.clear();
    entries_.clear();
    merged_ = 0;
    setChanges_ = static_cast<std::size_t>(-1);
}

void StaticBatches::Release(Patch& p) {
    // Without a current context the GL objects went with it.
    if (SDL_GL_GetCurrentContext()) {
        if (p.vao) glDeleteVertexArrays(1, &p.vao);
        if (p.vbo) glDeleteBuffers(1, &p.vbo);
        if (p.ibo) glDeleteBuffers(1, &p.ibo);
    }
    p.vao = p.vbo = p.ibo = 0;
}

void StaticBatches::Update(const std::vector<MeshRenderer*>& running, std::vector<MeshRenderer*>& moving) {
    ++pass_;
    for (MeshRenderer* r : running) {
        const std::uint64_t id = r->drawId();
        auto [it, fresh] = entries_.try_emplace(id);
        Entry& e = it->second;
        if (fresh) e.transform = r->transform();
        e.renderer = r;
        e.seen = pass_;
        const std::uint64_t stamp = e.transform->lastChangeInHierarchy();
        const std::uint64_t look = LookOf(*r);
        if (fresh || stamp != e.stamp || look != e.look) {
            e.stamp = stamp;
            e.look = look;
            e.quietFrames = 0;
            if (e.patch) Leave(id, e);
        } else if (e.quietFrames < kSettleFrames) {
            ++e.quietFrames;
        }
        if (e.patch) continue;
        const Mesh* mesh = r->sharedMeshPtr();
        const bool mergeable = mesh && !mesh->indices.empty() && r->material.color.a >= 0.999f;
        if (mergeable && e.quietFrames >= kSettleFrames) {
            Join(id, e);
        } else {
            moving.push_back(r);
        }
    }
    // Renderers that stopped running (disabled, deactivated, destroyed) are no longer listed.
    if (RunningSet<MeshRenderer>::Changes() != setChanges_ || entries_.size() != running.size()) {
        setChanges_ = RunningSet<MeshRenderer>::Changes();
        for (auto it = entries_.begin(); it != entries_.end();) {
            if (it->second.seen != pass_) {
                if (it->second.patch) Leave(it->first, it->second);
                it = entries_.erase(it);
            } else {
                ++it;
            }
        }
    }
    for (std::size_t i = 0; i < patches_.size();) {
        Patch& p = *patches_[i];
        if (p.dirty) Rebuild(p);
        if (p.members.empty()) {
            Release(p);
            std::erase_if(byKey_, [&](const auto& kv) { return kv.second == &p; });
            patches_.erase(patches_.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
}

void StaticBatches::Join(std::uint64_t id, Entry& e) {
    const MeshRenderer& r = *e.renderer;
    const Mesh& mesh = *r.sharedMeshPtr();
    const glm::mat4 model = r.transform()->localToWorldMatrix();
    Vec3 lo(1e30f), hi(-1e30f);
    for (const Mesh::Vertex& v : mesh.vertices) {
        const Vec3 w = Vec3(model * Vec4(v.position, 1));
        lo = glm::min(lo, w);
        hi = glm::max(hi, w);
    }
    const Vec3 centre = (lo + hi) * 0.5f;
    const bool large = std::max(hi.x - lo.x, hi.z - lo.z) > kLargeObjectSize;
    const float size = large ? kLargePatchSize : kPatchSize;
    PatchKey key{static_cast<int>(std::floor(centre.x / size)), static_cast<int>(std::floor(centre.z / size)),
                 r.material.texture.get(), large};
    Patch*& p = byKey_[key];
    if (!p) {
        patches_.push_back(std::make_unique<Patch>());
        p = patches_.back().get();
        p->texture = key.texture;
        p->large = large;
    }
    p->members.push_back(id);
    p->dirty = true;
    e.patch = p;
    ++merged_;
}

void StaticBatches::Leave(std::uint64_t id, Entry& e) {
    Patch& p = *e.patch;
    auto it = std::find(p.members.begin(), p.members.end(), id);
    if (it != p.members.end()) {
        *it = p.members.back();
        p.members.pop_back();
    }
    p.dirty = true;
    e.patch = nullptr;
    --merged_;
}

namespace {

// A patch's geometry while it is rebuilt: vertices go in once; each member's triangles are kept apart
// by detail and facing, to be laid out in the index buffer for each of the patch's distance bands and
// drawing orders.
struct PatchGeometry {
    struct Member {
        Vec3 centre{0};
        float top = -1e30f;
        float roundSize = 0;  // 0 for a flat member, whose triangles are all in lists[0]
        std::vector<std::uint32_t> lists[StaticBatches::kDetails][StaticBatches::kFacings];
    };

    explicit PatchGeometry(std::size_t memberCount) : members(memberCount) {
        std::fill(std::begin(backBelow), std::end(backBelow), 1e30f);
        // Triangles facing no axis are never skipped as a group (their axis is 0, and 0 > -1e30).
        backBelow[StaticBatches::kOther] = -1e30f;
    }

    // Bakes one mesh of a member in world space at one detail.
    void Append(const Mesh& mesh, const MeshRenderer& r, const glm::mat4& model, Member& out, int detail) {
        const auto base = static_cast<std::uint32_t>(vertices.size());
        AppendVertices(mesh, r, model, out);
        // A mirroring scale turns the winding inside out; put it back so back faces stay culled.
        const bool mirrored = glm::determinant(glm::mat3(model)) < 0;
        for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
            const std::uint32_t i0 = base + mesh.indices[i];
            const std::uint32_t i1 = base + mesh.indices[i + (mirrored ? 2 : 1)];
            const std::uint32_t i2 = base + mesh.indices[i + (mirrored ? 1 : 2)];
            if (i0 >= vertices.size() || i1 >= vertices.size() || i2 >= vertices.size()) continue;
            const int f = FacingOf(i0, i1, i2);
            out.lists[detail][f].insert(out.lists[detail][f].end(), {i0, i1, i2});
        }
    }

    std::vector<MergedVertex> vertices;
    std::vector<Member> members;
    float backBelow[StaticBatches::kFacings];
    Vec3 lo{1e30f}, hi{-1e30f};
    bool evenlyLit = true;

private:
    void AppendVertices(const Mesh& mesh, const MeshRenderer& r, const glm::mat4& model, Member& out) {
        const glm::mat3 m(model);
        // Normals go through the inverse transpose; for rotation and scale that is m * (n / scale^2).
        const Vec3 scale2(glm::dot(m[0], m[0]), glm::dot(m[1], m[1]), glm::dot(m[2], m[2]));
        const Vec4 color(r.material.color.r, r.material.color.g, r.material.color.b, r.material.color.a);
        const Vec3 emission(r.material.emission.r, r.material.emission.g, r.material.emission.b);
        Vec3 memberLo(1e30f), memberHi(-1e30f);
        for (const Mesh::Vertex& v : mesh.vertices) {
            const Vec3 w = Vec3(model * Vec4(v.position, 1));
            Vec3 n = m * (v.normal / glm::max(scale2, Vec3(1e-8f)));
            const float len = glm::length(n);
            n = len > 1e-12f ? n / len : Vec3(0, 1, 0);
            vertices.push_back({w, n, v.uv, color, emission});
            memberLo = glm::min(memberLo, w);
            memberHi = glm::max(memberHi, w);
        }
        lo = glm::min(lo, memberLo);
        hi = glm::max(hi, memberHi);
        out.centre = (memberLo + memberHi) * 0.5f;
        out.top = std::max(out.top, memberHi.y);
    }

    // The axis a triangle faces (kOther for none), noting where the eye sees that group from behind.
    int FacingOf(std::uint32_t i0, std::uint32_t i1, std::uint32_t i2) {
        // Colour and emission are the member's; the normals are the corners' own.
        const Vec3& n0 = vertices[i0].normal;
        evenlyLit = evenlyLit && n0 == vertices[i1].normal && n0 == vertices[i2].normal;
        const Vec3& a = vertices[i0].position;
        const Vec3 n = glm::cross(vertices[i1].position - a, vertices[i2].position - a);
        const float len = glm::length(n);
        int f = StaticBatches::kOther;
        if (len > 1e-12f) {
            for (int k = 0; k < StaticBatches::kOther; ++k) {
                if (glm::dot(n / len, StaticBatches::Axis(static_cast<StaticBatches::Facing>(k))) >
                    0.99999f) {
                    f = k;
                    break;
                }
            }
        }
        if (f != StaticBatches::kOther) {
            // Any corner lies on the face's plane, which bounds where the eye sees its back.
            backBelow[f] = std::min(backBelow[f],
                                    glm::dot(StaticBatches::Axis(static_cast<StaticBatches::Facing>(f)), a));
        }
        return f;
    }
};

// Bakes every member (round ones at each detail) and notes the boxes big enough to occlude. Returns
// where some member's detail changes: the bands' starts, sorted, at most kMaxBands.
std::vector<float> BakeMembers(const std::vector<const MeshRenderer*>& renderers, StaticBatches::Patch& p,
                               PatchGeometry& g) {
    std::vector<float> starts{0};
    p.occluders.clear();
    for (std::size_t i = 0; i < renderers.size(); ++i) {
        const MeshRenderer& r = *renderers[i];
        const glm::mat4 model = r.transform()->localToWorldMatrix();
        if (!r.mesh && r.primitive == PrimitiveType::Box) {
            const float size = OcclusionBuffer::OccludingSize(
                {glm::length(Vec3(model[0])), glm::length(Vec3(model[1])), glm::length(Vec3(model[2]))});
            if (size > 0) p.occluders.push_back({model, size});
        }
        if (IsRound(r)) {
            for (int d = 0; d < StaticBatches::kDetails; ++d)
                g.Append(*Mesh::PrimitiveAtDetail(r.primitive, d), r, model, g.members[i], d);
            const float size = Mesh::PrimitiveSize(r.primitive, model);
            g.members[i].roundSize = size;
            // Rounded up to steps of a tenth or less, so that members of nearly the same size share
            // bands; a band starting later keeps the finer detail a little longer, never a coarser one
            // too soon.
            for (const float sizes : {Mesh::kFullDetailSizes, Mesh::kLowDetailSizes}) {
                const float at = sizes * size;
                if (at > 0) starts.push_back(std::exp2(std::ceil(std::log2(at) * 8) / 8));
            }
        } else {
            g.Append(*r.sharedMeshPtr(), r, model, g.members[i], 0);
        }
    }
    std::sort(starts.begin(), starts.end());
    starts.erase(std::unique(starts.begin(), starts.end()), starts.end());
    // Too many bands: the nearest changes go first (a near band kept on just draws finer detail).
    while (starts.size() > static_cast<std::size_t>(StaticBatches::kMaxBands))
        starts.erase(starts.begin() + 1);
    return starts;
}

// Drawing orders. A patch is drawn near to far along the axis the eye looks at it from, so what is
// hidden fails the depth test before it is shaded. A large patch has one order, tallest first: its flat
// layers lie under one another (pavements over roads over the ground) and are seen from everywhere.
// Fills each band's ranges and the patch's triangle count; returns the index buffer.
std::vector<std::uint32_t> LayOutIndices(StaticBatches::Patch& p,
                                         const std::vector<PatchGeometry::Member>& members) {
    auto detailOf = [&](const PatchGeometry::Member& m, float from) {
        return m.roundSize > 0 ? Mesh::DetailAt(from, m.roundSize) : 0;
    };
    std::vector<std::uint32_t> indices;
    std::vector<std::size_t> order(members.size());
    const int orders = p.large ? 1 : StaticBatches::kOrders;
    for (int o = 0; o < orders; ++o) {
        for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
        const Vec3 along = StaticBatches::OrderAxis(static_cast<StaticBatches::Order>(o));
        std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
            const float ka = p.large ? -members[a].top : glm::dot(members[a].centre, along);
            const float kb = p.large ? -members[b].top : glm::dot(members[b].centre, along);
            return ka != kb ? ka < kb : a < b;
        });
        for (StaticBatches::Band& band : p.bands) {
            for (const StaticBatches::Facing f :
                 StaticBatches::LayoutOf(static_cast<StaticBatches::Order>(o))) {
                StaticBatches::Range& range = band.ranges[o][f];
                range.first = static_cast<GLsizei>(indices.size());
                for (std::size_t i : order) {
                    const auto& list = members[i].lists[detailOf(members[i], band.from)][f];
                    indices.insert(indices.end(), list.begin(), list.end());
                }
                range.count = static_cast<GLsizei>(indices.size()) - range.first;
                if (o == 0 && &band == &p.bands.front()) p.triangles += range.count / 3;
            }
        }
    }
    return indices;
}

void Upload(StaticBatches::Patch& p, const std::vector<MergedVertex>& vertices,
            const std::vector<std::uint32_t>& indices) {
    if (!p.vao) {
        glGenVertexArrays(1, &p.vao);
        glGenBuffers(1, &p.vbo);
        glGenBuffers(1, &p.ibo);
    }
    glBindVertexArray(p.vao);
    glBindBuffer(GL_ARRAY_BUFFER, p.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(MergedVertex)),
                 vertices.data(), GL_STATIC_DRAW);
    const auto attribute = [](GLuint index, GLint size, std::size_t offset) {
        glEnableVertexAttribArray(index);
        glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, sizeof(MergedVertex),
                              reinterpret_cast<const void*>(offset));
    };
    // The lit program's locations: the mesh's position, normal and uv, then colour and emission, which
    // the instanced path feeds per instance. The merged programs read no model matrix (3 to 6).
    attribute(0, 3, offsetof(MergedVertex, position));
    attribute(1, 3, offsetof(MergedVertex, normal));
    attribute(2, 2, offsetof(MergedVertex, uv));
    attribute(7, 4, offsetof(MergedVertex, color));
    attribute(8, 3, offsetof(MergedVertex, emission));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, p.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                 indices.data(), GL_STATIC_DRAW);
    glBindVertexArray(0);
}

}  // namespace

void StaticBatches::Rebuild(Patch& p) {
    p.dirty = false;
    if (p.members.empty()) return;
    std::vector<const MeshRenderer*> renderers;
    renderers.reserve(p.members.size());
    for (const std::uint64_t id : p.members) renderers.push_back(entries_.at(id).renderer);
    PatchGeometry g(renderers.size());
    const std::vector<float> starts = BakeMembers(renderers, p, g);
    p.evenlyLit = g.evenlyLit;
    p.lo = g.lo;
    p.hi = g.hi;
    p.triangles = 0;
    p.bands.assign(starts.size(), Band{});
    for (std::size_t b = 0; b < starts.size(); ++b) p.bands[b].from = starts[b];
    std::copy(std::begin(g.backBelow), std::end(g.backBelow), std::begin(p.backBelow));
    Upload(p, g.vertices, LayOutIndices(p, g.members));
}

}  // namespace platform
