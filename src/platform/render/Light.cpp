#include "platform/render/Light.h"

#include "platform/core/Engine.h"
#include "platform/data/ComponentRegistry.h"

namespace platform {

void Light::Fields(FieldList<Light>& f) {
    f("color", &Light::color);
    f("intensity", &Light::intensity);
}
CD_COMPONENT(Light);

Light* Light::Sun() {
    if (!Engine::Exists()) return nullptr;
    for (Light* l : Engine::Get().FindObjectsOfType<Light>()) {
        if (l->enabled()) return l;
    }
    return nullptr;
}

Vec3 Light::direction() const {
    return transform()->forward();
}

}  // namespace platform
