/*
 * Ages its object every frame and destroys it when the lifetime runs out or a timed distance check
 * finds it too far from the reference, whichever comes first.
 */
#include "platform/kit/character/KitAutoDestroy.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/data/ComponentRegistry.h"

namespace platform {

void KitAutoDestroy::Fields(FieldList<KitAutoDestroy>& f) {
    f("DestroyWhenFar", &KitAutoDestroy::DestroyWhenFar);
    f("DestroyDistance", &KitAutoDestroy::DestroyDistance);
    f("CheckInterval", &KitAutoDestroy::CheckInterval);
    f("Lifetime", &KitAutoDestroy::Lifetime);
    f("reference", &KitAutoDestroy::reference);
}
CD_COMPONENT(KitAutoDestroy);

void KitAutoDestroy::Update() {
    if (destroying_) return;
    const float dt = Time::deltaTime();
    age_ += dt;
    if (Lifetime > 0 && age_ >= Lifetime) {
        destroying_ = true;
        Destroy(gameObject());
        return;
    }
    if (!DestroyWhenFar) return;
    timer_ -= dt;
    if (timer_ > 0) return;
    // timer_ starts at 0, so the first check comes at once and later ones wait CheckInterval
    // seconds. It is reset before the lookup, so a missing player is searched for again only at
    // the next check.
    timer_ = CheckInterval;
    if (!reference) {
        if (GameObject* p = Engine::Get().FindWithTag("Player")) reference = p->transform();
    }
    const Transform* r = reference.get();
    if (!r) return;
    const Vec3 d = r->position() - transform()->position();
    // Comparing squares spares a square root: a distance of 150 becomes a limit of 22500.
    if (glm::dot(d, d) > DestroyDistance * DestroyDistance) {
        destroying_ = true;
        Destroy(gameObject());
    }
}

}  // namespace platform
