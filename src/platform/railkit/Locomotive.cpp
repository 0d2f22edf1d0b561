/*
 * Moves a train along a RailPath by integrating one signed speed each fixed step. Inputs and the
 * station brake become a drive and a deceleration, these change the speed, the speed advances the
 * distance, and Place then sets the locomotive and its wagons from that distance. Station stops
 * work on marker distances cached by LocateStations, with the chosen one held in stopping_ (-1 for
 * none). Start caches them once, so a marker or track changed later needs LocateStations again.
 */
#include "platform/railkit/Locomotive.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/data/ComponentRegistry.h"

namespace platform {

void Locomotive::SetAcceleration(float value) {
    // Clamping alone would let a NaN through, and it would then stay in the speed for good.
    acceleration_ = std::isfinite(value) ? std::clamp(value, -1.0f, 1.0f) : 0;
}

void Locomotive::SetBrake(float value) {
    brake_ = std::isfinite(value) ? std::clamp(value, 0.0f, 1.0f) : 0;
}

void Locomotive::EmergencyBrake() {
    // The event fires only on the change to braking, while a repeated call just restarts the
    // standstill count.
    if (!emergency_) onEmergencyBrake.Invoke();
    emergency_ = true;
    standstill_ = 0;
}

void Locomotive::ReleaseEmergencyBrakes() {
    emergency_ = false;
    standstill_ = 0;
}

void Locomotive::Horn() {
    ++hornCount_;
    if (hornSource && hornClip) hornSource->PlayOneShot(hornClip);
    onHorn.Invoke();
}

Vec3 Locomotive::velocity() const {
    if (!rail || !rail->valid()) return Vec3(0);
    return rail->TangentAt(distance) * speed_;
}

void Locomotive::Start() {
    if (!rail) {
        Log::Warning("Locomotive {}: no rail set; it stays where it is", name());
        return;
    }
    if (!rail->valid()) rail->Rebuild();
    if (snapToNearestOnStart) distance = rail->ClosestDistance(transform()->position());
    LocateStations();
    Place();
}

void Locomotive::LocateStations() {
    stationDistances_.clear();
    if (!rail || !rail->valid()) return;
    // Null markers are skipped, so an index here need not match the one in stations.
    for (const Ref<Transform>& s : stations)
        if (s) stationDistances_.push_back(rail->ClosestDistance(s->position()));
}

float Locomotive::BrakingDistance() const {
    const float decel = brakeDeceleration + rollingResistance;
    // v²/2a: at 25 m/s with the default rates, 625 / 5.1 is about 123 m. With no deceleration the
    // huge result puts every stop within range.
    return decel > 0 ? speed_ * speed_ / (2 * decel) : 1e9f;
}

float Locomotive::AheadTo(std::size_t station, float direction) const {
    const float d = (stationDistances_[station] - distance) * direction;
    if (!rail->loop) return d;
    // On a loop a stop just passed is a whole lap ahead, unless the train is still braking for it.
    const float len = rail->Length();
    // Brings the gap into half a lap either way. On a 1000 m loop, from 990 to a stop at 10 is
    // -980, which becomes 20 ahead; from 5 to a stop at 995 is 990, which becomes 10 behind.
    return d < -len / 2 ? d + len : d > len / 2 ? d - len : d;
}

float Locomotive::DistanceToNextStation() const {
    if (!rail || !rail->valid() || stationDistances_.empty()) return -1;
    const float direction = speed_ < 0 ? -1.0f : 1.0f;
    float best = -1;
    for (std::size_t i = 0; i < stationDistances_.size(); ++i) {
        float d = (stationDistances_[i] - distance) * direction;
        if (rail->loop) d = rail->Wrap(d);
        // Stops within the tolerance are passed over, so a train standing at one looks on to the
        // next.
        if (d > stopTolerance && (best < 0 || d < best)) best = d;
    }
    return best;
}

// Picks a stop once and keeps it until the train stands, is driven on or brakes in emergency.
// Searching afresh each step would lose the stop as soon as it was reached or passed.
float Locomotive::StationBrake() {
    const float v = std::abs(speed_);
    if (!stopAtStations || stationDistances_.empty() || (enginesOn_ && acceleration_ != 0) || v <= 0) {
        stopping_ = -1;
        return 0;
    }
    const float direction = speed_ < 0 ? -1.0f : 1.0f;
    if (stopping_ < 0) {
        const float ahead = DistanceToNextStation();
        // At 10 m/s with the defaults the window is 19.6 m of braking plus 15 m of look-ahead.
        if (ahead < 0 || ahead > BrakingDistance() + v * stationLookAhead) return 0;
        for (std::size_t i = 0; i < stationDistances_.size(); ++i) {
            float d = (stationDistances_[i] - distance) * direction;
            if (rail->loop) d = rail->Wrap(d);
            // The search returns only a distance, so the same sum is repeated to find which stop
            // it belongs to.
            if (std::abs(d - ahead) < 1e-3f) stopping_ = static_cast<int>(i);
        }
    }
    const float d = AheadTo(static_cast<std::size_t>(stopping_), direction);
    if (d <= 0) return 1;  // at or past the stop: as hard as the brake goes
    // The deceleration that stands the train at the stop, less what rolling resistance does anyway.
    const float need = v * v / (2 * d) - rollingResistance;
    // At 10 m/s with 25 m left, need is 2 - 0.05 = 1.95, a brake of 0.78 by default. A negative
    // need clamps to no brake.
    return brakeDeceleration > 0 ? std::clamp(need / brakeDeceleration, 0.0f, 1.0f) : 0.0f;
}

void Locomotive::FixedUpdate() {
    if (!rail || !rail->valid()) return;
    const float dt = Time::fixedDeltaTime();
    float drive = 0;
    float decel = rollingResistance;
    if (emergency_) {
        decel += emergencyDeceleration;
        stopping_ = -1;
    } else {
        if (enginesOn_) drive = acceleration_ * tractionAcceleration;
        // The stronger of the driver's brake and the station brake applies; they don't add up.
        decel += std::max(brake_, StationBrake()) * brakeDeceleration;
    }
    if (drive != 0) atStation_ = false;
    speed_ += drive * dt;
    // Resistance and brakes only slow the train; they never push it backwards.
    const float slow = decel * dt;
    // Stopping at zero here keeps the subtraction from reversing the train. It also holds a
    // standing train whose drive is weaker than the resistance: input 0.02 gives 0.03 m/s² against
    // 0.05.
    if (std::abs(speed_) <= slow) {
        speed_ = 0;
    } else {
        speed_ -= std::copysign(slow, speed_);
    }
    speed_ = std::clamp(speed_, -maxSpeed, maxSpeed);
    if (stopping_ >= 0) {
        // Crawling onto the stop: stand there. Braked to a stand short of it by the driver, it is not at
        // the station.
        const float d = AheadTo(static_cast<std::size_t>(stopping_), speed_ < 0 ? -1.0f : 1.0f);
        const bool onto = std::abs(d) < stopTolerance && std::abs(speed_) < 0.5f;
        if (onto || speed_ == 0) {
            speed_ = 0;
            stopping_ = -1;
            // Also counts a stand away from the marker, up to 30 m either side by default.
            atStation_ = onto || std::abs(d) < stationLength / 2;
            if (atStation_) Log::Info("{} stops at the station, {:.1f} m from the stop", name(), std::abs(d));
        }
    }
    float next = distance + speed_ * dt;
    if (!rail->loop) {
        const float len = rail->Length();
        // Ending the speed at the track's end also lets the emergency standstill count begin
        // there.
        if (next <= 0 || next >= len) {
            speed_ = 0;  // buffer stop
            next = std::clamp(next, 0.0f, len);
        }
    }
    distance = rail->Wrap(next);

    if (emergency_ && speed_ == 0) {
        standstill_ += dt;
        if (standstill_ >= emergencyReleaseDelay) ReleaseEmergencyBrakes();
    }
    Place();
}

void Locomotive::Place() {
    const Vec3 tangent = rail->TangentAt(distance);
    transform()->SetPosition(rail->PositionAt(distance));
    transform()->SetForward(tangent);
    float d = distance;
    // Wagons trail towards lower distances whichever way the train runs. A null entry leaves no
    // gap, and on open track those that would lie before the start wait at distance 0.
    for (const auto& w : wagons) {
        if (!w) continue;
        d -= wagonSpacing;
        if (!rail->loop && d < 0) d = 0;
        w->SetPosition(rail->PositionAt(d));
        w->SetForward(rail->TangentAt(d));
    }
}

// Holds settings and the start distance only; speed, inputs and brake state are not listed.
void Locomotive::Fields(FieldList<Locomotive>& f) {
    f("rail", &Locomotive::rail);
    f("distance", &Locomotive::distance);
    f("snapToNearestOnStart", &Locomotive::snapToNearestOnStart);
    f("maxSpeed", &Locomotive::maxSpeed);
    f("tractionAcceleration", &Locomotive::tractionAcceleration);
    f("brakeDeceleration", &Locomotive::brakeDeceleration);
    f("emergencyDeceleration", &Locomotive::emergencyDeceleration);
    f("rollingResistance", &Locomotive::rollingResistance);
    f("emergencyReleaseDelay", &Locomotive::emergencyReleaseDelay);
    f("wagons", &Locomotive::wagons);
    f("wagonSpacing", &Locomotive::wagonSpacing);
    f("hornSource", &Locomotive::hornSource);
    f("hornClip", &Locomotive::hornClip);
    f("stations", &Locomotive::stations);
    f("stopAtStations", &Locomotive::stopAtStations);
    f("stationLookAhead", &Locomotive::stationLookAhead);
    f("stopTolerance", &Locomotive::stopTolerance);
    f("stationLength", &Locomotive::stationLength);
}

CD_COMPONENT(Locomotive);

}  // namespace platform
