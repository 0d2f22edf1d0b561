#pragma once
// Hides the course's continue button when the scene starts.
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/data/Fields.h"

namespace platform {
class Button;
}

namespace game {

class CheckpointUI : public platform::Component {
public:
    platform::Ref<platform::Button> button;

    void Start() override;
    static void Fields(platform::FieldList<CheckpointUI>& f);
};

}  // namespace game
