#pragma once
// Turns a roadside object (a sign, a billboard) to face the camera about the vertical axis while the
// camera is close.
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace platform {
class Camera;
template <class T>
class FieldList;
}  // namespace platform

namespace game {

class LookAt : public platform::Component {
public:
    static constexpr float kFacingDistance = 35;
    platform::Ref<platform::Camera> cam;  // the main camera, taken before the first frame

    void Start() override;
    void Update() override;
    static void Fields(platform::FieldList<LookAt>& f);
};

}  // namespace game
