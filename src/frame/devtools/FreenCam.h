#pragma once
// A fly-through camera for looking round the city: WASD/arrows, Q/E along its own up, R/F (Page Up /
// Page Down) along the world's up, Shift for speed, right mouse button to look, the wheel to dolly.
#include "platform/core/Component.h"

namespace platform {
template <class T>
class FieldList;
}

namespace game {

class FreenCam : public platform::Component {
public:
    float movementSpeed = 10;
    float fastMovementSpeed = 100;
    float freeLookSensitivity = 3;
    float zoomSensitivity = 10;
    float fastZoomSensitivity = 50;
    bool looking = false;

    void Update() override;
    void OnDisable() override;
    void StartLooking();
    void StopLooking();

    static void Fields(platform::FieldList<FreenCam>& f);
};

}  // namespace game
