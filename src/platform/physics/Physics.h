#pragma once
// World queries and project-wide collision settings.
#include <array>
#include <cstdint>
#include <limits>
#include <vector>

#include "platform/core/Math.h"
#include "platform/physics/RaycastHit.h"

namespace platform {

class Collider;

// Whether a query reports trigger colliders.
enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

class Physics {
public:
    static constexpr int kAllLayers = ~0;
    // Everything but layer 2, "Ignore Raycast".
    static constexpr int kDefaultRaycastLayers = ~(1 << 2);
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    static inline Vec3 gravity{0, -9.81f, 0};
    // What UseGlobal means in queries.
    static inline bool queriesHitTriggers = true;

    // Closest hit along the ray within maxDistance. The direction need not be normalised.
    static bool Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit,
                        float maxDistance = kInfinity, int layerMask = kDefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance = kInfinity,
                        int layerMask = kDefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Every collider the ray hits, nearest first.
    static std::vector<RaycastHit> RaycastAll(
        const Vec3& origin, const Vec3& direction, float maxDistance = kInfinity,
        int layerMask = kDefaultRaycastLayers,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    // Sweeps a sphere (or an oriented box) along the direction; the closest hit. Colliders the shape
    // overlaps where it starts may or may not be reported.
    static bool SphereCast(const Vec3& origin, float radius, const Vec3& direction, RaycastHit& hit,
                           float maxDistance = kInfinity, int layerMask = kDefaultRaycastLayers,
                           QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool BoxCast(const Vec3& center, const Vec3& halfExtents, const Vec3& direction, RaycastHit& hit,
                        const Quat& orientation = Quat(1, 0, 0, 0), float maxDistance = kInfinity,
                        int layerMask = kDefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    // Colliders overlapping the volume, in creation order.
    static std::vector<Collider*> OverlapSphere(
        const Vec3& position, float radius, int layerMask = kAllLayers,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool CheckSphere(const Vec3& position, float radius, int layerMask = kDefaultRaycastLayers,
                            QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static std::vector<Collider*> OverlapBox(
        const Vec3& center, const Vec3& halfExtents, const Quat& orientation = Quat(1, 0, 0, 0),
        int layerMask = kAllLayers, QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool CheckBox(const Vec3& center, const Vec3& halfExtents,
                         const Quat& orientation = Quat(1, 0, 0, 0), int layerMask = kDefaultRaycastLayers,
                         QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    // Stops (or restores) contacts and trigger reports between two colliders while both exist.
    static void IgnoreCollision(Collider* a, Collider* b, bool ignore = true);
    static bool GetIgnoreCollision(const Collider* a, const Collider* b);

    // The layer collision matrix (all pairs collide by default).
    static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layerA, int layerB);
    static void ResetLayerCollisionMatrix();
    // Layers that collide with the given one, as a mask.
    static int LayerCollisionMask(int layer);

    static bool ReportsTriggers(QueryTriggerInteraction q) {
        return q == QueryTriggerInteraction::Collide ||
               (q == QueryTriggerInteraction::UseGlobal && queriesHitTriggers);
    }

private:
    static std::array<std::uint32_t, 32>& Matrix();
};

}  // namespace platform
