#pragma once
// A lift: while the player stands in its volume it carries them from its rest point to its destination,
// and when they step off it goes back. Each step on or off halts it for `duration` seconds first.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/data/Fields.h"

namespace platform {
class AudioSource;
}

namespace game {

class MoveWithPlatform : public platform::Component {
public:
    platform::Ref<platform::Transform> lift;  // what moves
    platform::Ref<platform::Transform> pointA, pointB;
    platform::Ref<platform::AudioSource> audioSource;
    float duration = 2;  // seconds of halt before each move
    float speed = 0;     // metres per second
    bool shouldMoveTo = false;
    platform::Vec3 targetPos{0};

    void Start() override;
    void Update() override;
    void OnTriggerEnter(platform::Collider& other) override;
    void OnTriggerExit(platform::Collider& other) override;
    static void Fields(platform::FieldList<MoveWithPlatform>& f);

private:
    // Every halt runs to its end; none cancels another, so the first to end lets the lift go.
    platform::Sequence Wait();

    // Where the lift is heading this frame; a kinematic platform only gets there at the next physics step.
    platform::Vec3 liftAt_{0};
};

}  // namespace game
