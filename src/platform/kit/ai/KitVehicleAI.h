#pragma once
// The character kit's AI driver: follows a KitWaypointPath with its vehicle, steering towards a point
// ahead on the path, slowing for curves and for whatever is in front, and stopping dead for the player.
// Where its way ahead crosses another driver's (a junction, a merge), the two settle who goes first and
// the other waits short of the crossing. It writes the vehicle's driver input each physics step; the
// vehicle's controller does the rest.
#include <array>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/RunningSet.h"
#include "platform/data/Fields.h"

namespace platform {

class KitVehicle;
class KitWaypointPath;

class KitVehicleAI : public Component {
public:
    Ref<KitVehicle> vehicle;  // found on the object when not set
    Ref<KitWaypointPath> WaypointPath;
    float VehicleSpeed = 5;  // cruising speed, m/s
    int CurrentWaypoint = 0;
    float WaypointReachDistance = 4;
    float Wheelbase = 2.6f;
    float MinLookAhead = 4;               // metres
    float LookAheadTime = 0.35f;          // seconds of travel added to the look-ahead
    float MaxLateralAcceleration = 3.5f;  // m/s^2 the AI allows itself in curves
    float BrakingDeceleration = 5;        // m/s^2 it plans with
    float ObstacleDetectDistance = 12;    // metres beyond the stopping distance
    float SafeGap = 3;                    // metres kept to the obstacle ahead
    float SensorHalfWidth = 0.8f;         // side rays start this far left and right of the centre
    float SensorHeight = 0.6f;
    int SensorRays = 5;  // across the width, from one side ray to the other
    int ObstacleLayers = ~(1 << 2);
    std::string playerTag = "Player";
    bool GiveWayAtCrossings = true;
    float CrossingLookAhead = 22;  // metres of the way ahead, beyond the stopping distance, compared
    float CrossingClearance = 5;   // a waiting car's centre stays this far short of the crossing point
    float FollowGap = 7.5f;        // centre to centre to a driver ahead on the way, when both stand
    float PlayerClearance = 3;     // a player coming the other way nearer than this to the lane is let by

    // Drives (again) towards CurrentWaypoint: the route starts there, or at the waypoint after it when
    // the vehicle already stands at it, and the engine is switched on.
    void PlanRouteToCurrentWaypoint();
    // Stops and holds the vehicle until SetVehicleSpeedAi.
    void StopVehicleAi();
    // Resumes at the cruising speed (or a new one).
    void SetVehicleSpeedAi();
    void SetVehicleSpeedAi(float speed);
    bool isStopped() const { return stopped_; }

    // Diagnostics of the last step.
    float targetSpeed() const { return targetSpeed_; }
    bool obstacleAhead() const { return obstacle_; }
    bool playerAhead() const { return player_; }
    bool givingWay() const { return givingWay_; }
    bool followingAhead() const { return following_; }

    ~KitVehicleAI() override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;
    static void Fields(FieldList<KitVehicleAI>& f);

private:
    Vec3 PointAhead(const Vec3& from, float distance) const;
    float CurveSpeedLimit(const Vec3& position, float speed) const;
    float ObstacleSpeedLimit(const Vec3& position, const Vec3& forward, float speed);
    void AdvanceWaypoint(const Vec3& position);
    // The way ahead as a line on the ground, from the car along its path, for the other drivers to read.
    struct WayAhead {
        static constexpr int kMax = 10;
        std::array<Vec2, kMax> points{};
        std::array<float, kMax> along{};  // distance from the car to each point
        int count = 0;
        float speed = 0;
    };
    void PlanWayAhead(const Vec3& position, float speed);
    float CrossingSpeedLimit(const Vec3& position, const Vec3& forward);
    // Keeps the gap to drivers ahead on the way, bends included, where the straight sensor rays miss them.
    float FollowSpeedLimit();
    // Whether this driver goes before `other` at a crossing this far ahead of each.
    bool GoesFirst(const KitVehicleAI& other, float mine, float theirs) const;
    float StoppingDistance(float speed) const;
    // The speed from which the car can still stop within the distance (0 when it is already too close).
    float StopWithin(float distance) const;
    // Whether a point lies within `within` of the way ahead; if so, how far along it and the way's
    // direction there.
    bool OnWayAhead(Vec2 point, float within, float& along, Vec2& direction) const;
    WayAhead way_;
    RunningSet<KitVehicleAI>::Slot running_;
    bool givingWay_ = false;
    bool following_ = false;
    bool stopped_ = false;
    bool finished_ = false;
    float targetSpeed_ = 0;
    bool obstacle_ = false;
    bool player_ = false;
};

}  // namespace platform
