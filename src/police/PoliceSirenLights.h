#pragma once
// The light bar of a police car: its red and blue lamps flash in turn.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace platform {
class MeshRenderer;
template <class T>
class FieldList;
}  // namespace platform

namespace game {

class PoliceSirenLights : public platform::Component {
public:
    platform::Ref<platform::MeshRenderer> redLamp;
    platform::Ref<platform::MeshRenderer> blueLamp;
    float period = 0.5f;  // seconds for one red and one blue flash
    platform::Color redOn{1, 0.1f, 0.1f, 1};
    platform::Color blueOn{0.15f, 0.3f, 1, 1};
    platform::Color off{0.05f, 0.02f, 0.02f, 1};

    void Update() override;
    static void Fields(platform::FieldList<PoliceSirenLights>& f);
};

}  // namespace game
