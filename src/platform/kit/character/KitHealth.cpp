/*
 * Takes damage off a pool of health and reports it through events. Both damage calls pass one
 * gate, which refuses invalid amounts, the dead and the shielded; the damage events follow only
 * when it accepts, and death comes last. The death flag then blocks damage and refills until a
 * revive clears it.
 */
#include "platform/kit/character/KitHealth.h"

#include <cmath>

#include "platform/core/Log.h"
#include "platform/data/ComponentRegistry.h"

namespace platform {

void KitHealth::Fields(FieldList<KitHealth>& f) {
    f("MaxHealth", &KitHealth::MaxHealth);
    f("Health", &KitHealth::Health);
    f("IsShieldEnabled", &KitHealth::IsShieldEnabled);
}
CD_COMPONENT(KitHealth);

bool KitHealth::Apply(float amount) {
    if (!std::isfinite(amount) || amount < 0) {
        Log::Warning("{}: damage {} ignored (must be a finite amount of at least 0)", name(), amount);
        return false;
    }
    if (IsDead || IsShieldEnabled || amount == 0) return false;
    // Health stops at 0, but the events carry the full amount: 30 damage at 10 health leaves 0 and
    // reports 30.
    Health = std::max(0.0f, Health - amount);
    return true;
}

void KitHealth::DoDamage(float amount) {
    if (!Apply(amount)) return;
    OnDamaged.Invoke(amount);
    if (Health <= 0 && !IsDead) {
        // Set before the event, so that damage dealt by a death listener is refused.
        IsDead = true;
        OnDeath.Invoke();
    }
}

void KitHealth::DoDamage(float amount, const Vec3& hitPoint) {
    if (!Apply(amount)) return;
    OnDamaged.Invoke(amount);
    OnAttackedDamage.Invoke(amount, hitPoint);
    if (Health <= 0 && !IsDead) {
        IsDead = true;
        OnDeath.Invoke();
    }
}

void KitHealth::ResetHealth() {
    if (IsDead) return;
    Health = MaxHealth;
}

void KitHealth::Revive() {
    IsDead = false;
    Health = MaxHealth;
}

void KitHealth::HandleShield() {
    IsShieldEnabled = !IsShieldEnabled;
}

void KitHealth::SetMaxHealth(float value) {
    if (!std::isfinite(value) || value <= 0) {
        Log::Warning("{}: maximum health {} refused (must be above 0)", name(), value);
        return;
    }
    MaxHealth = value;
    if (!IsDead) Health = value;
}

}  // namespace platform
