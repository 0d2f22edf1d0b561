/*
 * Turns the object a little each frame, in step with the frame time so that the rate does not
 * depend on the frame rate.
 */
#include "arenas/props/Rotate.h"

#include <glm/gtc/quaternion.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/data/ComponentRegistry.h"

namespace game {

using namespace platform;

void Rotate::Fields(FieldList<Rotate>& f) {
    f("speed", &Rotate::speed);
}
CD_COMPONENT(Rotate);

void Rotate::Update() {
    const float radians = glm::radians(speed * Time::deltaTime());
    Transform* t = transform();
    // Multiplying on the right turns about the local axis; at speed 10, a 0.1 s frame adds 1
    // degree.
    t->SetLocalRotation(t->localRotation() * glm::angleAxis(radians, Vec3(0, 0, 1)));
}

}  // namespace game
