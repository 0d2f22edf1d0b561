#pragma once
// Spins its object about its own forward axis.
#include "platform/core/Component.h"
#include "platform/data/Fields.h"

namespace game {

class Rotate : public platform::Component {
public:
    float speed = 10;  // degrees per second

    void Update() override;
    static void Fields(platform::FieldList<Rotate>& f);
};

}  // namespace game
