/*
 * Lists a surface material's fields for data files and works out the friction and bounciness of
 * two touching surfaces. Both results go through Combine, with the default material standing in
 * for a null one.
 */
#include "platform/physics/PhysicMaterial.h"

#include <algorithm>

namespace platform {

void PhysicMaterial::Fields(FieldList<PhysicMaterial>& f) {
    f("name", &PhysicMaterial::name);
    f("dynamicFriction", &PhysicMaterial::dynamicFriction);
    f("staticFriction", &PhysicMaterial::staticFriction);
    f("bounciness", &PhysicMaterial::bounciness);
    f("frictionCombine", &PhysicMaterial::frictionCombine);
    f("bounceCombine", &PhysicMaterial::bounceCombine);
}

const PhysicMaterial& PhysicMaterial::Default() {
    static const PhysicMaterial m;
    return m;
}

namespace {
float Combine(float a, float b, PhysicMaterialCombine ma, PhysicMaterialCombine mb) {
    switch (std::max(ma, mb)) {
        case PhysicMaterialCombine::Average:
            return (a + b) * 0.5f;
        case PhysicMaterialCombine::Minimum:
            return std::min(a, b);
        case PhysicMaterialCombine::Multiply:
            return a * b;
        case PhysicMaterialCombine::Maximum:
            return std::max(a, b);
    }
    // Reached only by a mode outside the enumeration, which is averaged.
    return (a + b) * 0.5f;
}
}  // namespace

float PhysicMaterial::CombinedFriction(const PhysicMaterial* a, const PhysicMaterial* b) {
    const PhysicMaterial& x = a ? *a : Default();
    const PhysicMaterial& y = b ? *b : Default();
    // Negative friction is cut to 0, but there is no upper limit. A material of 0.1 against null
    // averages with the default 0.6 to 0.35.
    return std::max(0.0f,
                    Combine(x.dynamicFriction, y.dynamicFriction, x.frictionCombine, y.frictionCombine));
}

float PhysicMaterial::CombinedBounciness(const PhysicMaterial* a, const PhysicMaterial* b) {
    const PhysicMaterial& x = a ? *a : Default();
    const PhysicMaterial& y = b ? *b : Default();
    // Unlike friction, this is also capped at 1.
    return std::clamp(Combine(x.bounciness, y.bounciness, x.bounceCombine, y.bounceCombine), 0.0f, 1.0f);
}

}  // namespace platform
