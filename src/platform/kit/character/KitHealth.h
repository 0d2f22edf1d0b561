#pragma once
// Hit points of a character or a vehicle: damage, the shield, the death event (raised once).
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Math.h"

namespace platform {

template <class T>
class FieldList;

class KitHealth : public Component {
public:
    float MaxHealth = 100;
    float Health = 100;
    bool IsDead = false;
    // While set, every damage is ignored.
    bool IsShieldEnabled = false;

    // Every damage applied, with the amount taken.
    Event<float> OnDamaged;
    // Damage dealt by an attacker at a hit point (bullets, blows, blasts), with the amount and the point.
    Event<float, Vec3> OnAttackedDamage;
    // Raised once, when the health first reaches zero.
    Event<> OnDeath;

    // Damage without a hit point (falls, crashes).
    void DoDamage(float amount);
    // Damage by an attacker at a hit point.
    void DoDamage(float amount, const Vec3& hitPoint);
    // Full health again; a dead character stays dead until revived with Revive().
    void ResetHealth();
    // Back to life at full health; the death event can then be raised again.
    void Revive();
    // Toggles the shield.
    void HandleShield();
    // New maximum; the current health is filled to it.
    void SetMaxHealth(float value);

    static void Fields(FieldList<KitHealth>& f);

private:
    bool Apply(float amount);
};

}  // namespace platform
