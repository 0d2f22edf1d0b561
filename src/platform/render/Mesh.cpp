/*
 * Builds indexed triangle meshes, either as six ready-made shapes or from OBJ text. Build
 * assembles a shape from quads, triangles, lathe surfaces and discs, each helper offsetting its
 * indices by the vertices already in the mesh. Primitive and PrimitiveAtDetail hand out shared
 * instances made on first use, while PrimitiveSize and DetailAt supply the figures for choosing
 * among three detail levels. LoadAsset passes a file's text to ParseObj, which reports bad input
 * as DataError. One counter stamps the meshes with revisions, so a cache can tell when its copy is
 * stale.
 */
#include "platform/render/Mesh.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <fstream>
#include <sstream>

#include "platform/data/Fields.h"

namespace platform {

namespace {
// Shared by all meshes rather than kept per mesh: GLRenderer's caches are keyed by mesh address,
// and a new mesh at a reused address still gets a different number. Starting at 1 keeps it apart
// from the 0 of a fresh cache entry.
std::atomic<std::uint64_t> gRevision{1};
constexpr float kPi = 3.14159265358979f;

// The four corners are new vertices even where faces touch, because each face needs its own flat
// normal: a box has 24 vertices and 36 indices. The quad is split along the diagonal from a to c.
void AddQuad(Mesh& m, Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 n) {
    // a b c d counter-clockwise seen from the side n points to.
    const auto base = static_cast<std::uint32_t>(m.vertices.size());
    m.vertices.push_back({a, n, {0, 0}});
    m.vertices.push_back({b, n, {1, 0}});
    m.vertices.push_back({c, n, {1, 1}});
    m.vertices.push_back({d, n, {0, 1}});
    for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) m.indices.push_back(base + i);
}

// The normal comes from the winding, so the corners must run counter-clockwise seen from outside
// and must not lie on one line, which would leave nothing to normalise.
void AddTri(Mesh& m, Vec3 a, Vec3 b, Vec3 c) {
    const Vec3 n = glm::normalize(glm::cross(b - a, c - a));
    const auto base = static_cast<std::uint32_t>(m.vertices.size());
    m.vertices.push_back({a, n, {0, 0}});
    m.vertices.push_back({b, n, {1, 0}});
    m.vertices.push_back({c, n, {0, 1}});
    for (std::uint32_t i : {0u, 1u, 2u}) m.indices.push_back(base + i);
}

void AddBoxFaces(Mesh& m) {
    const float h = 0.5f;
    AddQuad(m, {h, -h, h}, {h, -h, -h}, {h, h, -h}, {h, h, h}, {1, 0, 0});
    AddQuad(m, {-h, -h, -h}, {-h, -h, h}, {-h, h, h}, {-h, h, -h}, {-1, 0, 0});
    AddQuad(m, {-h, h, h}, {h, h, h}, {h, h, -h}, {-h, h, -h}, {0, 1, 0});
    AddQuad(m, {-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {-h, -h, h}, {0, -1, 0});
    AddQuad(m, {-h, -h, h}, {h, -h, h}, {h, h, h}, {-h, h, h}, {0, 0, 1});
    AddQuad(m, {h, -h, -h}, {-h, -h, -h}, {-h, h, -h}, {h, h, -h}, {0, 0, -1});
}

// A surface of revolution round y: rings from bottom to top, each (radius, y, normal).
struct Ring {
    float radius, y;
    // Kept apart from the position so that a cylinder wall can point straight out and a sphere
    // along its radius.
    Vec2 normal;  // (radial, y)
};
// Needs at least two rings, since v is the ring's index divided by the number of rings less one.
// The rings must run upwards for the triangles to face outwards.
void AddLathe(Mesh& m, const std::vector<Ring>& rings, int segments) {
    const auto base = static_cast<std::uint32_t>(m.vertices.size());
    for (std::size_t r = 0; r < rings.size(); ++r) {
        // The first column is repeated at the end, at the same place but with u = 1 instead of 0;
        // without it the last facet would run the whole texture backwards. With 16 segments a ring
        // has 17 vertices, which is the stride below.
        for (int s = 0; s <= segments; ++s) {
            const float a = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
            const Vec3 dir(std::sin(a), 0, std::cos(a));
            const Ring& ring = rings[r];
            m.vertices.push_back({dir * ring.radius + Vec3(0, ring.y, 0),
                                  glm::normalize(dir * ring.normal.x + Vec3(0, ring.normal.y, 0)),
                                  {static_cast<float>(s) / static_cast<float>(segments),
                                   static_cast<float>(r) / static_cast<float>(rings.size() - 1)}});
        }
    }
    const auto stride = static_cast<std::uint32_t>(segments + 1);
    for (std::uint32_t r = 0; r + 1 < rings.size(); ++r) {
        for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(segments); ++s) {
            // Seen from outside, a and b are the lower left and right corners, c and d the ones
            // above them. Both triangles, a b d and a d c, run counter-clockwise.
            const std::uint32_t a = base + r * stride + s, b = a + 1, c = a + stride, d = c + 1;
            // At a pole (a ring of radius 0) one triangle of the quad has no area: leave it out.
            if (rings[r].radius > 1e-6f) {
                for (std::uint32_t i : {a, b, d}) m.indices.push_back(i);
            }
            if (rings[r + 1].radius > 1e-6f) {
                for (std::uint32_t i : {a, d, c}) m.indices.push_back(i);
            }
        }
    }
}

// Closes a lathe's end as a fan round a centre vertex. It has its own rim vertices because their
// normals point along y, while those of the wall point outwards; sharing them would shade the edge
// as if it were round.
void AddDisc(Mesh& m, float y, float radius, int segments, bool up) {
    const auto centre = static_cast<std::uint32_t>(m.vertices.size());
    const Vec3 n(0, up ? 1 : -1, 0);
    m.vertices.push_back({{0, y, 0}, n, {0.5f, 0.5f}});
    for (int s = 0; s <= segments; ++s) {
        const float a = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
        m.vertices.push_back({{std::sin(a) * radius, y, std::cos(a) * radius},
                              n,
                              {0.5f + 0.5f * std::sin(a), 0.5f + 0.5f * std::cos(a)}});
    }
    for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(segments); ++s) {
        const std::uint32_t a = centre + 1 + s, b = a + 1;
        // The angle runs from +z to +x, which is counter-clockwise seen from above, so a downward
        // disc swaps the two rim corners to face the other way.
        if (up) {
            for (std::uint32_t i : {centre, a, b}) m.indices.push_back(i);
        } else {
            for (std::uint32_t i : {centre, b, a}) m.indices.push_back(i);
        }
    }
}

