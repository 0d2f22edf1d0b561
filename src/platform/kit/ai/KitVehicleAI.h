#pragma once
// The character kit's AI driver: follows a KitWaypointPath with its vehicle, steering towards a point
// ahead on the path, slowing for curves and for whatever is in front, and stopping dead for the player.
// It writes the vehicle's driver input each physics step; the vehicle's controller does the rest.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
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
    int ObstacleLayers = ~(1 << 2);
    std::string playerTag = "Player";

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

    void Awake() override;
    void OnDisable() override;
    void FixedUpdate() override;
    static void Fields(FieldList<KitVehicleAI>& f);

private:
    Vec3 PointAhead(const Vec3& from, float distance) const;
    float CurveSpeedLimit(const Vec3& position, float speed) const;
    float ObstacleSpeedLimit(const Vec3& position, const Vec3& forward, float speed);
    void AdvanceWaypoint(const Vec3& position);
    bool stopped_ = false;
    bool finished_ = false;
    float targetSpeed_ = 0;
    bool obstacle_ = false;
    bool player_ = false;
};

}  // namespace platform
