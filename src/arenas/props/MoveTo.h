#pragma once
// A shuttle: it waits at its first end, travels to the other, waits there and comes back, for ever.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/data/Fields.h"

namespace game {

class MoveTo : public platform::Component {
public:
    // Closer than this to an end counts as arrived.
    static constexpr float kArrived = 0.5f;

    platform::Ref<platform::Transform> pointA, pointB;
    float OutSpeed = 2;  // A to B, metres per second
    float InSpeed = 5;   // B to A
    float InDelay = 1;   // pause at B
    float OutDelay = 2;  // pause at A
    platform::Vec3 targetPos{0};
    float targetSpeed = 0;
    bool takeAction = false;  // heading for, or waiting at, B
    bool shouldMove = true;

    void Start() override;
    void Update() override;
    static void Fields(platform::FieldList<MoveTo>& f);

private:
    platform::Sequence Pause(float seconds);

    // Where it is heading this frame; a kinematic platform only gets there at the next physics step.
    platform::Vec3 at_{0};
};

}  // namespace game