// Gives steps + 1 rings from bottom to top, the order AddLathe needs. The lower half runs from the
// pole to the equator and the upper half from the equator to the pole, so both include an equator
// ring.
std::vector<Ring> Hemisphere(float centreY, float radius, int steps, bool top) {
    std::vector<Ring> out;
    for (int i = 0; i <= steps; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        const float phi = top ? t * kPi / 2 : -kPi / 2 + t * kPi / 2;
        out.push_back(
            {std::cos(phi) * radius, centreY + std::sin(phi) * radius, {std::cos(phi), std::sin(phi)}});
    }
    return out;
}

// Detail 0 is the full shape, 1 the low and 2 the far one.
std::shared_ptr<Mesh> Build(PrimitiveType type, int detail = 0) {
    // Also true for detail 2, so the choices below test for 2 before they test low.
    const bool low = detail > 0;
    auto m = std::make_shared<Mesh>();
    // Round shapes far away get far fewer facets. Every triangle has a fixed cost in the software
    // rasteriser whatever its size, so even the full shapes are kept lean; smooth normals hide facets.
    const int segments = detail == 2 ? 4 : low ? 6 : 16;
    switch (type) {
        case PrimitiveType::Box:
            m->name = "Box";
            AddBoxFaces(*m);
            break;
        case PrimitiveType::Sphere: {
            m->name = "Sphere";
            std::vector<Ring> rings;
            const int steps = detail == 2 ? 3 : low ? 4 : 8;
            for (int i = 0; i <= steps; ++i) {
                const float phi = -kPi / 2 + kPi * static_cast<float>(i) / steps;
                rings.push_back({std::cos(phi) * 0.5f, std::sin(phi) * 0.5f, {std::cos(phi), std::sin(phi)}});
            }
            // The sphere has its own facet counts: 8 bands of 14 quads, less one triangle per quad
            // at the two poles, make 196 triangles at full detail. The far shape's 3 bands of 5
            // make 20.
            AddLathe(*m, rings, detail == 2 ? 5 : low ? 7 : 14);
            break;
        }
        case PrimitiveType::Cylinder:
            // Height 2 and radius 0.5, as designers place capsules and cylinders alike.
            m->name = "Cylinder";
            AddLathe(*m, {{0.5f, -1, {1, 0}}, {0.5f, 1, {1, 0}}}, segments);
            AddDisc(*m, 1, 0.5f, segments, true);
            AddDisc(*m, -1, 0.5f, segments, false);
            break;
        case PrimitiveType::Capsule: {
            m->name = "Capsule";
            auto rings = Hemisphere(-0.5f, 0.5f, detail == 2 ? 1 : low ? 2 : 4, false);
            auto top = Hemisphere(0.5f, 0.5f, detail == 2 ? 1 : low ? 2 : 4, true);
            // The two equator rings, at y -0.5 and 0.5, have the same radius, so the band the
            // lathe draws between them is the straight wall. With the half-spheres the capsule
            // spans y -1 to 1.
            rings.insert(rings.end(), top.begin(), top.end());
            AddLathe(*m, rings, segments);
            break;
        }
        case PrimitiveType::Plane:
            m->name = "Plane";
            AddQuad(*m, {-5, 0, 5}, {5, 0, 5}, {5, 0, -5}, {-5, 0, -5}, {0, 1, 0});
            break;
        case PrimitiveType::Ramp: {
            // A wedge on a 1 x 1 x 1 footprint: bottom at y -0.5, top edge at +z.
            m->name = "Ramp";
            const float h = 0.5f;
            const Vec3 slopeN = glm::normalize(Vec3(0, 1, -1));
            AddQuad(*m, {-h, -h, -h}, {-h, h, h}, {h, h, h}, {h, -h, -h}, slopeN);
            AddQuad(*m, {-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {-h, -h, h}, {0, -1, 0});
            AddQuad(*m, {-h, -h, h}, {h, -h, h}, {h, h, h}, {-h, h, h}, {0, 0, 1});
            AddTri(*m, {h, -h, -h}, {h, h, h}, {h, -h, h});
            AddTri(*m, {-h, -h, -h}, {-h, -h, h}, {-h, h, h});
            break;
        }
    }
    return m;
}
}  // namespace

