/*
 * Sets up and sizes the character's capsule collider. Awake finds or adds the collider and fills
 * in missing materials before applying the standing size and the slip material. Later calls to
 * Resize and the material setters act on that same collider.
 */
#include "platform/kit/character/KitCapsule.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/data/ComponentRegistry.h"

namespace platform {

void KitCapsule::Fields(FieldList<KitCapsule>& f) {
    f("capsule", &KitCapsule::capsule);
    f("slip", &KitCapsule::slip);
    f("noslip", &KitCapsule::noslip);
    f("height", &KitCapsule::height);
    f("radius", &KitCapsule::radius);
    f("crouchScale", &KitCapsule::crouchScale);
}
CD_COMPONENT(KitCapsule);

void KitCapsule::Awake() {
    if (!capsule) capsule = GetComponent<CapsuleCollider>();
    if (!capsule) capsule = gameObject()->AddComponent<CapsuleCollider>();
    // Without designer materials the two behaviours still hold: frictionless and fully gripping.
    if (!slip) {
        slip = std::make_shared<PhysicMaterial>();
        slip->name = "slip";
        slip->dynamicFriction = slip->staticFriction = 0;
        slip->frictionCombine = PhysicMaterialCombine::Minimum;
    }
    if (!noslip) {
        noslip = std::make_shared<PhysicMaterial>();
        noslip->name = "noslip";
        noslip->dynamicFriction = noslip->staticFriction = 1;
        noslip->frictionCombine = PhysicMaterialCombine::Maximum;
    }
    Resize(false);
    SetSlip();
}

void KitCapsule::SetSlip() {
    if (capsule) capsule->sharedMaterial = slip;
}

void KitCapsule::SetNoSlip() {
    if (capsule) capsule->sharedMaterial = noslip;
}

void KitCapsule::Resize(bool crouched) {
    if (!capsule) return;
    // A capsule ends in two half spheres, so it cannot be lower than twice its radius. The
    // fallback overwrites the fields, so later calls use the corrected size without warning again.
    if (height < 2 * radius || radius <= 0) {
        Log::Warning("{}: capsule of height {} and radius {} is impossible; using 1.8 and 0.3", name(),
                     height, radius);
        height = 1.8f;
        radius = 0.3f;
    }
    crouched_ = crouched;
    // The floor is a plain sphere: 1.8 * 0.6 gives 1.08, well above the 0.6 that a radius of 0.3
    // needs.
    const float h = crouched ? std::max(2 * radius, height * crouchScale) : height;
    capsule->height = h;
    capsule->radius = radius;
    capsule->direction = 1;
    // Half the height up keeps the bottom at the feet, so crouching lowers only the top.
    capsule->center = Vec3(0, h * 0.5f, 0);
}

}  // namespace platform
