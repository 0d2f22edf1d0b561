#pragma once
// A triangle mesh for static scenery (roads, buildings). Under a Rigidbody it follows the body as a
// moving obstacle but takes no part in the body's mass or collisions of its own.
#include <cstdint>
#include <vector>

#include "platform/physics/Collider.h"

namespace platform {

class MeshCollider : public Collider {
public:
    std::vector<Vec3> vertices;
    std::vector<int> triangles;  // three vertex indexes per triangle

    // Replaces the mesh at run time; the shape is rebuilt at the next physics step.
    void SetMesh(std::vector<Vec3> newVertices, std::vector<int> newTriangles);

    ColliderShape Shape() const override;
    static void Fields(FieldList<MeshCollider>& f);

private:
    std::uint64_t version_ = 0;
};

}  // namespace platform
