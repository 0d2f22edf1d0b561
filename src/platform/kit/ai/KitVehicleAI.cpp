#include "platform/kit/ai/KitVehicleAI.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "platform/core/Engine.h"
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
float Cross(Vec2 a, Vec2 b) {
    return a.x * b.y - a.y * b.x;
}
// How far a car's centre reaches back to its tail, roughly: the part of it still in a crossing it is
// leaving.
constexpr float kTailReach = 3;
// Farther than this from the line between the waypoints it drives between, a car has left its route.
constexpr float kOffRoute = 4;
// Nearer than this to the way ahead (half a car's width and a margin), the player is in the car's way.
constexpr float kPlayerBeside = 1.4f;
}  // namespace

KitVehicleAI::~KitVehicleAI() {
    RunningSet<KitVehicleAI>::Remove(running_);
}

void KitVehicleAI::Awake() {
    if (!vehicle) vehicle = GetComponent<KitVehicle>();
}

void KitVehicleAI::OnEnable() {
    RunningSet<KitVehicleAI>::Add(this, running_);
}

void KitVehicleAI::OnDisable() {
    RunningSet<KitVehicleAI>::Remove(running_);
    way_.count = 0;
    givingWay_ = false;
    stuckFor_ = 0;
    // A driver that gets out leaves the car braked, not with the last throttle held.
    if (vehicle) vehicle->SetVehicleInputs(0, 0, 0, 0);
}

float KitVehicleAI::StoppingDistance(float speed) const {
    return speed * speed / (2 * std::max(BrakingDeceleration, 0.1f));
}

float KitVehicleAI::Draw() const {
    // splitmix64 over the driver's id and its count of draws.
    std::uint64_t z = (static_cast<std::uint64_t>(GetInstanceID()) << 32) + draws_++ + 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    return static_cast<float>(z >> 40) / static_cast<float>(1ull << 24);
}

KitVehicleAI::Cursor KitVehicleAI::Here() const {
    KitWaypointPath* path = WaypointPath.get();
    if (!path || CurrentWaypoint < 0 || CurrentWaypoint >= path->WaypointCount()) return {};
    return {path, CurrentWaypoint};
}

int KitVehicleAI::ChoiceAt(const KitWaypointPath& path, int at) const {
    const std::span<const int> offers = path.BranchesAt(at);
    if (offers.empty()) return -1;
    for (const Choice& c : choices_)
        if (c.path == &path && c.at == at) return c.branch;
    // Past the end of an open path there is no straight on: one of its ways on is taken.
    const bool straightOn = path.NextIndex(at) >= 0;
    int branch = -1;
    if (!straightOn || TurnChance >= 1 || Draw() < TurnChance)
        branch = offers[std::min(static_cast<std::size_t>(Draw() * static_cast<float>(offers.size())),
                                 offers.size() - 1)];
    choices_.push_back({&path, at, branch});
    return branch;
}

KitVehicleAI::Cursor KitVehicleAI::Next(Cursor c) const {
    if (!c.path || c.index < 0) return {};
    if (const int b = ChoiceAt(*c.path, c.index); b >= 0) {
        const KitWaypointBranch& branch = c.path->branches[static_cast<std::size_t>(b)];
        KitWaypointPath* to = branch.path.get();
        if (to && branch.to >= 0 && branch.to < to->WaypointCount()) return {to, branch.to};
    }
    const int n = c.path->NextIndex(c.index);
    return n < 0 ? Cursor{} : Cursor{c.path, n};
}

Vec3 KitVehicleAI::PositionOf(Cursor c) const {
    return c.path->GetWaypointPosition(c.index);
}

