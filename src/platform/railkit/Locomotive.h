#pragma once
// A locomotive held on a RailPath: it moves only along the track, driven by an acceleration input
// while its engines run, slowed by the brake input, by rolling resistance, and hard by the emergency
// brakes. Wagons listed in `wagons` follow it on the same track.
//
// Station stops: coasting (no acceleration input) towards one of `stations`, the train brakes by itself
// once the stop comes within its braking distance, as hard as the distance left needs (never more than
// the full brake), and stands at the stop; coming in too fast it stops within its braking distance. Any
// acceleration input drives it on.
#include <memory>
#include <vector>

#include "platform/audio/AudioClip.h"

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/railkit/RailPath.h"

namespace platform {

template <class T>
class FieldList;
class AudioSource;

class Locomotive : public Component {
public:
    Ref<RailPath> rail;
    float distance = 0;  // position along the track, metres (the start pose on Start)
    bool snapToNearestOnStart = true;
    float maxSpeed = 25;                // m/s, both directions
    float tractionAcceleration = 1.5f;  // m/s^2 at full input
    float brakeDeceleration = 2.5f;     // m/s^2 at full brake
    float emergencyDeceleration = 5;    // m/s^2
    float rollingResistance = 0.05f;    // m/s^2, always
    float emergencyReleaseDelay = 3;    // seconds at a standstill before emergency brakes let go
    std::vector<Ref<Transform>> wagons;
    float wagonSpacing = 12;  // metres between coupled vehicles' centres
    Ref<AudioSource> hornSource;
    std::shared_ptr<AudioClip> hornClip;
    std::vector<Ref<Transform>> stations;  // stop markers beside the track
    bool stopAtStations = true;
    float stationLookAhead = 1.5f;  // seconds of travel beyond the braking distance at which it starts
    float stopTolerance = 0.3f;     // metres from the stop at which a crawling train stands
    float stationLength = 60;       // metres of platform round a stop where a standing train is at it

    Event<> onHorn;
    Event<> onEmergencyBrake;

    void EnginesOn() { enginesOn_ = true; }
    void EnginesOff() { enginesOn_ = false; }
    bool enginesOn() const { return enginesOn_; }
    // -1..1; positive drives along the track's direction, negative against it.
    void SetAcceleration(float value);
    // 0..1.
    void SetBrake(float value);
    float accelerationInput() const { return acceleration_; }
    float brakeInput() const { return brake_; }
    // Pulls the emergency brakes: inputs are ignored until the train has stood still for
    // emergencyReleaseDelay seconds (or ReleaseEmergencyBrakes is called).
    void EmergencyBrake();
    void ReleaseEmergencyBrakes();
    bool emergencyBrakesOn() const { return emergency_; }
    void Horn();
    int hornCount() const { return hornCount_; }

    // Signed speed along the track, m/s.
    float speed() const { return speed_; }
    Vec3 velocity() const;
    // Distance to a standstill at the full service brake (with rolling resistance).
    float BrakingDistance() const;
    // Distance along the track to the next station stop ahead in the direction of travel (or, standing,
    // ahead of the front); -1 without stations.
    float DistanceToNextStation() const;
    // Standing at a station stop it braked for.
    bool atStation() const { return atStation_; }
    // Braking for a station stop now.
    bool stoppingAtStation() const { return stopping_ >= 0; }
    // Recomputes where the station markers lie along the track.
    void LocateStations();

    void Start() override;
    void FixedUpdate() override;
    static void Fields(FieldList<Locomotive>& f);

private:
    void Place();
    // The brake (0..1) the station stop asks for this step.
    float StationBrake();
    // Distance ahead (direction +1 or -1 along the track) from here to a station, negative once passed.
    float AheadTo(std::size_t station, float direction) const;
    std::vector<float> stationDistances_;
    int stopping_ = -1;
    bool atStation_ = false;
    bool enginesOn_ = false;
    float acceleration_ = 0;
    float brake_ = 0;
    bool emergency_ = false;
    float standstill_ = 0;
    float speed_ = 0;
    int hornCount_ = 0;
};

}  // namespace platform
