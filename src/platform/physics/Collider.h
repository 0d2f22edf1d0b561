#pragma once
// Base of the shapes that collide or, as triggers, report overlaps. A collider on an object below a
// Rigidbody is part of that body; otherwise it is static (moving its transform moves it).
#include <cstdint>
#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/physics/PhysicMaterial.h"

namespace platform {

class Rigidbody;
class PhysicsWorld;
template <class T>
class FieldList;
namespace detail {
struct ColliderRec;
struct Access;
}  // namespace detail

// What the physics world builds a collider from; a change rebuilds the shape at the next step.
struct ColliderShape {
    enum class Kind { None, Box, Sphere, Capsule, Mesh };
    Kind kind = Kind::None;
    Vec3 center{0, 0, 0};
    Vec3 size{1, 1, 1};
    float radius = 0.5f;
    float height = 2;
    int direction = 1;  // capsule axis: 0 x, 1 y, 2 z
    std::uint64_t meshVersion = 0;
    bool operator==(const ColliderShape&) const = default;
};

class Collider : public Component {
public:
    ~Collider() override;

    bool isTrigger = false;
    std::shared_ptr<PhysicMaterial> sharedMaterial;

    // The body this collider is part of, or nullptr for a static collider.
    Rigidbody* attachedRigidbody() const;

    virtual ColliderShape Shape() const = 0;

    void OnEnable() override;
    void OnDisable() override;

    static void Fields(FieldList<Collider>& f);

protected:
    Collider() = default;

private:
    friend struct detail::Access;
    detail::ColliderRec* rec_ = nullptr;
};

}  // namespace platform