void KitVehicleAI::PlanWayAhead(const Vec3& position, float speed) {
    way_.count = 0;
    way_.speed = std::max(speed, 0.0f);
    way_.leavesPath = false;
    way_.yields = false;
    if (!GiveWayAtCrossings || !WaypointPath || WaypointPath->WaypointCount() == 0) return;
    const Vec3 fwd = Flat(transform()->forward());
    const Vec2 here(position.x, position.z);
    const Vec2 back = glm::length(fwd) > 1e-4f ? Vec2(fwd.x, fwd.z) / glm::length(fwd) : Vec2(0, 1);
    way_.points[0] = here - back * kTailReach;
    way_.along[0] = -kTailReach;
    way_.points[1] = here;
    way_.along[1] = 0;
    way_.givesWay[0] = WaypointPath->giveWay;
    way_.count = 2;
    const float reach = StoppingDistance(way_.speed) + CrossingLookAhead;
    float total = 0;
    Vec2 prev = here;
    Cursor c = finished_ ? Cursor{} : Here();
    for (int guard = 0; guard < 64 && c.path && way_.count < WayAhead::kMax && total < reach; ++guard) {
        const Vec3 wp = PositionOf(c);
        // The stretch that leads to a waypoint lies on that waypoint's path.
        const bool yields = c.path->giveWay;
        way_.leavesPath = way_.leavesPath || c.path != WaypointPath.get();
        c = Next(c);
        Vec2 p(wp.x, wp.z);
        float d = glm::length(p - prev);
        if (d < 0.05f) continue;
        if (total + d > reach) {
            p = prev + (p - prev) * ((reach - total) / d);
            d = reach - total;
        }
        total += d;
        const auto k = static_cast<std::size_t>(way_.count);
        way_.givesWay[k - 1] = yields;
        way_.yields = way_.yields || yields;
        way_.points[k] = p;
        way_.along[k] = total;
        way_.givesWay[k] = false;
        ++way_.count;
        prev = p;
    }
}

bool KitVehicleAI::GoesFirst(const KitVehicleAI& other, float mine, float theirs, bool iYield,
                             bool theyYield) const {
    // One held up by something in its way is not waited for: the wait could be for this very car.
    if (other.way_.speed < 0.5f && other.obstacle_ && !other.givingWay_) return true;
    // A car that can no longer stop short of the crossing (or is in it) has it.
    const auto committed = [](const KitVehicleAI& ai, float at) {
        return at - ai.CrossingClearance < ai.StoppingDistance(ai.way_.speed) + 0.5f;
    };
    const bool me = committed(*this, mine), them = committed(other, theirs);
    if (me != them) return me;
    // A turn gives way to the traffic going straight on.
    if (iYield != theyYield) return theyYield;
    // Otherwise the one that gets there first; near enough a tie, the elder.
    const float tMe = mine / std::max(way_.speed, 2.0f), tThem = theirs / std::max(other.way_.speed, 2.0f);
    if (std::abs(tMe - tThem) > 0.25f) return tMe < tThem;
    return GetInstanceID() < other.GetInstanceID();
}

float KitVehicleAI::StopWithin(float distance) const {
    return distance <= 0 ? 0.0f : std::sqrt(2 * BrakingDeceleration * distance) * 0.8f;
}

bool KitVehicleAI::OnWayAhead(Vec2 point, float within, float& along, Vec2& direction) const {
    for (int i = 1; i + 1 < way_.count; ++i) {
        const Vec2 a = way_.points[static_cast<std::size_t>(i)];
        const Vec2 ab = way_.points[static_cast<std::size_t>(i) + 1] - a;
        const float len2 = glm::dot(ab, ab);
        if (len2 < 1e-6f) continue;
        const float t = std::clamp(glm::dot(point - a, ab) / len2, 0.0f, 1.0f);
        if (glm::length(point - (a + ab * t)) > within) continue;
        along = way_.along[static_cast<std::size_t>(i)] + t * std::sqrt(len2);
        direction = ab;
        return true;
    }
    return false;
}

