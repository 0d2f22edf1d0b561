/*
 * Fires single bullets as instant raycasts. Use picks the origin and direction and calls Fire,
 * which checks readiness, spends ammunition, bends the direction by the spread and looks for the
 * first hit that is not the shooter. That hit is stored and passed to OnBulletImpact, which deals
 * damage, pushes the body and raises OnBulletHit. Time and ammunition are spent even when the
 * bullet hits nothing.
 */
#include "platform/kit/weapons/KitWeapon.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/kit/character/KitCharacter.h"
#include "platform/kit/character/KitHealth.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"

namespace platform {

void KitWeapon::Fields(FieldList<KitWeapon>& f) {
    f.Inherit<KitItem>();
    f("Type", &KitWeapon::Type);
    f("Damage", &KitWeapon::Damage);
    f("Range", &KitWeapon::Range);
    f("FireRate", &KitWeapon::FireRate);
    f("HitForce", &KitWeapon::HitForce);
    f("Spread", &KitWeapon::Spread);
    f("Ammo", &KitWeapon::Ammo);
    f("HitLayers", &KitWeapon::HitLayers);
    f("Muzzle", &KitWeapon::Muzzle);
    f("source", &KitWeapon::source);
    f("ShootClip", &KitWeapon::ShootClip);
    f("ImpactClip", &KitWeapon::ImpactClip);
}
CD_COMPONENT(KitWeapon);

bool KitWeapon::ReadyToFire() const {
    // Only exactly zero is empty; a negative count passes and is never reduced, which makes it
    // unlimited.
    return Ammo != 0 && Time::time() >= nextShot_;
}

bool KitWeapon::Fire(const Vec3& origin, const Vec3& direction) {
    if (!ReadyToFire()) return false;
    const float len = glm::length(direction);
    // The comparison is negated so that a NaN length fails it too. Checked before the shot is
    // counted, so a bad direction costs no ammunition or waiting time.
    if (!(len > 1e-6f) || !std::isfinite(len)) {
        Log::Warning("{}: cannot fire along a zero or invalid direction", name());
        return false;
    }
    // FireRate 4 gives a wait of 0.25 s; zero or less gives none.
    nextShot_ = Time::time() + (FireRate > 0 ? 1.0 / FireRate : 0.0);
    if (Ammo > 0) --Ammo;
    Vec3 dir = direction / len;
    if (Spread > 0) {
        const Quat jitter =
            QuatFromEuler(Vec3(Random::Range(-Spread, Spread), Random::Range(-Spread, Spread), 0));
        // A look rotation needs an up vector that is not parallel to the view, so close to
        // straight up or down the X axis takes over.
        const Quat aim = glm::quatLookAt(dir, std::abs(dir.y) > 0.99f ? Vec3(1, 0, 0) : Vec3(0, 1, 0));
        // The jitter is applied in the aim's own frame, where -Z is forward, so the spread is the
        // same whichever way the weapon points.
        dir = aim * jitter * Vec3(0, 0, -1);
    }
    if (AudioSource* s = source.get(); s && ShootClip) s->PlayOneShot(ShootClip);
    lastShotHit_ = false;
    // The shooter's own body is not a target.
    const Transform* self = Owner ? Owner->transform() : transform()->root();
    // The loop stops at the first hit outside the shooter's hierarchy, so it depends on the hits
    // being ordered from near to far.
    for (const RaycastHit& hit :
         Physics::RaycastAll(origin, dir, Range, HitLayers, QueryTriggerInteraction::Ignore)) {
        const Transform* ht = hit.collider ? hit.collider->transform() : nullptr;
        if (self && ht && (ht == self || ht->IsChildOf(self))) continue;
        // Stored before the impact is handled, so that handlers can already read lastHit().
        lastHit_ = hit;
        lastShotHit_ = true;
        OnBulletImpact(hit);
        break;
    }
    return true;
}

// An override replaces the damage, the push and the event together unless it calls this version.
void KitWeapon::OnBulletImpact(const RaycastHit& hit) {
    GameObject* go = hit.collider ? hit.collider->gameObject() : nullptr;
    if (go) {
        if (KitHealth* h = go->GetComponentInParent<KitHealth>()) h->DoDamage(Damage, hit.point);
        if (Rigidbody* rb = hit.rigidbody(); rb && !rb->isKinematic) {
            // The push runs from the muzzle to the hit point, so it can differ a little from the
            // bullet's direction when Fire was given another origin.
            const Vec3 d = hit.point - (Muzzle ? Muzzle->position() : transform()->position());
            if (glm::dot(d, d) > 1e-8f)
                rb->AddForceAtPosition(glm::normalize(d) * HitForce, hit.point, ForceMode::Impulse);
        }
    }
    OnBulletHit.Invoke(*this, hit);
}

bool KitWeapon::Use() {
    const KitCharacter* owner = Owner.get();
    const Transform* basis = owner ? owner->transform() : transform();
    // The direction is the owner's facing even with a muzzle set, so the muzzle only moves the
    // start of the shot and its tilt has no effect.
    const Vec3 origin = Muzzle ? Muzzle->position() : basis->position() + Vec3(0, 1.4f, 0);
    return Fire(origin, basis->forward());
}

}  // namespace platform
