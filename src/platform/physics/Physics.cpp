/*
 * The static front to the physics world: ray, sweep and overlap queries, plus the rules for which
 * colliders ignore each other. Queries pass their arguments on to PhysicsWorld, with the trigger
 * setting turned into a flag by ReportsTriggers. Ignored collider pairs are kept by the world,
 * while ignored layer pairs live here in Matrix(), a table of 32 bit rows.
 */
#include "platform/physics/Physics.h"

#include "platform/core/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"

namespace platform {

namespace {
bool ValidLayer(int layer) {
    return layer >= 0 && layer < 32;
}
}  // namespace

// Bit b of row a is set while layers a and b collide, so at first everything collides with
// everything. IgnoreLayerCollision writes both rows of a pair, which keeps the table symmetric;
// code that changes it directly must do the same.
std::array<std::uint32_t, 32>& Physics::Matrix() {
    static std::array<std::uint32_t, 32> m = [] {
        std::array<std::uint32_t, 32> a;
        a.fill(~0u);
        return a;
    }();
    return m;
}

bool Physics::Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance,
                      int layerMask, QueryTriggerInteraction triggers) {
    // Cleared first, so that nothing from an earlier query is left in a reused hit.
    hit = RaycastHit{};
    return PhysicsWorld::Get().Raycast(origin, direction, maxDistance, layerMask, ReportsTriggers(triggers),
                                       &hit, nullptr);
}

bool Physics::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
    RaycastHit hit;
    return Raycast(origin, direction, hit, maxDistance, layerMask, triggers);
}

std::vector<RaycastHit> Physics::RaycastAll(const Vec3& origin, const Vec3& direction, float maxDistance,
                                            int layerMask, QueryTriggerInteraction triggers) {
    // Same world call as the single ray, but with the list given in place of the single hit.
    std::vector<RaycastHit> hits;
    PhysicsWorld::Get().Raycast(origin, direction, maxDistance, layerMask, ReportsTriggers(triggers), nullptr,
                                &hits);
    return hits;
}

bool Physics::SphereCast(const Vec3& origin, float radius, const Vec3& direction, RaycastHit& hit,
                         float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
    hit = RaycastHit{};
    // The sphere shares Sweep with BoxCast: the true flag marks it as a sphere, its radius fills
    // all three extents, and the rotation is the identity (w comes first).
    return PhysicsWorld::Get().Sweep(origin, Vec3(radius), Quat(1, 0, 0, 0), true, direction, maxDistance,
                                     layerMask, ReportsTriggers(triggers), hit);
}

bool Physics::BoxCast(const Vec3& center, const Vec3& halfExtents, const Vec3& direction, RaycastHit& hit,
                      const Quat& orientation, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
    hit = RaycastHit{};
    return PhysicsWorld::Get().Sweep(center, halfExtents, orientation, false, direction, maxDistance,
                                     layerMask, ReportsTriggers(triggers), hit);
}

std::vector<Collider*> Physics::OverlapSphere(const Vec3& position, float radius, int layerMask,
                                              QueryTriggerInteraction triggers) {
    return PhysicsWorld::Get().OverlapSphere(position, radius, layerMask, ReportsTriggers(triggers), false);
}

bool Physics::CheckSphere(const Vec3& position, float radius, int layerMask,
                          QueryTriggerInteraction triggers) {
    // Only whether the list is empty matters here, and the last argument is true where
    // OverlapSphere passes false.
    return !PhysicsWorld::Get()
                .OverlapSphere(position, radius, layerMask, ReportsTriggers(triggers), true)
                .empty();
}

std::vector<Collider*> Physics::OverlapBox(const Vec3& center, const Vec3& halfExtents,
                                           const Quat& orientation, int layerMask,
                                           QueryTriggerInteraction triggers) {
    return PhysicsWorld::Get().OverlapBox(center, halfExtents, orientation, layerMask,
                                          ReportsTriggers(triggers), false);
}

bool Physics::CheckBox(const Vec3& center, const Vec3& halfExtents, const Quat& orientation, int layerMask,
                       QueryTriggerInteraction triggers) {
    return !PhysicsWorld::Get()
                .OverlapBox(center, halfExtents, orientation, layerMask, ReportsTriggers(triggers), true)
                .empty();
}

void Physics::IgnoreCollision(Collider* a, Collider* b, bool ignore) {
    // Both must be alive as well as non-null, since the world is handed references to them.
    if (!a || !b || !a->IsAlive() || !b->IsAlive()) {
        Log::Warning("Physics.IgnoreCollision: both colliders must exist");
        return;
    }
    // A collider paired with itself is quietly skipped, without a warning.
    if (a == b) return;
    PhysicsWorld::Get().SetIgnoreCollision(*a, *b, ignore);
}

bool Physics::GetIgnoreCollision(const Collider* a, const Collider* b) {
    if (!a || !b) return false;
    // Find may return null, and with no world no pair is ignored.
    PhysicsWorld* w = PhysicsWorld::Find();
    return w && w->IsIgnoring(*a, *b);
}

void Physics::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    if (!ValidLayer(layerA) || !ValidLayer(layerB)) {
        Log::Error("Physics.IgnoreLayerCollision: layers must be 0..31 (got {} and {})", layerA, layerB);
        return;
    }
    // Ignoring layers 2 and 4 clears bit 4 of row 2 and bit 2 of row 4. Equal layers just touch
    // the same bit twice.
    auto& m = Matrix();
    if (ignore) {
        m[layerA] &= ~(1u << layerB);
        m[layerB] &= ~(1u << layerA);
    } else {
        m[layerA] |= 1u << layerB;
        m[layerB] |= 1u << layerA;
    }
}

bool Physics::GetIgnoreLayerCollision(int layerA, int layerB) {
    if (!ValidLayer(layerA) || !ValidLayer(layerB)) return false;
    // A cleared bit means ignored, hence the comparison with 0.
    return (Matrix()[layerA] & (1u << layerB)) == 0;
}

// Affects layers only; pairs set through IgnoreCollision are held by the world and stay.
void Physics::ResetLayerCollisionMatrix() {
    Matrix().fill(~0u);
}

// The row as a signed mask of the layers this one collides with: an untouched row reads as -1, and
// a layer outside 0..31 gives 0.
int Physics::LayerCollisionMask(int layer) {
    return ValidLayer(layer) ? static_cast<int>(Matrix()[layer]) : 0;
}

}  // namespace platform
