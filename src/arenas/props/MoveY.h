#pragma once
// Bobs its object up and down for ever: yValue metres over duration seconds each way.
#include "platform/core/Component.h"
#include "platform/data/Fields.h"
#include "platform/tween/Ease.h"

namespace game {

class MoveY : public platform::Component {
public:
    float yValue = 0;
    float duration = 0;
    platform::Ease ease = platform::Ease::InOutSine;

    void Start() override;
    static void Fields(platform::FieldList<MoveY>& f);
};

}  // namespace game
