#include "platform/kit/ai/KitVehicleAI.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/kit/ai/KitWaypointPath.h"
#include "platform/kit/vehicle/KitVehicle.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"

namespace platform {

namespace {
Vec3 Flat(Vec3 v) {
    v.y = 0;
    return v;
}
}  // namespace

void KitVehicleAI::Awake() {
    if (!vehicle) vehicle = GetComponent<KitVehicle>();
}

void KitVehicleAI::OnDisable() {
    // A driver that gets out leaves the car braked, not with the last throttle held.
    if (vehicle) vehicle->SetVehicleInputs(0, 0, 0, 0);
}

void KitVehicleAI::PlanRouteToCurrentWaypoint() {
    finished_ = false;
    if (!WaypointPath || WaypointPath->WaypointCount() == 0) {
        Log::Warning("KitVehicleAI {}: no waypoint path to plan a route on", name());
        return;
    }
    const int n = WaypointPath->WaypointCount();
    if (CurrentWaypoint < 0 || CurrentWaypoint >= n) {
        Log::Warning("KitVehicleAI {}: waypoint {} is not on a path of {}; starting at the nearest", name(),
                     CurrentWaypoint, n);
        CurrentWaypoint = WaypointPath->GetClosestWaypoint(transform()->position());
    }
    const Vec3 pos = transform()->position();
    const Vec3 wp = WaypointPath->GetWaypointPosition(CurrentWaypoint);
    if (glm::length(Flat(wp - pos)) < WaypointReachDistance) {
        const int next = WaypointPath->NextIndex(CurrentWaypoint);
        if (next >= 0) CurrentWaypoint = next;
    }
    if (vehicle) vehicle->IsOn = true;
}

void KitVehicleAI::StopVehicleAi() {
    stopped_ = true;
}

void KitVehicleAI::SetVehicleSpeedAi() {
    stopped_ = false;
}

void KitVehicleAI::SetVehicleSpeedAi(float speed) {
    if (std::isfinite(speed) && speed >= 0) VehicleSpeed = speed;
    stopped_ = false;
}

void KitVehicleAI::AdvanceWaypoint(const Vec3& position) {
    const int n = WaypointPath->WaypointCount();
    for (int guard = 0; guard < n; ++guard) {
        const Vec3 wp = WaypointPath->GetWaypointPosition(CurrentWaypoint);
        const int next = WaypointPath->NextIndex(CurrentWaypoint);
        bool reached = glm::length(Flat(wp - position)) < WaypointReachDistance;
        if (!reached && next >= 0) {
            // Past the waypoint's perpendicular towards the next one counts too (wide corners).
            const Vec3 seg = Flat(WaypointPath->GetWaypointPosition(next) - wp);
            reached = glm::dot(Flat(position - wp), seg) > 0 &&
                      glm::length(Flat(position - wp)) < 3 * WaypointReachDistance;
        }
        if (!reached) return;
        if (next < 0) {
            finished_ = true;
            return;
        }
        CurrentWaypoint = next;
    }
}

Vec3 KitVehicleAI::PointAhead(const Vec3& from, float distance) const {
    // Walk from the vehicle to the current waypoint, then along the path.
    Vec3 p = from;
    int idx = CurrentWaypoint;
    float left = distance;
    for (int guard = 0; guard < 64 && idx >= 0; ++guard) {
        const Vec3 wp = WaypointPath->GetWaypointPosition(idx);
        const float d = glm::length(Flat(wp - p));
        if (d >= left) return p + (wp - p) * (left / std::max(d, 1e-4f));
        left -= d;
        p = wp;
        idx = WaypointPath->NextIndex(idx);
    }
    return p;
}

float KitVehicleAI::CurveSpeedLimit(const Vec3& position, float speed) const {
    // For each corner within braking reach: its speed from the turn radius, raised by what braking
    // from here to there can shed.
    float limit = VehicleSpeed;
    const float reach = speed * speed / (2 * BrakingDeceleration) + 2 * MinLookAhead;
    Vec3 prev = position;
    float travelled = 0;
    int idx = CurrentWaypoint;
    for (int guard = 0; guard < 16 && idx >= 0 && travelled < reach; ++guard) {
        const Vec3 wp = WaypointPath->GetWaypointPosition(idx);
        const int nextIdx = WaypointPath->NextIndex(idx);
        travelled += glm::length(Flat(wp - prev));
        if (nextIdx < 0) {
            // End of an open path: stop there.
            limit = std::min(limit, std::sqrt(2 * BrakingDeceleration * std::max(0.0f, travelled - SafeGap)));
            break;
        }
        const Vec3 next = WaypointPath->GetWaypointPosition(nextIdx);
        const Vec3 a = Flat(wp - prev), b = Flat(next - wp);
        const float la = glm::length(a), lb = glm::length(b);
        if (la > 1e-3f && lb > 1e-3f) {
            const float cosT = std::clamp(glm::dot(a, b) / (la * lb), -1.0f, 1.0f);
            const float theta = std::acos(cosT);
            if (theta > 0.05f) {
                // A corner cut through the middle of both segments has this radius.
                const float radius = 0.5f * std::min(la, lb) / std::tan(theta * 0.5f);
                const float corner = std::sqrt(MaxLateralAcceleration * std::max(radius, 1.0f));
                const float allowed = std::sqrt(corner * corner + 2 * BrakingDeceleration * travelled);
                limit = std::min(limit, allowed);
            }
        }
        prev = wp;
        idx = nextIdx;
    }
    return limit;
}

float KitVehicleAI::ObstacleSpeedLimit(const Vec3& position, const Vec3& forward, float speed) {
    obstacle_ = false;
    player_ = false;
    const float range = speed * speed / (2 * BrakingDeceleration) + ObstacleDetectDistance;
    const Vec3 side = glm::normalize(glm::cross(Vec3(0, 1, 0), forward)) * SensorHalfWidth;
    const Rigidbody* own = vehicle ? vehicle->rb.get() : nullptr;
    float nearest = range;
    for (int r = -1; r <= 1; ++r) {
        const Vec3 origin = position + Vec3(0, SensorHeight, 0) + side * static_cast<float>(r);
        for (const RaycastHit& hit :
             Physics::RaycastAll(origin, forward, range, ObstacleLayers, QueryTriggerInteraction::Ignore)) {
            if (!hit.collider) continue;
            if (own && hit.collider->attachedRigidbody() == own) continue;
            if (hit.collider->transform()->IsChildOf(transform())) continue;
            // Ground and kerbs seen at a glancing angle are not obstacles.
            if (hit.normal.y > 0.7f) continue;
            GameObject* go = hit.collider->gameObject();
            bool isPlayer = go->CompareTag(playerTag);
            if (!isPlayer && hit.collider->attachedRigidbody()) {
                isPlayer = hit.collider->attachedRigidbody()->gameObject()->CompareTag(playerTag);
            }
            if (isPlayer) player_ = true;
            obstacle_ = true;
            nearest = std::min(nearest, hit.distance);
            break;
        }
    }
    if (!obstacle_) return 1e9f;
    const float free = nearest - SafeGap;
    if (free <= 0) return 0;
    return std::sqrt(2 * BrakingDeceleration * free) * 0.8f;
}

void KitVehicleAI::FixedUpdate() {
    KitVehicle* v = vehicle.get();
    if (!v) return;
    if (!WaypointPath || WaypointPath->WaypointCount() == 0) {
        v->SetVehicleInputs(0, 0, 1);
        return;
    }
    const Vec3 pos = transform()->position();
    Vec3 fwd = Flat(transform()->forward());
    if (glm::length(fwd) < 1e-4f) fwd = Vec3(0, 0, 1);
    fwd = glm::normalize(fwd);
    const float speed = v->ForwardSpeed();

    AdvanceWaypoint(pos);

    // Pure pursuit on a point ahead on the path.
    const float lookAhead = MinLookAhead + std::abs(speed) * LookAheadTime;
    const Vec3 target = PointAhead(pos, lookAhead);
    const Vec3 local = transform()->InverseTransformDirection(Flat(target - pos));
    const float ld = std::max(glm::length(Vec2(local.x, local.z)), 1e-3f);
    const float alpha = std::atan2(local.x, local.z);
    const float steerDeg = std::atan(2 * Wheelbase * std::sin(alpha) / ld) * kRad2Deg;
    const float steer = v->MaxSteerAngle > 0 ? std::clamp(steerDeg / v->MaxSteerAngle, -1.0f, 1.0f) : 0;

    float wanted = (stopped_ || finished_) ? 0 : VehicleSpeed;
    wanted = std::min(wanted, CurveSpeedLimit(pos, std::max(speed, 0.0f)));
    wanted = std::min(wanted, ObstacleSpeedLimit(pos, fwd, std::max(speed, 0.0f)));
    if (player_) wanted = 0;
    targetSpeed_ = wanted;

    const float err = wanted - speed;
    float throttle = 0, brake = 0;
    if (wanted < 0.05f && speed < 0.5f) {
        brake = 1;  // hold still
    } else if (err > 0) {
        throttle = std::clamp(err * 0.6f, 0.0f, 1.0f);
    } else if (err < -0.5f) {
        brake = std::clamp(-err * 0.35f, 0.0f, 1.0f);
    }
    v->SetVehicleInputs(throttle, steer, brake, 0);
}

void KitVehicleAI::Fields(FieldList<KitVehicleAI>& f) {
    f("vehicle", &KitVehicleAI::vehicle);
    f("WaypointPath", &KitVehicleAI::WaypointPath);
    f("VehicleSpeed", &KitVehicleAI::VehicleSpeed);
    f("CurrentWaypoint", &KitVehicleAI::CurrentWaypoint);
    f("WaypointReachDistance", &KitVehicleAI::WaypointReachDistance);
    f("Wheelbase", &KitVehicleAI::Wheelbase);
    f("MinLookAhead", &KitVehicleAI::MinLookAhead);
    f("LookAheadTime", &KitVehicleAI::LookAheadTime);
    f("MaxLateralAcceleration", &KitVehicleAI::MaxLateralAcceleration);
    f("BrakingDeceleration", &KitVehicleAI::BrakingDeceleration);
    f("ObstacleDetectDistance", &KitVehicleAI::ObstacleDetectDistance);
    f("SafeGap", &KitVehicleAI::SafeGap);
    f("SensorHalfWidth", &KitVehicleAI::SensorHalfWidth);
    f("SensorHeight", &KitVehicleAI::SensorHeight);
    f("ObstacleLayers", &KitVehicleAI::ObstacleLayers);
    f("playerTag", &KitVehicleAI::playerTag);
}

CD_COMPONENT(KitVehicleAI);

}  // namespace platform
