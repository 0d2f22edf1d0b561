/*
 * Lists the fields of the light and fog component for the registry and picks the settings in
 * force, with one shared static default when none is running, so callers of Active need no null
 * check.
 */
#include "platform/render/RenderSettings.h"

#include "platform/core/Engine.h"
#include "platform/data/ComponentRegistry.h"

namespace platform {

void RenderSettings::Fields(FieldList<RenderSettings>& f) {
    f("ambientLight", &RenderSettings::ambientLight);
    f("fog", &RenderSettings::fog);
    f("fogColor", &RenderSettings::fogColor);
    f("fogStartDistance", &RenderSettings::fogStartDistance);
    f("fogEndDistance", &RenderSettings::fogEndDistance);
}
CD_COMPONENT(RenderSettings);

const RenderSettings& RenderSettings::Active() {
    static const RenderSettings defaults;
    const RenderSettings* found = RunningSet<RenderSettings>::Oldest();
    return found ? *found : defaults;
}

}  // namespace platform
