// Bullet shapes for the engine's collider descriptions (box, sphere, capsule, triangle mesh), scaled.
#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsWorldImpl.h"

namespace platform::detail {

namespace {

float MaxAbs(const Vec3& v) {
    return std::max({std::abs(v.x), std::abs(v.y), std::abs(v.z)});
}

}  // namespace

// Half of the thinnest half extent, capped at 0.04: a plate with half extents (1, 1, 0.02) gets
// 0.01, a unit cube gets 0.04.
btScalar BoxMargin(const Vec3& he) {
    return std::min(btScalar(0.04), std::min({he.x, he.y, he.z}) * btScalar(0.5));
}

bool BuildShape(ColliderRec& r) {
    // The shape goes before the mesh array because a mesh shape points into that array.
    r.shape.reset();
    r.meshArray.reset();
    r.volume = 0;
    r.offset = btTransform::getIdentity();
    const ColliderShape& d = r.desc;
    const Vec3 s = glm::abs(r.scale);
    // The centre takes the signed scale, so mirroring moves it to the other side, while sizes use
    // the absolute scale: centre 1 at scale -2 lands at -2.
    r.offset.setOrigin(ToBt(d.center * r.scale));
    switch (d.kind) {
        case ColliderShape::Kind::Box: {
            const Vec3 he = glm::max(glm::abs(d.size) * s * 0.5f, Vec3(1e-4f));
            auto box = std::make_unique<btBoxShape>(ToBt(he));
            box->setMargin(BoxMargin(he));
            r.shape = std::move(box);
            // RebuildCompound shares out a body's mass by this volume.
            r.volume = 8 * he.x * he.y * he.z;
            break;
        }
        case ColliderShape::Kind::Sphere: {
            // A sphere cannot be stretched, so the largest axis scale counts.
            const float radius = std::max(1e-4f, std::abs(d.radius) * MaxAbs(s));
            r.shape = std::make_unique<btSphereShape>(radius);
            r.volume = 4.18879f * radius * radius * radius;
            break;
        }
        case ColliderShape::Kind::Capsule: {
            const int axis = std::clamp(d.direction, 0, 2);
            const float along = s[axis];
            const float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
            const float radius = std::max(1e-4f, std::abs(d.radius) * across);
            // Bullet wants the length between the cap centres, while height includes both caps:
            // height 2 with radius 0.5 gives 1. A height below the diameter gives 0, which is a
            // sphere.
            const float cylinder = std::max(0.0f, std::abs(d.height) * along - 2 * radius);
            if (axis == 0) {
                r.shape = std::make_unique<btCapsuleShapeX>(radius, cylinder);
            } else if (axis == 1) {
                r.shape = std::make_unique<btCapsuleShape>(radius, cylinder);
            } else {
                r.shape = std::make_unique<btCapsuleShapeZ>(radius, cylinder);
            }
            r.volume = 3.14159265f * radius * radius * (cylinder + 1.33333f * radius);
            break;
        }
        case ColliderShape::Kind::Mesh: {
            // The description does not hold the triangles, so they are read from the component
            // itself.
            const auto* mesh = dynamic_cast<const MeshCollider*>(r.collider);
            if (!mesh) return false;
            const auto& v = mesh->vertices;
            const auto& t = mesh->triangles;
            if (v.empty() || t.size() < 3 || t.size() % 3 != 0) {
                Log::Error(
                    "MeshCollider on '{}': needs vertices and three indexes per triangle (has {} and {})",
                    r.collider->gameObject()->name, v.size(), t.size());
                return false;
            }
            // Bullet uses the indexes without checking them, so a bad one has to be caught before
            // the tree is built. Testing for negatives first keeps the unsigned cast meaningful.
            for (int i : t) {
                if (i < 0 || static_cast<std::size_t>(i) >= v.size()) {
                    Log::Error("MeshCollider on '{}': triangle index {} outside {} vertices",
                               r.collider->gameObject()->name, i, v.size());
                    return false;
                }
            }
            // Bullet keeps pointers to these arrays instead of copying them, so the record holds
            // its own copies for as long as the shape lives. The volume stays 0 for a mesh.
            r.meshVertices.resize(v.size() * 3);
            for (std::size_t i = 0; i < v.size(); ++i) {
                r.meshVertices[i * 3] = v[i].x;
                r.meshVertices[i * 3 + 1] = v[i].y;
                r.meshVertices[i * 3 + 2] = v[i].z;
            }
            r.meshIndices = t;
            r.meshArray = std::make_unique<btTriangleIndexVertexArray>(
                static_cast<int>(t.size() / 3), r.meshIndices.data(), 3 * static_cast<int>(sizeof(int)),
                static_cast<int>(v.size()), r.meshVertices.data(), 3 * static_cast<int>(sizeof(btScalar)));
            auto bvh = std::make_unique<btBvhTriangleMeshShape>(r.meshArray.get(), true);
            // The signed scale is used here, so a mirrored mesh is really mirrored.
            bvh->setLocalScaling(ToBt(r.scale));
            r.shape = std::move(bvh);
            break;
        }
        case ColliderShape::Kind::None:
            return false;
    }
    // RecOfShape reads this pointer to get from a hit shape, also one inside a compound, back to
    // its collider.
    r.shape->setUserPointer(&r);
    return true;
}

}  // namespace platform::detail
