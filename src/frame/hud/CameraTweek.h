#pragma once
// Sways its object (a camera, or anything) sideways and back for ever, under the tween id "CamAni".
#include "platform/core/Component.h"
#include "platform/tween/Ease.h"

namespace platform {
template <class T>
class FieldList;
}

namespace game {

class CameraTweek : public platform::Component {
public:
    static constexpr const char* kTweenId = "CamAni";

    // Sideways travel along world x.
    float X = 0;
    float duration = 2;
    // The ease of each swing.
    platform::Ease loopType = platform::Ease::InOutSine;

    void Start() override;
    void OnDisable() override;
    static void Fields(platform::FieldList<CameraTweek>& f);
};

}  // namespace game