float KitVehicleAI::FollowSpeedLimit() {
    following_ = false;
    if (way_.count < 3) return 1e9f;
    const Vec2 here = way_.points[1];
    float nearest = 1e9f;
    for (const KitVehicleAI* other : RunningSet<KitVehicleAI>::All()) {
        if (other == this || other->way_.count < 2) continue;
        const Vec2 at = other->way_.points[1];
        const Vec2 d = at - here;
        if (glm::dot(d, d) > 50.0f * 50.0f) continue;
        const Vec3 of3 = Flat(other->transform()->forward());
        const Vec2 of(of3.x, of3.z);
        // Only one on the way ahead going the same way is followed; one across it is a crossing to settle.
        float along = 0;
        Vec2 direction(0);
        if (OnWayAhead(at, 1.6f, along, direction) && glm::dot(of, direction) > 0)
            nearest = std::min(nearest, along);
    }
    if (nearest > 1e8f) return 1e9f;
    following_ = true;
    return StopWithin(nearest - FollowGap);
}

namespace {

// The first point where two lines on the ground cross, as a distance along each; false when they do not.
// segA, segB: the stretches of each line it lies on.
bool FirstCrossing(const Vec2* a, const float* aAlong, int aCount, const Vec2* b, const float* bAlong,
                   int bCount, float& alongA, float& alongB, int& segA, int& segB) {
    alongA = 1e9f;
    for (int i = 0; i + 1 < aCount; ++i) {
        const Vec2 p = a[i], r = a[i + 1] - a[i];
        for (int j = 0; j + 1 < bCount; ++j) {
            const Vec2 q = b[j], s = b[j + 1] - b[j];
            const float denom = Cross(r, s);
            if (std::abs(denom) < 1e-6f) continue;
            const float t = Cross(q - p, s) / denom, u = Cross(q - p, r) / denom;
            if (t < 0 || t > 1 || u < 0 || u > 1) continue;
            const float at = aAlong[i] + t * glm::length(r);
            if (at < alongA) {
                alongA = at;
                alongB = bAlong[j] + u * glm::length(s);
                segA = i;
                segB = j;
            }
        }
    }
    return alongA < 1e8f;
}

// The object tagged as the player, looked up once per physics step for every driver.
Transform* PlayerThisStep(const std::string& tag) {
    static std::uint64_t step = ~0ull;
    static Ref<Transform> player;
    static std::string lastTag;
    const std::uint64_t now = Engine::Get().FixedStepCount();
    if (now != step || tag != lastTag || !player) {
        GameObject* go = Engine::Get().FindWithTag(tag);
        player = go ? go->transform() : nullptr;
        step = now;
        lastTag = tag;
    }
    return player.get();
}

}  // namespace

