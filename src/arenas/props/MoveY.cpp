/*
 * Leaves the bobbing to a tween begun once in Start, so there is no per-frame code here.
 */
#include "arenas/props/MoveY.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/tween/Tween.h"

namespace game {

using namespace platform;

void MoveY::Fields(FieldList<MoveY>& f) {
    f("yValue", &MoveY::yValue);
    f("duration", &MoveY::duration);
    f("ease", &MoveY::ease);
}
CD_COMPONENT(MoveY);

void MoveY::Start() {
    // The end height is relative: from a local y of 1, a yValue of 0.5 swings it between 1 and
    // 1.5.
    Tweens::LocalMoveY(transform(), transform()->localPosition().y + yValue, duration)
        .SetEase(ease)
        .SetLoops(-1, LoopType::Yoyo);
}

}  // namespace game
