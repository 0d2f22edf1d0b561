/*
 * Maps linear progress to eased progress by handling the two ends itself and passing everything
 * between them to the glm function for the chosen curve. It keeps no state, so equal input gives
 * equal output.
 */
#include "platform/tween/Ease.h"

#include <glm/gtx/easing.hpp>

namespace platform {

// The first test is written as a negation so that NaN, which fails every comparison, also returns
// 0 and never reaches glm.
float EaseValue(Ease ease, float t) {
    // The curves are glm's. The ends are pinned because some of them miss them slightly (InOutExpo)
    // and they assert on input outside [0, 1].
    if (!(t > 0.0f)) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    // In curves start slowly and Out curves end slowly: at t = 0.5 InQuad gives 0.25 and OutQuad
    // gives 0.75.
    switch (ease) {
        case Ease::Linear:
            return glm::linearInterpolation(t);
        case Ease::InSine:
            return glm::sineEaseIn(t);
        case Ease::OutSine:
            return glm::sineEaseOut(t);
        case Ease::InOutSine:
            return glm::sineEaseInOut(t);
        case Ease::InQuad:
            return glm::quadraticEaseIn(t);
        case Ease::OutQuad:
            return glm::quadraticEaseOut(t);
        case Ease::InOutQuad:
            return glm::quadraticEaseInOut(t);
        case Ease::InCubic:
            return glm::cubicEaseIn(t);
        case Ease::OutCubic:
            return glm::cubicEaseOut(t);
        case Ease::InOutCubic:
            return glm::cubicEaseInOut(t);
        case Ease::InQuart:
            return glm::quarticEaseIn(t);
        case Ease::OutQuart:
            return glm::quarticEaseOut(t);
        case Ease::InOutQuart:
            return glm::quarticEaseInOut(t);
        case Ease::InQuint:
            return glm::quinticEaseIn(t);
        case Ease::OutQuint:
            return glm::quinticEaseOut(t);
        case Ease::InOutQuint:
            return glm::quinticEaseInOut(t);
        case Ease::InExpo:
            return glm::exponentialEaseIn(t);
        case Ease::OutExpo:
            return glm::exponentialEaseOut(t);
        case Ease::InOutExpo:
            return glm::exponentialEaseInOut(t);
        case Ease::InCirc:
            return glm::circularEaseIn(t);
        case Ease::OutCirc:
            return glm::circularEaseOut(t);
        case Ease::InOutCirc:
            return glm::circularEaseInOut(t);
        // Results here can leave [0, 1], so callers must not use them as a bounded fraction: at t
        // = 0.5 InBack gives about -0.088 and OutBack about 1.088.
        case Ease::InBack:
            return glm::backEaseIn(t);
        case Ease::OutBack:
            return glm::backEaseOut(t);
        case Ease::InOutBack:
            return glm::backEaseInOut(t);
        case Ease::InElastic:
            return glm::elasticEaseIn(t);
        case Ease::OutElastic:
            return glm::elasticEaseOut(t);
        case Ease::InOutElastic:
            return glm::elasticEaseInOut(t);
        case Ease::InBounce:
            return glm::bounceEaseIn(t);
        case Ease::OutBounce:
            return glm::bounceEaseOut(t);
        // Each half is stretched to the full range and scaled back: t = 0.25 feeds 0.5 to the in
        // half, and t = 0.75 feeds 0.5 to the out half. Both halves give 0.5 at t = 0.5, so the
        // curve has no jump there.
        case Ease::InOutBounce:
            // glm 0.9.9's bounceEaseInOut starts its first half from the wrong end (0.5 at t = 0), so
            // it is put together from glm's in and out halves instead.
            return t < 0.5f ? 0.5f * glm::bounceEaseIn(2.0f * t)
                            : 0.5f * glm::bounceEaseOut(2.0f * t - 1.0f) + 0.5f;
    }
    // Reached only for a value that is none of the enumerators, such as a bad cast; it then acts
    // as Linear.
    return t;
}

}  // namespace platform
