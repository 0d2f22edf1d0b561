#pragma once
// The physics world: Bullet behind the engine's fixed step. Each step it mirrors transforms moved by
// game code, runs the wheels, steps Bullet once by the fixed step, writes poses back, then reports
// trigger and collision contacts to components in a stable order (by collider creation).
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/physics/Physics.h"

class btRigidBody;

namespace platform {

class Collider;
class Rigidbody;
class WheelCollider;
namespace detail {
struct WorldImpl;
struct ColliderRec;
struct BodyRec;
}  // namespace detail

class PhysicsWorld : public EngineService {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;

    // The engine's world, made on first use.
    static PhysicsWorld& Get();
    // The engine's world if it exists (for leaving it during teardown).
    static PhysicsWorld* Find();

    void OnFrameBegin() override;
    void OnFixedStep() override;
    void OnAfterUpdate() override;
    void OnObjectDestroyed(GameObject& go) override;
    int Order() const override { return -100; }

    void Add(Collider& c);
    void Remove(Collider& c);
    void Add(Rigidbody& rb);
    void Remove(Rigidbody& rb);
    void Add(WheelCollider& w);
    void Remove(WheelCollider& w);

    void SetIgnoreCollision(const Collider& a, const Collider& b, bool ignore);
    bool IsIgnoring(const Collider& a, const Collider& b) const;

    // Queries behind Physics. `exclude` leaves one body's colliders out (a wheel's own car).
    bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, int layerMask, bool triggers,
                 RaycastHit* closest, std::vector<RaycastHit>* all, const Rigidbody* exclude = nullptr) const;
    // A sphere (radius = size.x) or box (half extents = size) swept from origin.
    bool Sweep(const Vec3& origin, const Vec3& size, const Quat& orientation, bool sphere,
               const Vec3& direction, float maxDistance, int layerMask, bool triggers, RaycastHit& hit) const;
    std::vector<Collider*> OverlapSphere(const Vec3& position, float radius, int layerMask, bool triggers,
                                         bool firstOnly) const;
    std::vector<Collider*> OverlapBox(const Vec3& center, const Vec3& halfExtents, const Quat& orientation,
                                      int layerMask, bool triggers, bool firstOnly) const;

    std::size_t colliderCount() const;
    std::size_t bodyCount() const;
    // Changes whenever a body joins or leaves, so owners found earlier can be trusted until then.
    std::uint64_t bodyGeneration() const;

    detail::WorldImpl& impl() { return *impl_; }

private:
    std::unique_ptr<detail::WorldImpl> impl_;
};

}  // namespace platform
