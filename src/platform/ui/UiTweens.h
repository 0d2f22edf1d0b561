#pragma once
// Tweens of UI values on top of the generic value tween: they take the usual settings (ease, delay,
// loops, id, callbacks), end quietly when their target is destroyed, and Tweens::KillTarget(target)
// kills them.
#include "platform/tween/Tween.h"

namespace platform {
class CanvasGroup;
class Image;
}  // namespace platform

namespace platform::ui {

// Fades a canvas group's alpha to `to` (0..1). Only the alpha changes: callers switch interactable and
// blocksRaycasts themselves, typically when the fade completes.
Tween Fade(CanvasGroup* group, float to, float duration);
// Animates an image's fill amount to `to` (0..1).
Tween FillAmount(Image* image, float to, float duration);

}  // namespace platform::ui
