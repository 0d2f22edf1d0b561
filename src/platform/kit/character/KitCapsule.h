#pragma once
// The character's capsule: its size and the two surface materials it switches between. "slip" (no
// friction) keeps a walking character from sticking to walls; "noslip" holds it still while it is posed
// by an action (getting out of a vehicle).
#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/PhysicMaterial.h"

namespace platform {

template <class T>
class FieldList;

class KitCapsule : public Component {
public:
    Ref<CapsuleCollider> capsule;  // found on the object when empty
    std::shared_ptr<PhysicMaterial> slip;
    std::shared_ptr<PhysicMaterial> noslip;
    float height = 1.8f;
    float radius = 0.3f;
    // Fraction of the height kept while crouching.
    float crouchScale = 0.6f;

    void Awake() override;
    void SetSlip();
    void SetNoSlip();
    // Capsule standing on the object's origin (the feet), full or crouched.
    void Resize(bool crouched);
    bool isCrouched() const { return crouched_; }

    static void Fields(FieldList<KitCapsule>& f);

private:
    bool crouched_ = false;
};

}  // namespace platform