float KitVehicleAI::CrossingSpeedLimit(const Vec3& position, const Vec3& forward) {
    givingWay_ = false;
    if (way_.count < 2) return 1e9f;
    float limit = 1e9f;
    const auto waitShortOf = [&](float crossing, float clearance) {
        givingWay_ = true;
        limit = std::min(limit, StopWithin(crossing - clearance));
    };
    const Vec2 here(position.x, position.z);
    for (const KitVehicleAI* other : RunningSet<KitVehicleAI>::All()) {
        if (other == this || other->way_.count < 2) continue;
        // Drivers on one path follow one another; the obstacle sensors keep their gaps. One about to turn
        // off it may cross the other's way (a turn across the oncoming lane of the same road).
        if (other->WaypointPath == WaypointPath && !way_.leavesPath && !other->way_.leavesPath) continue;
        const Vec2 d = other->way_.points[1] - here;
        if (glm::dot(d, d) > 80.0f * 80.0f) continue;
        const Vec3 of = Flat(other->transform()->forward());
        const float len = glm::length(of);
        // Side by side or head to head in neighbouring lanes: nothing to settle, unless one is about to
        // turn across the other.
        if (len < 1e-4f ||
            (std::abs(glm::dot(forward, of / len)) > 0.9f && !way_.yields && !other->way_.yields))
            continue;
        float mine = 0, theirs = 0;
        int segMine = 0, segTheirs = 0;
        if (!FirstCrossing(way_.points.data(), way_.along.data(), way_.count, other->way_.points.data(),
                           other->way_.along.data(), other->way_.count, mine, theirs, segMine, segTheirs))
            continue;
        if (!GoesFirst(*other, mine, theirs, way_.givesWay[static_cast<std::size_t>(segMine)],
                       other->way_.givesWay[static_cast<std::size_t>(segTheirs)])) {
            // Where the ways cross at a slant (a turn across a lane), the other car passes nearer a
            // waiting one for the same distance short of the crossing: it waits further back.
            const auto sm = static_cast<std::size_t>(segMine), st = static_cast<std::size_t>(segTheirs);
            const Vec2 a = way_.points[sm + 1] - way_.points[sm];
            const Vec2 b = other->way_.points[st + 1] - other->way_.points[st];
            const float across = std::abs(Cross(a, b)) / std::max(glm::length(a) * glm::length(b), 1e-6f);
            waitShortOf(mine, CrossingClearance / std::max(across, 0.5f));
        }
    }
    // The player, on foot or at the wheel, always has the way: where the player's speed leads in the next
    // seconds is not driven into.
    if (Transform* player = PlayerThisStep(playerTag)) {
        const Rigidbody* body = player->gameObject()->GetComponent<Rigidbody>();
        const Vec3 v = body ? Flat(body->velocity()) : Vec3(0);
        const float speed = glm::length(v);
        const Vec2 at(player->position().x, player->position().z);
        const Vec2 d = at - here;
        const float heading = speed > 1 ? glm::dot(forward, v / speed) : 0;
        if (speed > 1 && glm::dot(d, d) < 80.0f * 80.0f && std::abs(heading) <= 0.9f) {
            const Vec2 dir = Vec2(v.x, v.z) / speed;
            const Vec2 line[3] = {at - dir * kTailReach, at, at + dir * std::max(3 * speed, 6.0f)};
            const float lineAlong[3] = {-kTailReach, 0, std::max(3 * speed, 6.0f)};
            float mine = 0, theirs = 0;
            int segMine = 0, segTheirs = 0;
            if (FirstCrossing(way_.points.data(), way_.along.data(), way_.count, line, lineAlong, 3, mine,
                              theirs, segMine, segTheirs)) {
                // Too close to stop short of the player's way, a car that can clear it before the player
                // arrives goes on through rather than stopping in it.
                const bool committed = mine - CrossingClearance < StoppingDistance(way_.speed) + 0.5f;
                const float clearsIn = (mine + CrossingClearance) / std::max(way_.speed, 2.0f);
                if (!committed || clearsIn >= theirs / speed) waitShortOf(mine, CrossingClearance);
            }
        } else if (speed > 1 && heading < -0.9f && glm::dot(d, d) < 60.0f * 60.0f) {
            // Coming the other way too close to this car's lane (down the middle, or on the wrong side):
            // this car stops and lets the player by.
            float along = 0;
            Vec2 direction(0);
            if (OnWayAhead(at, PlayerClearance, along, direction)) {
                givingWay_ = true;
                limit = std::min(limit, StopWithin(along - FollowGap));
            }
        }
    }
    return limit;
}

void KitVehicleAI::PlanRouteToCurrentWaypoint() {
    finished_ = false;
    choices_.clear();
    stuckFor_ = 0;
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
        const Cursor next = Next(Here());
        if (next.path) {
            choices_.clear();
            WaypointPath = next.path;
            CurrentWaypoint = next.index;
        }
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
    for (int guard = 0; guard < 64; ++guard) {
        const Cursor here = Here();
        if (!here.path) return;
        const Vec3 wp = PositionOf(here);
        const Cursor next = Next(here);
        bool reached = glm::length(Flat(wp - position)) < WaypointReachDistance;
        if (!reached && next.path) {
            // Past the waypoint's perpendicular towards the next one counts too (wide corners), but only
            // heading that way: in a tight turn the waypoints across it lie "behind" a car that has not
            // got there yet.
            const Vec3 seg = Flat(PositionOf(next) - wp);
            const float segLength = glm::length(seg);
            reached = segLength > 1e-4f && glm::dot(Flat(position - wp), seg) > 0 &&
                      glm::length(Flat(position - wp)) < 3 * WaypointReachDistance &&
                      glm::dot(Flat(transform()->forward()), seg / segLength) > 0.5f;
        }
        if (!reached) return;
        if (!next.path) {
            finished_ = true;
            return;
        }
        // The way chosen here is spent: next time round it is chosen afresh.
        std::erase_if(choices_, [&](const Choice& c) { return c.path == here.path && c.at == here.index; });
        if (next.path != here.path) {
            if (here.path->NextIndex(here.index) >= 0) ++turnsTaken_;
            WaypointPath = next.path;
        }
        CurrentWaypoint = next.index;
    }
}

