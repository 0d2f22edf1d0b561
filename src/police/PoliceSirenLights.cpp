/*
 * Swaps the emission colour of two lamp materials each frame, taking the phase from the global
 * clock.
 */
#include "police/PoliceSirenLights.h"

#include <cmath>

#include "platform/core/Time.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/render/MeshRenderer.h"

namespace game {

using namespace platform;

CD_COMPONENT(PoliceSirenLights);

void PoliceSirenLights::Fields(FieldList<PoliceSirenLights>& f) {
    f("redLamp", &PoliceSirenLights::redLamp);
    f("blueLamp", &PoliceSirenLights::blueLamp);
    f("period", &PoliceSirenLights::period);
    f("redOn", &PoliceSirenLights::redOn);
    f("blueOn", &PoliceSirenLights::blueOn);
    f("off", &PoliceSirenLights::off);
}

void PoliceSirenLights::Update() {
    // A zero period would make fmod return NaN, so 0.5 stands in.
    const float p = period > 0 ? period : 0.5f;
    // With period 0.5, time 1.1 leaves 0.1, below 0.25: red; 1.3 leaves 0.3: blue.
    const bool redPhase = std::fmod(static_cast<float>(Time::time()), p) < p / 2;
    if (MeshRenderer* r = redLamp.get()) r->material.emission = redPhase ? redOn : off;
    if (MeshRenderer* b = blueLamp.get()) b->material.emission = redPhase ? off : blueOn;
}

}  // namespace game
