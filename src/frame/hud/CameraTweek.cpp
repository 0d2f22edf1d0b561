/*
 * Starts one endless tween from the object's position at Start and kills it by id on disable. The
 * target is fixed at that moment: with a start x of 3 and X of 2 it swings between 3 and 5, and at
 * a duration of 2 the round trip takes 4 seconds.
 */
#include "frame/hud/CameraTweek.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/tween/Tween.h"

namespace game {

using namespace platform;

CD_COMPONENT(CameraTweek);

void CameraTweek::Fields(FieldList<CameraTweek>& f) {
    f("X", &CameraTweek::X);
    f("duration", &CameraTweek::duration);
    f("loopType", &CameraTweek::loopType);
}

void CameraTweek::Start() {
    const Vec3 p = transform()->position();
    Tweens::Move(transform(), {p.x + X, p.y, p.z}, duration)
        .SetEase(loopType)
        .SetLoops(-1, LoopType::Yoyo)
        .SetId(kTweenId);
}

void CameraTweek::OnDisable() {
    Tweens::Kill(kTweenId);
}

}  // namespace game
