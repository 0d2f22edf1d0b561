#pragma once
// The car-physics kit's AI driver: drives its PhysicsCar after a target (chase mode). Out of sight of
// the target it plans its way over the road network (the waypoint paths under roadNetwork) and follows
// it, braking ahead of corners for the speed each bend allows; with a clear view of a close target it
// drives straight at where the target is going, into it while the target is on the move, and stops
// within stopFollowDistance of a target that has stopped. Cars and people in the way (and, driving
// straight at the target, lamp posts and trees) are passed on the free side. A car stuck against
// something, or shoving a car at walking pace, backs out, and
// one left on its side or roof is put back on its wheels. It hands the car its input each physics step
// through PhysicsCar::OverrideInputs.
//
// Game hook: ChaseNavigationStep(distance) runs in every chase step in which the car is not reversing
// (the police crew hand-over uses it); it is virtual and also raises OnChaseNavigationStep.
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/data/Fields.h"
#include "platform/physics/LayerMask.h"

namespace platform {

class PhysicsCar;
class PhysicsCarAIRoads;

enum class PhysicsCarAIMode { Idle, ChaseTarget };

template <>
struct EnumInfo<PhysicsCarAIMode> {
    static constexpr const char* name = "PhysicsCarAIMode";
    static constexpr std::pair<PhysicsCarAIMode, const char*> entries[] = {
        {PhysicsCarAIMode::Idle, "Idle"}, {PhysicsCarAIMode::ChaseTarget, "ChaseTarget"}};
};

class PhysicsCarAI : public Component {
public:
    Ref<PhysicsCar> carController;  // found on the object when not set
    PhysicsCarAIMode navigationMode = PhysicsCarAIMode::ChaseTarget;
    Ref<Transform> targetChase;
    float detectorRadius = 250;      // the target is chased while it is this close
    float stopFollowDistance = 10;   // the car stops when it is this close to a target that has stopped
    float maximumSpeed = 110;        // km/h while chasing
    float approachDeceleration = 5;  // m/s^2 the AI plans its stops and its braking for bends with
    float stuckSpeed = 2;            // km/h below which a driving car counts as stuck
    float stuckTime = 1.5f;          // seconds stuck before backing out
    float reverseTime = 1.5f;        // seconds of backing out

    // The folder of waypoint paths the car finds its way along (the traffic lanes); empty: straight at
    // the target whatever stands between.
    Ref<Transform> roadNetwork;
    float roadLinkDistance = 7;         // waypoints of different paths this close are joined
    float directChaseDistance = 45;     // a target this close in clear view is driven at directly
    float cornerGrip = 6;               // m/s^2 of sideways acceleration the AI plans its bends with
    float minimumCornerSpeed = 18;      // km/h: no bend is taken slower
    float ramSpeed = 8;                 // m/s: a target moving faster (a car, not a runner) is driven into
    float overturnTime = 2.5f;          // seconds on its side or roof before it is set on its wheels
    LayerMask sightLayers = ~(1 << 2);  // what blocks the view of the target (moving bodies never do)

    Event<float> OnChaseNavigationStep;

    // Game hook, see above.
    virtual void ChaseNavigationStep(float distanceToTarget);

    bool reversing() const { return reversing_; }
    float distanceToTarget() const { return distance_; }
    // Driving straight at the target (it is close and in view) rather than along a planned way.
    bool chasingDirectly() const { return direct_; }
    // Stopped where the road ends nearest a target it cannot drive up to (off the road behind something).
    bool heldShort() const { return heldShort_; }
    // Got stuck (and backed out) within twice the stop-follow distance of the target: something it
    // cannot get round stands between them. Cleared once the target is three stop-follow distances off.
    bool stuckNearTarget() const { return stuckNear_; }
    // The planned way: the car's position when it was planned, road points, the target.
    const std::vector<Vec3>& route() const { return route_; }
    // How often the car was put back on its wheels.
    int overturnRecoveries() const { return recoveries_; }

    void Awake() override;
    void FixedUpdate() override;
    void OnDisable() override;
    static void Fields(FieldList<PhysicsCarAI>& f);

private:
    void Drive(float throttle, float brake, float steer, float handbrake);
    bool RecoverFromOverturn(PhysicsCar& car, float dt);
    void TrackTarget(const Vec3& targetPos, float dt);
    void Plan(const Vec3& pos, const Vec3& targetPos);
    bool ClearView(const Vec3& from, const Vec3& to) const;
    // Nothing but the car itself on the straight line from one point to the other.
    bool OpenTo(const Vec3& from, const Vec3& to) const;
    // Along the route from the car: the aim point lookAhead metres on, and the distance left.
    Vec3 FollowRoute(const Vec3& pos, float lookAhead, float& remaining);
    Vec3 RoutePoint(float along) const;
    // A car or person in the way ahead (obstacleAt: how far ahead, else -1): an aim that passes it on
    // the free side (blocked: none free and it is near).
    Vec3 AvoidAhead(const Vec3& pos, const Vec3& aim, const Vec3& targetPos, float speedKmh,
                    float& obstacleAt, bool& blocked) const;
    // The fastest speed (km/h) from which the bends of the route ahead can still be taken.
    float CornerSpeedLimit(float speedKmh) const;

    bool reversing_ = false;
    float stuckTimer_ = 0;
    float reverseTimer_ = 0;
    float distance_ = 0;
    float overturnTimer_ = 0;
    int recoveries_ = 0;
    bool direct_ = false;
    bool heldShort_ = false;
    bool stuckNear_ = false;
    float planTimer_ = 0;
    std::shared_ptr<const PhysicsCarAIRoads> roads_;
    std::vector<Vec3> route_;
    std::vector<float> routeAlong_;  // distance along the route at each point
    float routeProgress_ = 0;        // where along the route the car is
    bool targetSeen_ = false;
    Vec3 lastTarget_{0};
    Vec3 lastPosition_{0};
    Vec3 targetVelocity_{0};
};

}  // namespace platform
