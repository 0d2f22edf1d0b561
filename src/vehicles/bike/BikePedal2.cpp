/*
 * Each frame it turns the crank's own transform about its local X axis, then levels the two pedals
 * against the bike's up. The angle grows with the size of the throttle and with the speed as a
 * share of top speed, and the rear wheel's torque picks the direction. Levelling comes after the
 * turn, since the turn tips whatever the crank carries.
 */
#include "vehicles/bike/BikePedal2.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/kit/vehicle/KitMotorcycle.h"
#include "platform/physics/WheelCollider.h"

namespace game {

using namespace platform;

void BikePedal2::Fields(FieldList<BikePedal2>& f) {
    f("Bike", &BikePedal2::Bike);
    f("BackWheel", &BikePedal2::BackWheel);
    f("PedalRotateSpeed", &BikePedal2::PedalRotateSpeed);
    f("RightPedal", &BikePedal2::RightPedal);
    f("LeftPedal", &BikePedal2::LeftPedal);
    f("FootUpOrientator", &BikePedal2::FootUpOrientator);
    f("RightFootTarget", &BikePedal2::RightFootTarget);
    f("LeftFootTarget", &BikePedal2::LeftFootTarget);
}
CD_COMPONENT(BikePedal2);

void BikePedal2::Start() {
    // Without an orientator Update would return every frame, so the bike's transform fills in.
    if (!FootUpOrientator && Bike) FootUpOrientator = Bike->transform();
}

void BikePedal2::Update() {
    const KitMotorcycle* bike = Bike.get();
    const WheelCollider* wheel = BackWheel.get();
    if (!bike || !wheel || !RightPedal || !LeftPedal || !FootUpOrientator || !wheel->isGrounded()) return;
    const float top = bike->VehicleEngine.MaxVelocity;
    // A speed of 10 against a top speed of 40 gives 0.25; a top speed of zero gives no turn
    // instead of a division by zero.
    const float share = top > 0 ? bike->Speed() / top : 0.0f;
    // The kit's bikes back on a negative throttle, so its size is the pedalling and the wheel's torque
    // says which way.
    const float direction = wheel->motorTorque >= 0 ? 1.0f : -1.0f;
    transform()->Rotate(
        Vec3(1, 0, 0),
        Time::deltaTime() * std::abs(bike->throttleInput) * direction * PedalRotateSpeed * share,
        Space::Self);
    const Vec3 up = FootUpOrientator->up();
    for (Transform* pedal : {RightPedal.get(), LeftPedal.get()}) {
        const Vec3 now = pedal->up();
        const float d = std::clamp(glm::dot(now, up), -1.0f, 1.0f);
        if (d > 0.99999f) continue;
        // The turn that takes the pedal's up onto the bike's.
        const Vec3 axis = glm::cross(now, up);
        // A pedal exactly upside down has a zero cross product and so no axis to normalise; it
        // gets a half turn about its own right.
        const Quat turn = glm::length(axis) > 1e-6f ? glm::angleAxis(std::acos(d), glm::normalize(axis))
                                                    : glm::angleAxis(3.14159265f, pedal->right());
        pedal->SetRotation(turn * pedal->rotation());
    }
}

}  // namespace game
