#pragma once
// One frame of driver input for a PhysicsCar. A controller (the player's input mapping, an AI) fills
// it and hands it over with PhysicsCar::OverrideInputs; the car then ignores its own input reading.
#include "platform/core/Math.h"
#include "platform/data/Fields.h"

namespace platform {

struct PhysicsCarInputs {
    float throttleInput = 0;   // 0..1
    float brakeInput = 0;      // 0..1
    float steerInput = 0;      // -1 (left) .. 1 (right)
    float clutchInput = 0;     // 0..1
    float handbrakeInput = 0;  // 0..1
    float boostInput = 0;      // 0..1
    int gearInput = 0;         // requested gear for manual shifting; 0 leaves the automatic box alone
    Vec2 orbitInput{0, 0};     // camera orbit, degrees this frame
    float scrollInput = 0;     // camera zoom

    static void Fields(FieldList<PhysicsCarInputs>& f) {
        f("throttleInput", &PhysicsCarInputs::throttleInput);
        f("brakeInput", &PhysicsCarInputs::brakeInput);
        f("steerInput", &PhysicsCarInputs::steerInput);
        f("clutchInput", &PhysicsCarInputs::clutchInput);
        f("handbrakeInput", &PhysicsCarInputs::handbrakeInput);
        f("boostInput", &PhysicsCarInputs::boostInput);
        f("gearInput", &PhysicsCarInputs::gearInput);
        f("orbitInput", &PhysicsCarInputs::orbitInput);
        f("scrollInput", &PhysicsCarInputs::scrollInput);
    }
};

}  // namespace platform
