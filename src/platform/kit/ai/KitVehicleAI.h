#pragma once
// The character kit's AI driver: follows a KitWaypointPath with its vehicle, steering towards a point
// ahead on the path, slowing for curves and for whatever is in front, and stopping dead for the player.
// Where its way ahead crosses another driver's (a junction, a merge), the two settle who goes first and
// the other waits short of the crossing. Where its path branches (a turn at a junction) it picks a way
// the first time it looks that far ahead, and keeps to it. It writes the vehicle's driver input each
// physics step; the vehicle's controller does the rest.
#include <array>
#include <cstdint>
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
    float TurnChance = 0.5f;       // share of drivers taking a turn where the path offers one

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
    // Turns off a path taken so far (for the census and the tests).
    int turnsTaken() const { return turnsTaken_; }
    // Seconds the vehicle has stood stuck: still while it means to drive, off its route, on its side or
    // held up by something that is not another driver; not while held by StopVehicleAi, at the end of
    // its route, for the player, queued behind a driver or waiting to cross.
    float stuckFor() const { return stuckFor_; }

    ~KitVehicleAI() override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;
    static void Fields(FieldList<KitVehicleAI>& f);

private:
    // A waypoint on the route: a path and an index on it (-1: the route ends).
    struct Cursor {
        KitWaypointPath* path = nullptr;
        int index = -1;
    };
    Cursor Here() const;
    // The waypoint after c on this driver's route: along a branch it has chosen, else along the path.
    Cursor Next(Cursor c) const;
    Vec3 PositionOf(Cursor c) const;
    // Which way to go after a branching waypoint: a position in its path's branches, or -1 straight on.
    // Chosen the first time the route is looked at that far, then kept until the waypoint is passed.
    int ChoiceAt(const KitWaypointPath& path, int at) const;
    struct Choice {
        const KitWaypointPath* path;
        int at;
        int branch;
    };
    mutable std::vector<Choice> choices_;
    // A number in [0, 1) of this driver's own sequence, so that its choices leave the game's random
    // source alone.
    float Draw() const;
    mutable std::uint64_t draws_ = 0;
    Vec3 PointAhead(const Vec3& from, float distance) const;
    float CurveSpeedLimit(const Vec3& position, float speed) const;
    float ObstacleSpeedLimit(const Vec3& position, const Vec3& forward, float speed);
    void AdvanceWaypoint(const Vec3& position);
    void UpdateStuck(const Vec3& position, float speed);
    // The way ahead as a line on the ground, from the car along its path, for the other drivers to read.
    struct WayAhead {
        static constexpr int kMax = 10;
        std::array<Vec2, kMax> points{};
        std::array<float, kMax> along{};  // distance from the car to each point
        // Whether the stretch from each point to the next lies on a path whose drivers give way.
        std::array<bool, kMax> givesWay{};
        int count = 0;
        float speed = 0;
        bool leavesPath = false;  // it turns off the path the car is on
        bool yields = false;      // a stretch of it gives way (a turn ahead)
    };
    void PlanWayAhead(const Vec3& position, float speed);
    float CrossingSpeedLimit(const Vec3& position, const Vec3& forward);
    // Keeps the gap to drivers ahead on the way, bends included, where the straight sensor rays miss them.
    float FollowSpeedLimit();
    // Whether this driver goes before `other` at a crossing this far ahead of each; iYield, theyYield:
    // whether the crossing lies on a stretch of each one's way whose drivers give way.
    bool GoesFirst(const KitVehicleAI& other, float mine, float theirs, bool iYield, bool theyYield) const;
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
    bool obstacleIsDriver_ = false;
    bool player_ = false;
    int turnsTaken_ = 0;
    float stuckFor_ = 0;
};

}  // namespace platform
