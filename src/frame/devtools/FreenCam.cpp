/*
 * Moves and turns its own transform from keyboard and mouse in each Update, in a fixed order:
 * keys, mouse look, wheel, then the right button. A press or release of that button therefore
 * affects the look from the next Update on. StartLooking and StopLooking change the looking flag
 * and the cursor lock together.
 */
#include "frame/devtools/FreenCam.h"

#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/input/Input.h"

namespace game {

using namespace platform;

void FreenCam::Fields(FieldList<FreenCam>& f) {
    f("movementSpeed", &FreenCam::movementSpeed);
    f("fastMovementSpeed", &FreenCam::fastMovementSpeed);
    f("freeLookSensitivity", &FreenCam::freeLookSensitivity);
    f("zoomSensitivity", &FreenCam::zoomSensitivity);
    f("fastZoomSensitivity", &FreenCam::fastZoomSensitivity);
    f("looking", &FreenCam::looking);
}
CD_COMPONENT(FreenCam);

void FreenCam::Update() {
    Transform* t = transform();
    const bool fast = Input::GetKey(KeyCode::LeftShift) || Input::GetKey(KeyCode::RightShift);
    // Scaling by frame time keeps the speed the same at any frame rate: at 10 units a second a
    // 0.02 s frame moves 0.2, and at 100 it moves 2.
    const float step = (fast ? fastMovementSpeed : movementSpeed) * Time::deltaTime();
    // The keys add up in this local copy, so opposite keys cancel out.
    Vec3 p = t->position();
    if (Input::GetKey(KeyCode::A) || Input::GetKey(KeyCode::LeftArrow)) p -= t->right() * step;
    if (Input::GetKey(KeyCode::D) || Input::GetKey(KeyCode::RightArrow)) p += t->right() * step;
    if (Input::GetKey(KeyCode::W) || Input::GetKey(KeyCode::UpArrow)) p += t->forward() * step;
    if (Input::GetKey(KeyCode::S) || Input::GetKey(KeyCode::DownArrow)) p -= t->forward() * step;
    if (Input::GetKey(KeyCode::Q)) p += t->up() * step;
    if (Input::GetKey(KeyCode::E)) p -= t->up() * step;
    if (Input::GetKey(KeyCode::R) || Input::GetKey(KeyCode::PageUp)) p += Vec3(0, 1, 0) * step;
    if (Input::GetKey(KeyCode::F) || Input::GetKey(KeyCode::PageDown)) p -= Vec3(0, 1, 0) * step;
    t->SetPosition(p);

    if (looking) {
        const Vec3 e = t->localEulerAngles();
        const float x = e.x - Input::GetAxis("Mouse Y") * freeLookSensitivity;
        const float y = e.y + Input::GetAxis("Mouse X") * freeLookSensitivity;
        // Writing z as 0 removes any roll.
        t->SetLocalEulerAngles({x, y, 0});
    }

    // The wheel moves a fixed distance per notch, whatever the frame time.
    const float scroll = Input::mouseScrollDelta().y;
    if (scroll != 0) {
        // The position is read again because the keys have just changed it, and forward already
        // includes this frame's look.
        t->SetPosition(t->position() +
                       t->forward() * scroll * (fast ? fastZoomSensitivity : zoomSensitivity));
    }

    if (Input::GetMouseButtonDown(1)) {
        StartLooking();
    } else if (Input::GetMouseButtonUp(1)) {
        StopLooking();
    }
}

void FreenCam::OnDisable() {
    // Releases the cursor even when the component goes off with the right button still held, as
    // Update would then miss the release.
    StopLooking();
}

void FreenCam::StartLooking() {
    looking = true;
    Input::SetCursorLocked(true);
}

void FreenCam::StopLooking() {
    looking = false;
    Input::SetCursorLocked(false);
}

}  // namespace game
