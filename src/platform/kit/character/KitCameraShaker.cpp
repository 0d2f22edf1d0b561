/*
 * Turns Shake requests into a per-frame offset made of two sine waves whose amplitude falls
 * linearly to zero.
 */
#include "platform/kit/character/KitCameraShaker.h"

#include <cmath>

#include "platform/core/Time.h"
#include "platform/data/ComponentRegistry.h"

namespace platform {

void KitCameraShaker::Fields(FieldList<KitCameraShaker>& f) {
    f("Frequency", &KitCameraShaker::Frequency);
}
CD_COMPONENT(KitCameraShaker);

void KitCameraShaker::Shake(float amount, float duration) {
    // Written as negated comparisons so that NaN is rejected too.
    if (!(amount > 0) || !(duration > 0)) return;
    // Strength left in the running shake: 0.4 over 2 s is down to 0.1 with 0.5 s to go, so a new
    // 0.05 is dropped and a new 0.2 takes over.
    const float current = remaining_ > 0 ? amount_ * remaining_ / duration_ : 0;
    if (amount < current) return;
    amount_ = amount;
    duration_ = duration;
    remaining_ = duration;
}

void KitCameraShaker::Update() {
    offset_ = Vec3(0);
    if (remaining_ <= 0) return;
    const float dt = Time::deltaTime();
    remaining_ = std::max(0.0f, remaining_ - dt);
    phase_ += dt * Frequency * 6.2831853f;
    const float a = amount_ * (remaining_ / duration_);
    offset_ = Vec3(std::sin(phase_), std::sin(phase_ * 1.37f + 1.0f), 0) * a;
}

}  // namespace platform
