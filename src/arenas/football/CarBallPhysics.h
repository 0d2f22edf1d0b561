#pragma once
// The match ball: a physics ball that remembers the last car that touched it, gets an extra kick away
// from every car that hits it, sparks where it was hit and sounds the hit.
#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/data/Fields.h"

namespace platform {
class AudioClip;
class AudioSource;
class MinimapItem;
class PhysicsCar;
class Rigidbody;
}  // namespace platform

namespace game {

class CarBallPhysics : public platform::Component {
public:
    static constexpr float kEffectSeconds = 2;

    platform::Ref<platform::Rigidbody> rb;
    float force = 200;
    platform::Ref<platform::MinimapItem> someMinimapItem;
    platform::Ref<platform::PhysicsCar> carController;  // the last car that touched the ball
    std::shared_ptr<platform::AudioClip> Hitsound;
    std::shared_ptr<platform::AudioClip> CarHitSOund;
    platform::Ref<platform::AudioSource> audioSource;
    platform::Ref<platform::GameObject> hitEffect;

    void Awake() override;
    void OnCollisionEnter(const platform::Collision& collision) override;
    static void Fields(platform::FieldList<CarBallPhysics>& f);
};

}  // namespace game
