#include "platform/carkit/PhysicsCarAI.h"

#include <algorithm>
#include <cmath>

#include "platform/carkit/PhysicsCar.h"
#include "platform/carkit/PhysicsCarAIRoads.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"

namespace platform {

namespace {

constexpr float kReplanSeconds = 0.5f;
// The last road point counts as reached this close (metres along the way).
constexpr float kRoadEndReach = 6;
// Hits this close to the target are the target (or the car it sits in), not something in the way.
constexpr float kTargetClearance = 4;
// A target further than this from the nearest road point is off the roads.
constexpr float kOffRoad = 30;
// A car further than this from where it was a step before was put somewhere.
constexpr float kJumpDistance = 10;
// Bends are measured over this much road either side of a point.
constexpr float kBendHalfLength = 6;
// A car this close to a road point is on the road.
constexpr float kOnRoad = 6;
// Stuck this many stop-follow distances from the target or closer, the car has got as near as it will.
constexpr float kStuckNearStops = 2;
// What is ahead is looked for with a box the car's width swept from its nose at body height (above
// the ground, the kerbs and the car's own wheels).
constexpr float kSweepHeight = 1.0f;
constexpr float kNoseReach = 2.8f;
const Vec3 kSweepHalfExtents{0.9f, 0.45f, 0.2f};

}  // namespace

void PhysicsCarAI::Awake() {
    if (!carController) carController = GetComponent<PhysicsCar>();
}

void PhysicsCarAI::OnDisable() {
    if (carController) carController->DisableOverrideInputs();
}

void PhysicsCarAI::ChaseNavigationStep(float distanceToTarget) {
    OnChaseNavigationStep.Invoke(distanceToTarget);
}

void PhysicsCarAI::Drive(float throttle, float brake, float steer, float handbrake) {
    PhysicsCarInputs in;
    in.throttleInput = throttle;
    in.brakeInput = brake;
    in.steerInput = steer;
    in.handbrakeInput = handbrake;
    carController->OverrideInputs(in);
}

bool PhysicsCarAI::RecoverFromOverturn(PhysicsCar& car, float dt) {
    const float upright = transform()->up().y;
    Rigidbody* rb = car.rigid();
    const bool resting = !rb || glm::length(rb->velocity()) < 2;
    if (upright > 0.45f || !resting) {
        overturnTimer_ = 0;
        return false;
    }
    overturnTimer_ += dt;
    if (overturnTimer_ < overturnTime) return false;
    const Vec3 pos = transform()->position();
    car.PutBackOnWheels();
    overturnTimer_ = 0;
    reversing_ = false;
    stuckTimer_ = 0;
    planTimer_ = 0;
    ++recoveries_;
    Log::Info("{} was put back on its wheels at ({:.1f}, {:.1f}, {:.1f})", gameObject()->name, pos.x, pos.y,
              pos.z);
    return true;
}

void PhysicsCarAI::TrackTarget(const Vec3& targetPos, float dt) {
    if (!targetSeen_ || dt <= 0) {
        targetSeen_ = true;
        lastTarget_ = targetPos;
        targetVelocity_ = Vec3(0);
        return;
    }
    Vec3 v = Flat(targetPos - lastTarget_) / dt;
    lastTarget_ = targetPos;
    if (glm::length(v) > 90) v = Vec3(0);  // a jump, not a drive
    // Smoothed over about a fifth of a second: transforms do not move in every physics step.
    targetVelocity_ += (v - targetVelocity_) * std::min(1.0f, dt * 5);
}

bool PhysicsCarAI::ClearView(const Vec3& from, const Vec3& to) const {
    const Vec3 a = from + Vec3(0, 1, 0), b = to + Vec3(0, 1, 0);
    const Vec3 dir = b - a;
    const float length = glm::length(dir);
    if (length < 1) return true;
    Vec3 side = glm::cross(dir, Vec3(0, 1, 0));
    side = glm::length(side) > 1e-4f ? glm::normalize(side) * 0.8f : Vec3(0.8f, 0, 0);
    for (const Vec3& offset : {side, -side}) {
        for (const RaycastHit& h : Physics::RaycastAll(a + offset, dir, length, sightLayers.value,
                                                       QueryTriggerInteraction::Ignore)) {
            if (!h.collider) continue;
            if (Rigidbody* rb = h.collider->attachedRigidbody(); rb && !rb->isKinematic) continue;
            if (h.collider->transform()->IsChildOf(transform())) continue;
            if (glm::length(Flat(h.point - to)) < kTargetClearance) continue;
            return false;
        }
    }
    return true;
}

void PhysicsCarAI::Plan(const Vec3& pos, const Vec3& targetPos) {
    if (roadNetwork && !roads_) roads_ = PhysicsCarAIRoads::For(roadNetwork.get(), roadLinkDistance);
    const bool network = roadNetwork && roads_ && roads_->NodeCount() > 0;
    const bool atRoadEnd = !route_.empty() && routeAlong_.size() >= 2 &&
                           routeAlong_[routeAlong_.size() - 2] - routeProgress_ < kRoadEndReach;
    // A target out in the open country, away from every road, is driven at across it when in view.
    const bool offRoad =
        network && glm::length(Flat(roads_->Node(roads_->Nearest(targetPos)) - targetPos)) > kOffRoad;
    const bool inView =
        (distance_ <= directChaseDistance || atRoadEnd || !network || offRoad) && ClearView(pos, targetPos);
    direct_ = !network || inView;
    if (direct_) {
        route_.clear();
        routeAlong_.clear();
        heldShort_ = false;
        return;
    }
    route_.assign(1, pos);
    for (const Vec3& p : roads_->Route(pos, transform()->forward(), targetPos)) route_.push_back(p);
    routeAlong_.assign(route_.size(), 0);
    for (std::size_t i = 1; i < route_.size(); ++i)
        routeAlong_[i] = routeAlong_[i - 1] + glm::length(Flat(route_[i] - route_[i - 1]));
    routeProgress_ = 0;
}

Vec3 PhysicsCarAI::RoutePoint(float along) const {
    if (route_.empty()) return transform()->position();
    if (along <= 0) return route_.front();
    if (along >= routeAlong_.back()) return route_.back();
    const auto it = std::upper_bound(routeAlong_.begin(), routeAlong_.end(), along);
    const std::size_t i = static_cast<std::size_t>(it - routeAlong_.begin());  // 1..n-1
    const float span = routeAlong_[i] - routeAlong_[i - 1];
    const float t = span > 1e-4f ? (along - routeAlong_[i - 1]) / span : 1.0f;
    return route_[i - 1] + (route_[i] - route_[i - 1]) * t;
}

Vec3 PhysicsCarAI::FollowRoute(const Vec3& pos, float lookAhead, float& remaining) {
    // Where the car is along the way: the nearest point of the stretch just ahead of the last one.
    float bestAlong = routeProgress_, bestDistance = 1e30f;
    for (std::size_t i = 0; i + 1 < route_.size(); ++i) {
        if (routeAlong_[i + 1] < routeProgress_ - 2) continue;
        if (routeAlong_[i] > routeProgress_ + 40) break;
        const Vec3 a = Flat(route_[i]), ab = Flat(route_[i + 1] - route_[i]);
        const float len2 = glm::dot(ab, ab);
        const float t = len2 > 1e-6f ? std::clamp(glm::dot(Flat(pos) - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
        const float d = glm::length(Flat(pos) - (a + ab * t));
        if (d < bestDistance) {
            bestDistance = d;
            bestAlong = routeAlong_[i] + t * std::sqrt(len2);
        }
    }
    routeProgress_ = std::max(routeProgress_, bestAlong);
    remaining = std::max(0.0f, routeAlong_.back() - routeProgress_);
    return RoutePoint(routeProgress_ + lookAhead);
}

float PhysicsCarAI::CornerSpeedLimit(float speedKmh) const {
    const float a = std::max(approachDeceleration, 0.5f);
    const float v = std::abs(speedKmh) / 3.6f;
    const float horizon = std::max(25.0f, v * v / (2 * a) + 15);
    float limit = maximumSpeed / 3.6f;
    const float floor = minimumCornerSpeed / 3.6f;
    for (float s = 2; s <= horizon; s += 3) {
        const float along = routeProgress_ + s;
        if (along >= routeAlong_.back() - 1) break;
        const Vec3 p0 = RoutePoint(along - kBendHalfLength), p1 = RoutePoint(along),
                   p2 = RoutePoint(along + kBendHalfLength);
        const Vec3 d1 = Flat(p1 - p0), d2 = Flat(p2 - p1);
        const float l1 = glm::length(d1), l2 = glm::length(d2);
        if (l1 < 0.5f || l2 < 0.5f) continue;
        const float turn = std::acos(std::clamp(glm::dot(d1, d2) / (l1 * l2), -1.0f, 1.0f));
        if (turn < 0.05f) continue;
        const float radius = 0.5f * (l1 + l2) / turn;
        const float bend = std::max(std::sqrt(cornerGrip * radius), floor);
        limit = std::min(limit, std::sqrt(bend * bend + 2 * a * std::max(0.0f, s - 2)));
    }
    return limit * 3.6f;
}

bool PhysicsCarAI::OpenTo(const Vec3& from, const Vec3& to) const {
    const Vec3 dir = to - from;
    for (const RaycastHit& h : Physics::RaycastAll(from, dir, glm::length(dir), sightLayers.value,
                                                   QueryTriggerInteraction::Ignore)) {
        if (h.collider && !h.collider->transform()->IsChildOf(transform())) return false;
    }
    return true;
}

Vec3 PhysicsCarAI::AvoidAhead(const Vec3& pos, const Vec3& aim, const Vec3& targetPos, float speedKmh,
                              float& obstacleAt, bool& blocked) const {
    obstacleAt = -1;
    blocked = false;
    Vec3 forward = Flat(aim - pos);
    if (glm::length(forward) < 1) return aim;
    forward = glm::normalize(forward);
    const float look = std::clamp(6 + 0.9f * std::abs(speedKmh) / 3.6f, 8.0f, 35.0f);
    // A box as wide as the car swept from its nose at body height, clear of the ground and the kerbs.
    const Vec3 centre = pos + Vec3(0, kSweepHeight, 0);
    const Vec3 from = centre + forward * kNoseReach;
    const Quat along = QuatFromEuler({0, std::atan2(forward.x, forward.z) * kRad2Deg, 0});
    RaycastHit hit;
    bool found = Physics::BoxCast(from, kSweepHalfExtents, forward, hit, along, look, sightLayers.value,
                                  QueryTriggerInteraction::Ignore);
    if (!found || hit.distance < 0.05f) {
        // Pressed against something: a sweep that starts inside it need not see it.
        for (Collider* c : Physics::OverlapBox(from + forward * 0.5f, kSweepHalfExtents + Vec3(0.1f, 0, 0.5f),
                                               along, sightLayers.value, QueryTriggerInteraction::Ignore)) {
            const Rigidbody* body = c->attachedRigidbody();
            if (!body || body->isKinematic || c->transform()->IsChildOf(transform())) continue;
            hit.collider = c;
            hit.point = from;
            hit.distance = 0;
            found = true;
            break;
        }
    }
    if (!found || !hit.collider || hit.collider->transform()->IsChildOf(transform())) return aim;
    const Rigidbody* rb = hit.collider->attachedRigidbody();
    // What moves is passed; what stands only where no road is under the car (driving straight at the
    // target, or across a yard back to the road), since the roads' way keeps clear of it. Never the
    // target itself.
    const bool moving = rb && !rb->isKinematic;
    if (!moving && !direct_ && roads_ && roads_->NodeCount() > 0 &&
        glm::length(Flat(roads_->Node(roads_->Nearest(pos)) - pos)) < kOnRoad)
        return aim;
    if (glm::length(Flat(hit.point - targetPos)) < kTargetClearance) return aim;
    obstacleAt = hit.distance;
    const Vec3 side = glm::normalize(glm::cross(Vec3(0, 1, 0), forward));
    // Beyond the middle of what is in the way and to one side of it: clear of its middle and of the
    // point the sweep struck (a car standing askew reaches further out than its middle says).
    const Transform* what = moving ? rb->transform() : hit.collider->transform();
    const Vec3 middle = Flat(what->position() - pos), struck = Flat(hit.point - pos);
    const float middleSide = glm::dot(middle, side), struckSide = glm::dot(struck, side);
    const Vec3 past = Flat(pos) + forward * (glm::dot(middle, forward) + 3.5f) + Vec3(0, centre.y, 0);
    // The side the car already leans to first, so that it does not swing from one to the other.
    const Vec3 heading = Flat(transform()->forward());
    const float first = glm::dot(heading, side) >= 0 ? 1.0f : -1.0f;
    for (const float sign : {first, -first}) {
        const float offset = sign * std::max(sign * middleSide + 3.2f, sign * struckSide + 2.4f);
        const Vec3 gap = past + side * offset;
        // Seen from the car's middle, so that a gap is found even with the nose against the obstacle.
        if (!OpenTo(centre, gap)) continue;
        return Vec3(gap.x, aim.y, gap.z);
    }
    blocked = hit.distance < 8;
    return aim;
}

void PhysicsCarAI::FixedUpdate() {
    PhysicsCar* car = carController.get();
    if (!car) return;
    const float dt = Time::fixedDeltaTime();
    if (navigationMode != PhysicsCarAIMode::ChaseTarget || !targetChase) {
        Drive(0, 0, 0, 1);
        return;
    }
    if (RecoverFromOverturn(*car, dt)) return;
    const Vec3 pos = transform()->position();
    const Vec3 targetPos = targetChase->position();
    TrackTarget(targetPos, dt);
    // Moved by something else (put back near its target, say): the way planned is from elsewhere.
    if (glm::length(Flat(pos - lastPosition_)) > kJumpDistance) {
        route_.clear();
        routeAlong_.clear();
        planTimer_ = 0;
        reversing_ = false;
        stuckTimer_ = 0;
    }
    lastPosition_ = pos;
    distance_ = glm::length(Flat(targetPos - pos));
    // (with room for backing out)
    if (distance_ > (kStuckNearStops + 1) * std::max(stopFollowDistance, 1.0f)) stuckNear_ = false;
    const float speed = car->speed();  // km/h, signed

    if (distance_ > detectorRadius) {
        // Target lost: hold still.
        reversing_ = false;
        stuckTimer_ = 0;
        route_.clear();
        routeAlong_.clear();
        Drive(0, 0, 0, std::abs(speed) < 3 ? 1.0f : 0.0f);
        return;
    }
    planTimer_ -= dt;
    if (planTimer_ <= 0) {
        planTimer_ = kReplanSeconds;
        Plan(pos, targetPos);
    }

    const bool ramming = glm::length(targetVelocity_) > ramSpeed;
    Vec3 aim;
    float remaining = distance_, roadLeft = 0;
    heldShort_ = false;
    if (route_.size() < 2) {
        // Where a moving target will be when the car gets there, no further on than a second and a half.
        const float lead = ramming ? std::min(distance_ / std::max(std::abs(speed) / 3.6f, 8.0f), 1.5f) : 0;
        aim = targetPos + targetVelocity_ * lead;
    } else {
        // The way ends at the target wherever it has gone since the way was planned.
        const std::size_t last = route_.size() - 1;
        route_[last] = targetPos;
        routeAlong_[last] = routeAlong_[last - 1] + glm::length(Flat(route_[last] - route_[last - 1]));
        const float lookAhead = std::clamp(5 + 0.45f * std::abs(speed) / 3.6f, 6.0f, 22.0f);
        aim = FollowRoute(pos, lookAhead, remaining);
        roadLeft = std::max(0.0f, routeAlong_[last - 1] - routeProgress_);
        // Out of view at the road's end: the target is off the road behind something. Wait there.
        heldShort_ = roadLeft < kRoadEndReach && remaining > stopFollowDistance &&
                     glm::length(Flat(route_[last - 1] - pos)) < kRoadEndReach + 2;
        if (heldShort_) aim = route_[last - 1];
    }

    float obstacleAt = -1;
    bool blocked = false;
    aim = AvoidAhead(pos, aim, targetPos, speed, obstacleAt, blocked);
    // Shoving something that moves at walking pace is as stuck as standing: it backs off to go round.
    const bool pushing = obstacleAt >= 0 && obstacleAt < 0.5f;

    const Vec3 local = transform()->InverseTransformDirection(aim - pos);
    const float angle = std::atan2(local.x, local.z) * kRad2Deg;  // positive: aim to the right
    const float steerRange = std::max(car->steerAngle, 1.0f);

    if (reversing_) {
        reverseTimer_ -= dt;
        if (reverseTimer_ <= 0) {
            reversing_ = false;
            stuckTimer_ = 0;
        } else {
            // Backing out with the wheels turned away from the aim swings the nose towards it.
            Drive(0, 1, -std::clamp(angle / steerRange, -1.0f, 1.0f), 0);
            return;
        }
    }

    ChaseNavigationStep(distance_);
    if (!car->canControl) return;

    const float steer = std::clamp(angle / steerRange, -1.0f, 1.0f);
    if ((!ramming && distance_ <= stopFollowDistance) || (heldShort_ && roadLeft < 1.5f)) {
        stuckTimer_ = 0;
        if (std::abs(speed) < 3) {
            Drive(0, 0, steer, 1);  // parked; the brake pedal would engage reverse
        } else {
            Drive(0, 1, steer, 0);
        }
        return;
    }
    float wanted = maximumSpeed;
    if (!ramming) {
        // A speed that still lets the car stop where it means to.
        const float room = heldShort_ ? roadLeft : std::max(remaining - stopFollowDistance, 0.0f);
        wanted = std::min(wanted, std::sqrt(2 * approachDeceleration * room) * 3.6f);
    }
    if (route_.size() >= 2) wanted = std::min(wanted, CornerSpeedLimit(speed));
    // Boxed in behind something that moves: keep a car's length back until it clears.
    if (blocked) wanted = std::min(wanted, 15.0f);
    const float turn = std::abs(angle);
    if (turn > 30) wanted = std::min(wanted, std::max(20.0f, maximumSpeed * (1 - turn / 180)));
    float throttle = 0, brake = 0;
    if (speed < wanted) {
        throttle = std::clamp((wanted - speed) / 10, 0.3f, 1.0f);
    } else if (speed > wanted + 2) {
        // Firm: the plan already allows for braking gently, so a car over it is late.
        brake = std::clamp((speed - wanted) / 4, 0.4f, 1.0f);
    }
    // Stuck: asking to move but not moving.
    if (throttle > 0 && (std::abs(speed) < stuckSpeed || (pushing && std::abs(speed) < 10))) {
        stuckTimer_ += dt;
        if (stuckTimer_ > stuckTime) {
            if (distance_ <= kStuckNearStops * std::max(stopFollowDistance, 1.0f)) stuckNear_ = true;
            reversing_ = true;
            reverseTimer_ = reverseTime;
            planTimer_ = 0;
        }
    } else {
        stuckTimer_ = 0;
    }
    Drive(throttle, brake, steer, 0);
}

void PhysicsCarAI::Fields(FieldList<PhysicsCarAI>& f) {
    f("carController", &PhysicsCarAI::carController);
    f("navigationMode", &PhysicsCarAI::navigationMode);
    f("targetChase", &PhysicsCarAI::targetChase);
    f("detectorRadius", &PhysicsCarAI::detectorRadius);
    f("stopFollowDistance", &PhysicsCarAI::stopFollowDistance);
    f("maximumSpeed", &PhysicsCarAI::maximumSpeed);
    f("approachDeceleration", &PhysicsCarAI::approachDeceleration);
    f("stuckSpeed", &PhysicsCarAI::stuckSpeed);
    f("stuckTime", &PhysicsCarAI::stuckTime);
    f("reverseTime", &PhysicsCarAI::reverseTime);
    f("roadNetwork", &PhysicsCarAI::roadNetwork);
    f("roadLinkDistance", &PhysicsCarAI::roadLinkDistance);
    f("directChaseDistance", &PhysicsCarAI::directChaseDistance);
    f("cornerGrip", &PhysicsCarAI::cornerGrip);
    f("minimumCornerSpeed", &PhysicsCarAI::minimumCornerSpeed);
    f("ramSpeed", &PhysicsCarAI::ramSpeed);
    f("overturnTime", &PhysicsCarAI::overturnTime);
    f("sightLayers", &PhysicsCarAI::sightLayers);
}

CD_COMPONENT(PhysicsCarAI);

}  // namespace platform
