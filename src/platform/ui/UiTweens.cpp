#include "platform/ui/UiTweens.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"

namespace platform::ui {

Tween Fade(CanvasGroup* group, float to, float duration) {
    if (!group) {
        Log::Warning("fade not started: no canvas group");
        return {};
    }
    // The group is the tween's lifetime owner, so the raw pointer is only used while it lives.
    return Tweens::To<float>([group] { return group->alpha; }, [group](float v) { group->alpha = v; },
                             std::clamp(to, 0.0f, 1.0f), duration, group);
}

Tween FillAmount(Image* image, float to, float duration) {
    if (!image) {
        Log::Warning("fill tween not started: no image");
        return {};
    }
    return Tweens::To<float>([image] { return image->fillAmount; },
                             [image](float v) { image->fillAmount = v; }, std::clamp(to, 0.0f, 1.0f),
                             duration, image);
}

}  // namespace platform::ui
