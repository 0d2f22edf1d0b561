#pragma once
// A bicycle's crank and pedals: on this object (the crank), it turns the crank with the rider's pedalling,
// as fast as the bike goes for its top speed and backwards while the rear wheel is driven backwards, and
// keeps both pedals level, their tops turned to FootUpOrientator's up. The rider's foot targets sit on the
// pedals. Nothing turns while the bike is off the ground.
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace platform {
template <class T>
class FieldList;
class KitMotorcycle;
class Transform;
class WheelCollider;
}  // namespace platform

namespace game {

class BikePedal2 : public platform::Component {
public:
    platform::Ref<platform::KitMotorcycle> Bike;  // the bicycle's controller
    platform::Ref<platform::WheelCollider> BackWheel;
    float PedalRotateSpeed = 0.2f;  // degrees per second of crank at full throttle and top speed
    platform::Ref<platform::Transform> RightPedal, LeftPedal;
    platform::Ref<platform::Transform> FootUpOrientator;  // the bike's own transform when empty
    platform::Ref<platform::Transform> RightFootTarget, LeftFootTarget;

    void Start() override;
    void Update() override;
    static void Fields(platform::FieldList<BikePedal2>& f);
};

}  // namespace game
