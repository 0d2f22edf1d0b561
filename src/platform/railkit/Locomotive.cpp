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
    acceleration_ = std::isfinite(value) ? std::clamp(value, -1.0f, 1.0f) : 0;
}

void Locomotive::SetBrake(float value) {
    brake_ = std::isfinite(value) ? std::clamp(value, 0.0f, 1.0f) : 0;
}

void Locomotive::EmergencyBrake() {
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
    Place();
}

void Locomotive::FixedUpdate() {
    if (!rail || !rail->valid()) return;
    const float dt = Time::fixedDeltaTime();
    float drive = 0;
    float decel = rollingResistance;
    if (emergency_) {
        decel += emergencyDeceleration;
    } else {
        if (enginesOn_) drive = acceleration_ * tractionAcceleration;
        decel += brake_ * brakeDeceleration;
    }
    speed_ += drive * dt;
    // Resistance and brakes only slow the train; they never push it backwards.
    const float slow = decel * dt;
    if (std::abs(speed_) <= slow) {
        speed_ = 0;
    } else {
        speed_ -= std::copysign(slow, speed_);
    }
    speed_ = std::clamp(speed_, -maxSpeed, maxSpeed);

    float next = distance + speed_ * dt;
    if (!rail->loop) {
        const float len = rail->Length();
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
    for (const auto& w : wagons) {
        if (!w) continue;
        d -= wagonSpacing;
        if (!rail->loop && d < 0) d = 0;
        w->SetPosition(rail->PositionAt(d));
        w->SetForward(rail->TangentAt(d));
    }
}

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
}

CD_COMPONENT(Locomotive);

}  // namespace platform
