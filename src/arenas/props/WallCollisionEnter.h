#pragma once
// A wall that sounds whenever something hits it.
#include "platform/core/Component.h"
#include "platform/data/Fields.h"

namespace game {

class WallCollisionEnter : public platform::Component {
public:
    static constexpr float kVolume = 0.4f;

    void OnCollisionEnter(const platform::Collision& collision) override;
    static void Fields(platform::FieldList<WallCollisionEnter>& f);
};

}  // namespace game
