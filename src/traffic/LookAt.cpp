/*
 * Start takes the camera once and Update reads it every frame. With no camera, or at 35 units or
 * farther, Update returns early and the object keeps the rotation it last had.
 */
#include "traffic/LookAt.h"

#include "platform/core/Transform.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/render/Camera.h"

namespace game {

using namespace platform;

void LookAt::Fields(FieldList<LookAt>&) {}
CD_COMPONENT(LookAt);

void LookAt::Start() {
    cam = Camera::main();
}

void LookAt::Update() {
    Camera* c = cam.get();
    if (!c) return;
    Vec3 target = c->transform()->position();
    const Vec3 at = transform()->position();
    if (!(glm::length(target - at) < kFacingDistance)) return;
    target.y = at.y;  // turn about the vertical only
    transform()->LookAt(target);
}

}  // namespace game
