#include "platform/physics/MeshCollider.h"

#include "platform/data/ComponentRegistry.h"

namespace platform {

void MeshCollider::SetMesh(std::vector<Vec3> newVertices, std::vector<int> newTriangles) {
    vertices = std::move(newVertices);
    triangles = std::move(newTriangles);
    ++version_;
}

ColliderShape MeshCollider::Shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Mesh;
    // Counts as well as the version, so a mesh read from data after creation is noticed too.
    s.meshVersion = version_ * 1000003u + vertices.size() * 131u + triangles.size();
    return s;
}

void MeshCollider::Fields(FieldList<MeshCollider>& f) {
    f.Inherit<Collider>();
    f("vertices", &MeshCollider::vertices);
    f("triangles", &MeshCollider::triangles);
}

CD_COMPONENT(MeshCollider);

}  // namespace platform
