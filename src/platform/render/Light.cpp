/*
 * Binds the light's colour and strength to field names, finds the running sun, and takes its
 * direction from the transform's forward axis.
 */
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
    return RunningSet<Light>::Oldest();
}

Vec3 Light::direction() const {
    return transform()->forward();
}

}  // namespace platform