// Build and ParseObj fill a mesh after taking this number but before handing it out, so they need
// no MarkChanged.
Mesh::Mesh() : revision_(gRevision++) {}
// Call it after editing vertices or indices of a mesh that may have been drawn: the revision is
// what tells a cached copy from the present content.
void Mesh::MarkChanged() {
    revision_ = gRevision++;
}

std::shared_ptr<const Mesh> Mesh::Primitive(PrimitiveType type) {
    // Indexed by the enum's value, so the entries must stay in the order of PrimitiveType. Callers
    // get the same pointer for the same shape, which lets the renderer batch by mesh address.
    static const std::array<std::shared_ptr<const Mesh>, 6> all = {
        Build(PrimitiveType::Box),     Build(PrimitiveType::Sphere), Build(PrimitiveType::Cylinder),
        Build(PrimitiveType::Capsule), Build(PrimitiveType::Plane),  Build(PrimitiveType::Ramp)};
    return all[static_cast<std::size_t>(type)];
}

std::shared_ptr<const Mesh> Mesh::PrimitiveAtDetail(PrimitiveType type, int detail) {
    if (detail <= 0) return Primitive(type);
    // Only round shapes have fewer facets to lose.
    auto coarser = [](int d) {
        // Box, plane and ramp return the full-detail pointer itself, so their instances stay in
        // one batch at every distance. The order must match the array in Primitive.
        return std::array<std::shared_ptr<const Mesh>, 6>{
            Primitive(PrimitiveType::Box),     Build(PrimitiveType::Sphere, d),
            Build(PrimitiveType::Cylinder, d), Build(PrimitiveType::Capsule, d),
            Primitive(PrimitiveType::Plane),   Primitive(PrimitiveType::Ramp)};
    };
    static const std::array<std::shared_ptr<const Mesh>, 6> low = coarser(1), far = coarser(2);
    // Any detail above 1 gets the far shape.
    return (detail == 1 ? low : far)[static_cast<std::size_t>(type)];
}

// The first three columns are the model's scaled axes, so their lengths are the scales; they are
// compared squared to take one root at the end. A cylinder scaled 0.2, 5, 0.2 counts as 0.2, a box
// scaled the same way as 5.
float Mesh::PrimitiveSize(PrimitiveType type, const glm::mat4& model) {
    const float x = glm::dot(Vec3(model[0]), Vec3(model[0]));
    const float y = glm::dot(Vec3(model[1]), Vec3(model[1]));
    const float z = glm::dot(Vec3(model[2]), Vec3(model[2]));
    // A tall thin pole shows its facets across its width, not along its length.
    const bool lathe = type == PrimitiveType::Cylinder || type == PrimitiveType::Capsule;
    return std::sqrt(lathe ? std::max(x, z) : std::max({x, y, z}));
}

// The limits grow with the size, so an object twice as large keeps its facets twice as far away. A
// distance exactly on a limit takes the finer shape.
int Mesh::DetailAt(float distance, float size) {
    return distance <= kFullDetailSizes * size ? 0 : distance <= kLowDetailSizes * size ? 1 : 2;
}

