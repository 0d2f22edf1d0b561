#pragma once
// Logs the device's graphics memory when it starts and offers its own choice of quality level by that
// memory, for a designer to bind (nothing in the game calls it).
#include "platform/core/Component.h"

namespace platform {
template <class T>
class FieldList;
}

namespace game {

class QualityControl : public platform::Component {
public:
    void Start() override;
    void SwitchQualityLevel();
    // Levels 0, 1, 2 and 3 for the four bands up to 6144 MB, 0 above.
    static int QualityForMemory(int megabytes);

    static void Fields(platform::FieldList<QualityControl>& f);
};

}  // namespace game
