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
    Light* found = nullptr;
    for (Light* l : RunningSet<Light>::All()) {
        if (!found || l->gameObject()->creationRank() < found->gameObject()->creationRank()) found = l;
    }
    return found;
}

Vec3 Light::direction() const {
    return transform()->forward();
}

}  // namespace platform
