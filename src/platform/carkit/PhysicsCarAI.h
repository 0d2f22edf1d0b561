#pragma once
// The car-physics kit's AI driver: drives its PhysicsCar after a target (chase mode), slowing to stop
// within stopFollowDistance of it, and backing out when it is stuck against something. It hands the
// car its input each physics step through PhysicsCar::OverrideInputs.
//
// Game hook: ChaseNavigationStep(distance) runs in every chase step in which the car is not reversing
// (the police crew hand-over uses it); it is virtual and also raises OnChaseNavigationStep.
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/data/Fields.h"

namespace platform {

class PhysicsCar;

enum class PhysicsCarAIMode { Idle, ChaseTarget };

template <>
struct EnumInfo<PhysicsCarAIMode> {
    static constexpr const char* name = "PhysicsCarAIMode";
    static constexpr std::pair<PhysicsCarAIMode, const char*> entries[] = {
        {PhysicsCarAIMode::Idle, "Idle"}, {PhysicsCarAIMode::ChaseTarget, "ChaseTarget"}};
};

class PhysicsCarAI : public Component {
public:
    Ref<PhysicsCar> carController;  // found on the object when not set
    PhysicsCarAIMode navigationMode = PhysicsCarAIMode::ChaseTarget;
    Ref<Transform> targetChase;
    float detectorRadius = 250;      // the target is chased while it is this close
    float stopFollowDistance = 10;   // the car stops when it is this close to the target
    float maximumSpeed = 110;        // km/h while chasing
    float approachDeceleration = 5;  // m/s^2 the AI plans its stop with
    float stuckSpeed = 2;            // km/h below which a driving car counts as stuck
    float stuckTime = 1.5f;          // seconds stuck before backing out
    float reverseTime = 1.5f;        // seconds of backing out

    Event<float> OnChaseNavigationStep;

    // Game hook, see above.
    virtual void ChaseNavigationStep(float distanceToTarget);

    bool reversing() const { return reversing_; }
    float distanceToTarget() const { return distance_; }

    void Awake() override;
    void FixedUpdate() override;
    void OnDisable() override;
    static void Fields(FieldList<PhysicsCarAI>& f);

private:
    void Drive(float throttle, float brake, float steer, float handbrake);
    bool reversing_ = false;
    float stuckTimer_ = 0;
    float reverseTimer_ = 0;
    float distance_ = 0;
};

}  // namespace platform
