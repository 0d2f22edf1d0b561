#pragma once
// Triangle meshes: the built-in primitives and meshes loaded from Wavefront OBJ files.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace platform {

enum class PrimitiveType { Box, Sphere, Cylinder, Capsule, Plane, Ramp };

class Mesh {
public:
    struct Vertex {
        Vec3 position;
        Vec3 normal;
        Vec2 uv;
    };
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;  // triangles, counter-clockwise seen from outside
    std::string name;

    // Unit-sized primitives centred on the origin (the plane is 10 x 10 in x-z, facing +y; the ramp's
    // slope rises towards +z).
    static std::shared_ptr<const Mesh> Primitive(PrimitiveType type);
    // Round primitives further away than this many times their size are drawn with the low-detail
    // mesh: it is then under ~50 pixels across in a 60 degree view at 720 lines, where its facets barely
    // show, and the software rasteriser pays for every triangle.
    static constexpr float kFullDetailSizes = 15;
    // Beyond this many sizes (under ~15 pixels across) the far mesh, a handful of facets, is enough.
    static constexpr float kLowDetailSizes = 45;
    // The primitive at detail 0 (full), 1 (low) or 2 (far); only round shapes lose facets.
    static std::shared_ptr<const Mesh> PrimitiveAtDetail(PrimitiveType type, int detail);
    // The detail a round primitive of the given size is drawn with at the given distance.
    static int DetailAt(float distance, float size);
    // The size DetailAt takes for a primitive placed by model: the width across its round section, where
    // the facets show (a cylinder's or capsule's diameter across x and z, a sphere's largest extent).
    static float PrimitiveSize(PrimitiveType type, const glm::mat4& model);
    // Wavefront OBJ (v, vt, vn, f; polygons are fanned into triangles). Throws DataError.
    static std::shared_ptr<Mesh> LoadAsset(const std::string& fullPath);
    static std::shared_ptr<Mesh> ParseObj(const std::string& text, const std::string& source);

    std::size_t triangleCount() const { return indices.size() / 3; }
    // Changes each time the geometry is replaced, so GPU copies know to refresh.
    std::uint64_t revision() const { return revision_; }
    void MarkChanged();

    Mesh();

private:
    std::uint64_t revision_;
};

}  // namespace platform
