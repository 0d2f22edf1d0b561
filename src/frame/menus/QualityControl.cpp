/*
 * Logs the graphics memory size at start, and on request sets the quality level from it, using the
 * band number from Settings as the level.
 */
#include "frame/menus/QualityControl.h"

#include "frame/menus/Settings.h"
#include "platform/core/Log.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/SystemInfo.h"

namespace game {

using namespace platform;

CD_COMPONENT(QualityControl);

void QualityControl::Fields(FieldList<QualityControl>&) {}

void QualityControl::Start() {
    Log::Info("Graphics memory size: {} MB", SystemInfo::graphicsMemorySize());
}

int QualityControl::QualityForMemory(int megabytes) {
    int band = -1;
    Settings::QualityForMemory(megabytes, &band);
    // At 3000 MB this gives band 2, so level 2, where Settings itself would pick level 3.
    return band < 0 ? 0 : band;
}

void QualityControl::SwitchQualityLevel() {
    QualitySettings::SetQualityLevel(QualityForMemory(SystemInfo::graphicsMemorySize()));
}

}  // namespace game