Vec3 KitVehicleAI::PointAhead(const Vec3& from, float distance) const {
    // Walk from the vehicle to the current waypoint, then along the route.
    Vec3 p = from;
    Cursor c = Here();
    float left = distance;
    for (int guard = 0; guard < 64 && c.path; ++guard) {
        const Vec3 wp = PositionOf(c);
        const float d = glm::length(Flat(wp - p));
        if (d >= left) return p + (wp - p) * (left / std::max(d, 1e-4f));
        left -= d;
        p = wp;
        c = Next(c);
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
    Cursor c = Here();
    for (int guard = 0; guard < 16 && c.path && travelled < reach; ++guard) {
        const Vec3 wp = PositionOf(c);
        const Cursor nextCursor = Next(c);
        travelled += glm::length(Flat(wp - prev));
        if (!nextCursor.path) {
            // End of an open path: stop there.
            limit = std::min(limit, std::sqrt(2 * BrakingDeceleration * std::max(0.0f, travelled - SafeGap)));
            break;
        }
        const Vec3 next = PositionOf(nextCursor);
        const Vec3 a = Flat(wp - prev), b = Flat(next - wp);
        const float la = glm::length(a), lb = glm::length(b);
        if (la > 1e-3f && lb > 1e-3f) {
            const float cosT = std::clamp(glm::dot(a, b) / (la * lb), -1.0f, 1.0f);
            const float theta = std::acos(cosT);
            if (theta > 0.05f) {
                // A corner cut through the middle of both segments has this radius; the circle through
                // the three points is the tighter measure where the points are close (a U-turn).
                const float cut = 0.5f * std::min(la, lb) / std::tan(theta * 0.5f);
                const float through = glm::length(next - prev) / (2 * std::sin(theta));
                const float radius = std::min(cut, through);
                const float corner = std::sqrt(MaxLateralAcceleration * std::max(radius, 1.0f));
                // The car meets a corner a look-ahead early (it steers for a point beyond it), so only the
                // way up to there can be braked over.
                const float braking = std::max(0.0f, travelled - MinLookAhead);
                const float allowed = std::sqrt(corner * corner + 2 * BrakingDeceleration * braking);
                limit = std::min(limit, allowed);
            }
        }
        prev = wp;
        c = nextCursor;
    }
    return limit;
}

float KitVehicleAI::ObstacleSpeedLimit(const Vec3& position, const Vec3& forward, float speed) {
    obstacle_ = false;
    obstacleIsDriver_ = false;
    player_ = false;
    const float range = speed * speed / (2 * BrakingDeceleration) + ObstacleDetectDistance;
    const Vec3 side = glm::normalize(glm::cross(Vec3(0, 1, 0), forward)) * SensorHalfWidth;
    const Rigidbody* own = vehicle ? vehicle->rb.get() : nullptr;
    float nearest = range;
    // Rays spread evenly across the car's width, close enough together that a person cannot stand
    // between two of them.
    const int rays = std::max(SensorRays, 2);
    for (int r = 0; r < rays; ++r) {
        const float across = -1 + 2 * static_cast<float>(r) / static_cast<float>(rays - 1);
        const Vec3 origin = position + Vec3(0, SensorHeight, 0) + side * across;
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
            // The player beside the way the car is about to drive (the sensors look straight along the
            // car, which in a turn sweeps past its path) is driven by, not waited for: stopping there for
            // good, in the junction, would hold up a player who waits for it to clear.
            if (isPlayer && way_.count >= 3) {
                float along = 0;
                Vec2 direction(0);
                if (!OnWayAhead(Vec2(hit.point.x, hit.point.z), kPlayerBeside, along, direction)) break;
            }
            if (isPlayer) player_ = true;
            obstacle_ = true;
            if (hit.distance < nearest) {
                nearest = hit.distance;
                // Another driver ahead moves on in its own time; anything else may be there for good.
                const Rigidbody* body = hit.collider->attachedRigidbody();
                const KitVehicleAI* ai = body ? body->gameObject()->GetComponent<KitVehicleAI>() : nullptr;
                obstacleIsDriver_ = ai && ai->isActiveAndEnabled();
            }
            break;
        }
    }
    if (!obstacle_) return 1e9f;
    const float free = nearest - SafeGap;
    if (free <= 0) return 0;
    return std::sqrt(2 * BrakingDeceleration * free) * 0.8f;
}

