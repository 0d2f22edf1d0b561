#pragma once
// Hands a character's body to physics: the capsule may tumble freely, and once it has come to rest the
// character gets up (BlendToAnim) and returns to Animated. A dead character stays Ragdolled.
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/data/Fields.h"
#include "platform/physics/Rigidbody.h"

namespace platform {

class KitCharacter;
class KitCapsule;

enum class RagdollState { Animated = 0, BlendToAnim = 1, Ragdolled = 2 };

template <>
struct EnumInfo<RagdollState> {
    static constexpr const char* name = "RagdollState";
    static constexpr std::pair<RagdollState, const char*> entries[] = {
        {RagdollState::Animated, "Animated"},
        {RagdollState::BlendToAnim, "BlendToAnim"},
        {RagdollState::Ragdolled, "Ragdolled"},
    };
};

class KitRagdoll : public Component {
public:
    RagdollState State = RagdollState::Animated;
    // The body counts as resting below these speeds (m/s, rad/s) for RestTime seconds.
    float RestSpeed = 0.3f;
    float RestAngularSpeed = 0.6f;
    float RestTime = 1.0f;
    float GetUpTime = 0.5f;

    Event<RagdollState> OnStateChanged;

    void SetState(RagdollState state);
    // Ragdolls with a push (an impulse in newton seconds).
    void Ragdoll(const Vec3& impulse);
    float restTimer() const { return rest_; }

    void Awake() override;
    void FixedUpdate() override;
    static void Fields(FieldList<KitRagdoll>& f);

private:
    void GetUp();
    Ref<Rigidbody> rb_;
    Ref<KitCharacter> character_;
    Ref<KitCapsule> capsule_;
    RigidbodyConstraints savedConstraints_ = RigidbodyConstraints::FreezeRotation;
    float rest_ = 0;
    float getUp_ = 0;
};

}  // namespace platform
