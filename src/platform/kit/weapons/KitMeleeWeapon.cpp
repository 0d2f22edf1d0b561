/*
 * Carries out melee swings: one sphere test in front of the attacker, damage to each health found,
 * and a push on the body that was hit. There is no swing over time; the hit lands at once and
 * nextSwing_ only blocks the next call. Use counts a swing that hits nothing as done, since only
 * the -1 of a blocked swing means failure.
 */
#include "platform/kit/weapons/KitMeleeWeapon.h"

#include <algorithm>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/kit/character/KitCharacter.h"
#include "platform/kit/character/KitHealth.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"

namespace platform {

void KitMeleeWeapon::Fields(FieldList<KitMeleeWeapon>& f) {
    f.Inherit<KitItem>();
    f("Damage", &KitMeleeWeapon::Damage);
    f("Reach", &KitMeleeWeapon::Reach);
    f("HitRadius", &KitMeleeWeapon::HitRadius);
    f("AttackRate", &KitMeleeWeapon::AttackRate);
    f("HitForce", &KitMeleeWeapon::HitForce);
    f("HitLayers", &KitMeleeWeapon::HitLayers);
}
CD_COMPONENT(KitMeleeWeapon);

int KitMeleeWeapon::Swing() {
    if (Time::time() < nextSwing_) return -1;
    // At the default rate of 1.5 the next swing is possible after about 0.67 s; a rate of zero or
    // less means no wait.
    nextSwing_ = Time::time() + (AttackRate > 0 ? 1.0 / AttackRate : 0.0);
    const Transform* basis = Owner ? Owner->transform() : transform()->root();
    // With the default reach of 1.1 and radius of 0.7, the sphere covers from 0.4 to 1.8 ahead,
    // one unit above the owner's origin.
    const Vec3 centre = basis->position() + basis->forward() * Reach + Vec3(0, 1.0f, 0);
    std::vector<KitHealth*> hurt;
    for (Collider* c :
         Physics::OverlapSphere(centre, HitRadius, HitLayers, QueryTriggerInteraction::Ignore)) {
        const Transform* ct = c->transform();
        // Without this the attacker's own colliders, the weapon's among them, could take the blow.
        if (ct == basis || ct->IsChildOf(basis)) continue;
        KitHealth* h = c->gameObject()->GetComponentInParent<KitHealth>();
        // One health counts once however many of its colliders are touched, so damage and push are
        // not multiplied.
        if (!h || std::find(hurt.begin(), hurt.end(), h) != hurt.end()) continue;
        hurt.push_back(h);
        h->DoDamage(Damage, c->transform()->position());
        if (Rigidbody* rb = c->attachedRigidbody(); rb && !rb->isKinematic) {
            rb->AddForce(basis->forward() * HitForce, ForceMode::Impulse);
        }
    }
    return static_cast<int>(hurt.size());
}

}  // namespace platform
