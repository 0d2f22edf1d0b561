/*
 * Throws copies of a grenade item and makes them explode. Use works out a start point and velocity
 * from the owner, Throw spends one of the quantity and launches a clone, and the clone runs its
 * own Fuse sequence, which waits, calls Explode and destroys the clone. The item in hand stays
 * where it is and never lights its own fuse here. Explode can also be called directly, and
 * exploded_ keeps the damage from being dealt twice.
 */
#include "platform/kit/weapons/KitGrenade.h"

#include <algorithm>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Instantiate.h"
#include "platform/core/Log.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/kit/character/KitCharacter.h"
#include "platform/kit/character/KitHealth.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace platform {

void KitGrenade::Fields(FieldList<KitGrenade>& f) {
    f.Inherit<KitItem>();
    f("FuseTime", &KitGrenade::FuseTime);
    f("ExplosionRadius", &KitGrenade::ExplosionRadius);
    f("ExplosionDamage", &KitGrenade::ExplosionDamage);
    f("ExplosionForce", &KitGrenade::ExplosionForce);
    f("ThrowSpeed", &KitGrenade::ThrowSpeed);
    f("HitLayers", &KitGrenade::HitLayers);
}
CD_COMPONENT(KitGrenade);

KitGrenade* KitGrenade::Throw(const Vec3& position, const Vec3& velocity) {
    if (ItemQuantity <= 0) return nullptr;
    --ItemQuantity;
    GameObject* clone = Instantiate(gameObject(), position, transform()->rotation());
    if (!clone) return nullptr;
    // The grenade being copied may be switched off, as the inventory does with items not in hand,
    // and the live one must be active.
    clone->SetActive(true);
    auto* live = clone->GetComponent<KitGrenade>();
    if (!live) return nullptr;
    live->Owner = Owner;
    live->IsEquiped = false;
    // A collider and a body are added only where the object has none, so a prefab's own shape and
    // mass are kept.
    if (!clone->GetComponent<SphereCollider>()) clone->AddComponent<SphereCollider>()->radius = 0.08f;
    Rigidbody* rb = clone->GetComponent<Rigidbody>();
    if (!rb) {
        rb = clone->AddComponent<Rigidbody>();
        rb->mass = 0.4f;
    }
    rb->SetVelocity(velocity);
    live->StartSequence(live->Fuse());
    return live;
}

bool KitGrenade::Use() {
    const Transform* basis = Owner ? Owner->transform() : transform();
    const Vec3 fwd = basis->forward();
    // Starts half a unit ahead of the owner at about head height. With a level forward the added
    // 0.4 tilts the throw up by about 22 degrees, and normalizing keeps the speed at exactly
    // ThrowSpeed.
    return Throw(basis->position() + Vec3(0, 1.6f, 0) + fwd * 0.5f,
                 (glm::normalize(fwd + Vec3(0, 0.4f, 0))) * ThrowSpeed) != nullptr;
}

Sequence KitGrenade::Fuse() {
    co_await WaitForSeconds{FuseTime};
    Explode();
    Destroy(gameObject());
}

int KitGrenade::Explode() {
    if (exploded_) return 0;
    // Set before any damage or callback, so a handler that calls Explode again gets 0 instead of a
    // second blast.
    exploded_ = true;
    const Vec3 centre = transform()->position();
    const float r = std::max(0.01f, ExplosionRadius);
    std::vector<KitHealth*> hurt;
    std::vector<Rigidbody*> pushed;
    for (Collider* c : Physics::OverlapSphere(centre, r, HitLayers, QueryTriggerInteraction::Ignore)) {
        if (c->gameObject() == gameObject()) continue;
        const Vec3 p = c->transform()->position();
        // Distance is taken to the collider's origin, which can lie outside the sphere although
        // its shape overlaps it, hence the clamp. With radius 6, an origin 3 away gives 0.5, so
        // 150 damage becomes 75.
        const float falloff = std::clamp(1.0f - glm::length(p - centre) / r, 0.0f, 1.0f);
        // A character may have several colliders under one health; the first one returned sets the
        // damage and the rest are ignored.
        if (KitHealth* h = c->gameObject()->GetComponentInParent<KitHealth>();
            h && std::find(hurt.begin(), hurt.end(), h) == hurt.end()) {
            hurt.push_back(h);
            h->DoDamage(ExplosionDamage * falloff, p);
        }
        if (Rigidbody* rb = c->attachedRigidbody();
            rb && !rb->isKinematic && std::find(pushed.begin(), pushed.end(), rb) == pushed.end()) {
            pushed.push_back(rb);
            // The half-unit lift tips the push upwards and gives a direction even to a body right
            // at the centre. The length test covers the one spot where the sum is zero, which
            // cannot be normalized.
            Vec3 away = p - centre + Vec3(0, 0.5f, 0);
            if (glm::dot(away, away) > 1e-8f) {
                rb->AddForce(glm::normalize(away) * ExplosionForce * falloff, ForceMode::Impulse);
            }
        }
    }
    OnExploded();
    OnExplosion.Invoke(*this);
    return static_cast<int>(hurt.size());
}

}  // namespace platform