std::shared_ptr<Mesh> Mesh::LoadAsset(const std::string& fullPath) {
    std::ifstream in(fullPath);
    if (!in) throw DataError("cannot open mesh file " + fullPath);
    std::stringstream ss;
    ss << in.rdbuf();
    return ParseObj(ss.str(), fullPath);
}

std::shared_ptr<Mesh> Mesh::ParseObj(const std::string& text, const std::string& source) {
    auto m = std::make_shared<Mesh>();
    m->name = source;
    std::vector<Vec3> positions, normals;
    std::vector<Vec2> uvs;
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    // Captures lineNo by reference, so the message names the line being read when it is called.
    auto fail = [&](const std::string& what) {
        throw DataError(source + ":" + std::to_string(lineNo) + ": " + what);
    };
    // OBJ indices are 1-based, negative counts back from the end.
    auto index = [&](const std::string& s, std::size_t count) -> int {
        if (s.empty()) return -1;
        int i = 0;
        try {
            i = std::stoi(s);
        } catch (...) {
            fail("bad index '" + s + "'");
        }
        const int resolved = i > 0 ? i - 1 : static_cast<int>(count) + i;
        if (i == 0 || resolved < 0 || resolved >= static_cast<int>(count))
            fail("index " + s + " out of range");
        return resolved;
    };
    while (std::getline(in, line)) {
        ++lineNo;
        std::istringstream ls(line);
        std::string tag;
        // Skips blank lines and comments. A carriage return counts as white space to the stream,
        // so files with Windows line ends read the same.
        if (!(ls >> tag) || tag[0] == '#') continue;
        if (tag == "v" || tag == "vn") {
            Vec3 v;
            // Further numbers on the line are left unread.
            if (!(ls >> v.x >> v.y >> v.z)) fail("expected three numbers");
            (tag == "v" ? positions : normals).push_back(v);
        } else if (tag == "vt") {
            Vec2 v;
            if (!(ls >> v.x >> v.y)) fail("expected two numbers");
            uvs.push_back(v);
        } else if (tag == "f") {
            std::vector<Mesh::Vertex> poly;
            std::string corner;
            bool hasNormals = true;
            while (ls >> corner) {
                std::string parts[3];
                std::size_t p = 0;
                // Splits at the slashes and keeps empty parts: 5//2 gives 5, nothing and 2, a
                // position and a normal without a uv.
                for (char c : corner) {
                    if (c == '/') {
                        if (++p > 2) fail("bad face corner '" + corner + "'");
                    } else {
                        parts[p] += c;
                    }
                }
                Mesh::Vertex v{};
                v.position = positions[static_cast<std::size_t>(index(parts[0], positions.size()))];
                if (int t = index(parts[1], uvs.size()); t >= 0) v.uv = uvs[static_cast<std::size_t>(t)];
                if (int n = index(parts[2], normals.size()); n >= 0) {
                    v.normal = normals[static_cast<std::size_t>(n)];
                } else {
                    hasNormals = false;
                }
                poly.push_back(v);
            }
            if (poly.size() < 3) fail("a face needs at least three corners");
            // One corner without a normal makes the whole face flat, replacing those the other
            // corners had. The normal comes from the first three corners; if they lie on one line
            // the cross product is zero and up stands in, as normalising zero would give NaN.
            if (!hasNormals) {
                const Vec3 n =
                    glm::cross(poly[1].position - poly[0].position, poly[2].position - poly[0].position);
                const Vec3 flat = glm::length(n) > 0 ? glm::normalize(n) : Vec3(0, 1, 0);
                for (auto& v : poly) v.normal = flat;
            }
            // Corners are copied for each face and not shared between faces, so neighbours can
            // differ in normal and uv.
            const auto base = static_cast<std::uint32_t>(m->vertices.size());
            m->vertices.insert(m->vertices.end(), poly.begin(), poly.end());
            // Cuts the polygon into a fan from its first corner: five corners give 0 1 2, 0 2 3
            // and 0 3 4. This fits convex faces, and the triangles keep the winding of the file.
            for (std::uint32_t i = 1; i + 1 < poly.size(); ++i) {
                for (std::uint32_t k : {0u, i, i + 1}) m->indices.push_back(base + k);
            }
        }
        // Groups, materials and smoothing are not used by the renderer.
    }
    // Text with positions but no face is refused too, so a mesh returned from here has at least
    // one triangle.
    if (m->indices.empty()) throw DataError(source + ": no faces");
    return m;
}

}  // namespace platform
