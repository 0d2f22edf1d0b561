/*
 * Draws a random start index into the shared colour list and writes the colours onto the
 * renderers' materials. Awake does the first painting; OnDisable then leaves a flag, so OnEnable
 * repaints a returning car but not one that Awake has just painted.
 */
#include "vehicles/car/CarModelColor.h"

#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/render/MeshRenderer.h"
#include "vehicles/car/CarColorSO.h"

namespace game {

using namespace platform;

void CarModelColor::CarMaterial::Fields(FieldList<CarMaterial>& f) {
    f("renderers", &CarMaterial::renderers);
}

void CarModelColor::Fields(FieldList<CarModelColor>& f) {
    f("CarMaterials", &CarModelColor::CarMaterials);
    f("carColor", &CarModelColor::carColor);
}
CD_COMPONENT(CarModelColor);

void CarModelColor::Awake() {
    PaintAtRandom();
}

void CarModelColor::OnEnable() {
    if (wasDisabled_) PaintAtRandom();
    wasDisabled_ = false;
}

void CarModelColor::OnDisable() {
    wasDisabled_ = true;
}

void CarModelColor::PaintAtRandom() {
    if (!carColor || carColor->colors.empty()) {
        Log::Warning("CarModelColor {}: no colours to paint with", gameObject()->name);
        return;
    }
    Paint(platform::Random::Index(static_cast<int>(carColor->colors.size())));
}

void CarModelColor::Paint(int first) {
    if (!carColor || carColor->colors.empty()) return;
    const std::size_t n = carColor->colors.size();
    first_ = first;
    for (std::size_t i = 0; i < CarMaterials.size(); ++i) {
        // The modulo lets a car have more materials than the list has colours: with 3 colours and
        // first = 2, materials 0, 1 and 2 take colours 2, 0 and 1.
        const Color c = carColor->colors[(static_cast<std::size_t>(first) + i) % n];
        for (const Ref<MeshRenderer>& r : CarMaterials[i].renderers)
            if (r) r->material.color = c;
    }
}

}  // namespace game