void KitVehicleAI::UpdateStuck(const Vec3& position, float speed) {
    // Standing still while it means to drive, off its route, on its side, or held up by something that
    // is not another driver (a parked car, a wall): a car queued behind another or waiting to cross is
    // not stuck.
    bool offRoute = false;
    if (const Cursor here = Here(); here.path && here.index > 0) {
        const Vec3 a = Flat(here.path->GetWaypointPosition(here.index - 1)), b = Flat(PositionOf(here));
        const Vec3 ab = b - a, p = Flat(position);
        const float t = std::clamp(glm::dot(p - a, ab) / std::max(glm::dot(ab, ab), 1e-6f), 0.0f, 1.0f);
        offRoute = glm::length(p - (a + ab * t)) > kOffRoute;
    }
    const bool held = stopped_ || finished_ || player_;
    const bool stuck =
        !held && std::abs(speed) < 0.5f &&
        (targetSpeed_ > 1 || offRoute || transform()->up().y < 0.5f || (obstacle_ && !obstacleIsDriver_));
    stuckFor_ = stuck ? stuckFor_ + Time::fixedDeltaTime() : 0;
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
    // No faster than the arc it is steering round allows: after a sharp kink in the path the car is
    // still turning hard, whatever the path ahead says.
    const float arc = ld / std::max(2 * std::abs(std::sin(alpha)), 1e-3f);
    wanted = std::min(wanted, std::sqrt(MaxLateralAcceleration * std::max(arc, 1.0f)));
    wanted = std::min(wanted, ObstacleSpeedLimit(pos, fwd, std::max(speed, 0.0f)));
    PlanWayAhead(pos, speed);
    wanted = std::min(wanted, CrossingSpeedLimit(pos, fwd));
    wanted = std::min(wanted, FollowSpeedLimit());
    if (player_) wanted = 0;
    targetSpeed_ = wanted;
    UpdateStuck(pos, speed);

    const float err = wanted - speed;
    float throttle = 0, brake = 0;
    if (wanted < 0.05f && speed < 0.5f) {
        brake = 1;  // hold still
    } else if (err > 0) {
        throttle = std::clamp(err * 0.6f, 0.0f, 1.0f);
    } else if (err < -0.3f) {
        // The wanted speed already falls as the car nears what it slows for, so a gap between the two
        // is met with firm braking; a timid brake lets the car into a bend too fast.
        brake = std::clamp(-err * 0.8f, 0.0f, 1.0f);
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
    f("SensorRays", &KitVehicleAI::SensorRays);
    f("ObstacleLayers", &KitVehicleAI::ObstacleLayers);
    f("playerTag", &KitVehicleAI::playerTag);
    f("GiveWayAtCrossings", &KitVehicleAI::GiveWayAtCrossings);
    f("CrossingLookAhead", &KitVehicleAI::CrossingLookAhead);
    f("CrossingClearance", &KitVehicleAI::CrossingClearance);
    f("FollowGap", &KitVehicleAI::FollowGap);
    f("PlayerClearance", &KitVehicleAI::PlayerClearance);
    f("TurnChance", &KitVehicleAI::TurnChance);
}

CD_COMPONENT(KitVehicleAI);

}  // namespace platform
