#include "vehicles/slingshot/SlingShot.h"

#include <algorithm>

#include "platform/carkit/PhysicsCar.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/input/Input.h"
#include "platform/kit/character/KitButton.h"
#include "platform/kit/character/KitInput.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/tween/Tween.h"

namespace game {

using namespace platform;

void SlingShot::Fields(FieldList<SlingShot>& f) {
    f("ropeDistance", &SlingShot::ropeDistance);
    f("Center", &SlingShot::Center);
    f("BackButton", &SlingShot::BackButton);
    f("RaceButton", &SlingShot::RaceButton);
    f("force", &SlingShot::force);
    f("_carController", &SlingShot::_carController);
    f("boxcollider", &SlingShot::boxcollider);
    f("defaultTransform", &SlingShot::defaultTransform);
    f("isActive", &SlingShot::isActive);
    f("_maxSpeed", &SlingShot::_maxSpeed);
    f("colliders", &SlingShot::colliders);
}
CD_COMPONENT(SlingShot);

void SlingShot::Start() {
    if (!boxcollider) boxcollider = GetComponent<BoxCollider>();
}

float SlingShot::Pull() const {
    if (!Center || ropeDistance <= 0) return 0;
    return std::clamp(glm::length(transform()->position() - Center->position()) / ropeDistance, 0.0f, 1.0f);
}

void SlingShot::OnTriggerEnter(Collider& other) {
    if (_carController || isActive) return;
    PhysicsCar* car = other.gameObject()->GetComponentInParent<PhysicsCar>();
    // Only a car somebody drives on its physics (a parked car's is not under control, a traffic car's is
    // switched off).
    if (!car || !car->isActiveAndEnabled() || !car->canControl) return;
    _carController = car;
    HoldCar();
}

void SlingShot::HoldCar() {
    PhysicsCar* car = _carController.get();
    defaultTransform = transform()->parent();
    transform()->SetParent(car->transform(), true);
    _maxSpeed = car->maxspeed;
    maxReverseSpeed_ = car->maxReverseSpeed;
    isActive = true;
    if (boxcollider) boxcollider->SetEnabled(false);
    for (const Ref<GameObject>& c : colliders)
        if (c) c->SetActive(false);
    Log::Info("{} hooks {}", gameObject()->name, car->gameObject()->name);
    pull_ = StartSequence(PullSequence());
}

Sequence SlingShot::PullSequence() {
    while (true) {
        co_await NextFrame{};
        PhysicsCar* car = _carController.get();
        if (!car) co_return;
        const float t = Pull();
        const bool back = DrawnBack(0);
        // The band gives less the further it is drawn: at the rope's length the car moves forwards no
        // further, and drawn back it backs away no further.
        car->maxspeed = _maxSpeed * (1 - t);
        car->maxReverseSpeed = back ? maxReverseSpeed_ * (1 - t) : maxReverseSpeed_;
        // It brakes the car as hard as it is stretched: rolling into it on the brakes, drawing it back
        // (where the brake pedal is the reverse throttle) on the rear wheels.
        if (car->overrideInputs()) {
            PhysicsCarInputs in = car->overriddenInputs();
            if (car->speed() > 0.5f) in.brakeInput = std::max(in.brakeInput, t);
            if (car->speed() < -0.5f && back) in.handbrakeInput = std::max(in.handbrakeInput, t);
            car->OverrideInputs(in);
        }
    }
}

bool SlingShot::PedalReleased() {
    bool released = (BackButton && BackButton->IsPressedUp()) || (RaceButton && RaceButton->IsPressedUp());
    const KitInput* in = KitInput::Current();
    const float v = in ? in->VerticalAxis() : Input::GetAxis("Vertical");
    released = released || (lastVertical_ < -0.1f && v >= -0.1f) || (lastVertical_ > 0.1f && v <= 0.1f);
    lastVertical_ = v;
    return released;
}

void SlingShot::Update() {
    const bool released = PedalReleased();
    if (!_carController && !isActive) return;
    PhysicsCar* car = _carController.get();
    if (!car) return;
    // Nobody at the wheel any more: the cradle lets go without a launch.
    if (!car->canControl || !car->isActiveAndEnabled()) {
        LetGo();
        return;
    }
    // Only a sling drawn back behind its rest launches; a release while the band is stretched ahead of it
    // (the car just drove in) does nothing.
    if (released && DrawnBack(0.05f)) OnCarRelease();
}

bool SlingShot::DrawnBack(float share) const {
    return Center &&
           glm::dot(transform()->position() - Center->position(), Center->forward()) < -share * ropeDistance;
}

void SlingShot::OnCarRelease() {
    PhysicsCar* car = _carController.get();
    if (!car) return;
    StopSequence(pull_);
    isActive = false;
    const float t = Pull();
    PhysicsCarInputs in = car->overriddenInputs();
    in.brakeInput = 0;
    in.handbrakeInput = 0;
    in.throttleInput = 1;
    car->OverrideInputs(in);
    car->maxspeed = _maxSpeed;
    car->maxReverseSpeed = maxReverseSpeed_;
    const Vec3 forward = Center ? Center->forward() : transform()->forward();
    // The further it was drawn, the faster it leaves.
    if (Rigidbody* body = car->rigid()) body->SetVelocity(forward * (1 + force * t));
    ++launches_;
    Log::Info("{} launches {} at {:.1f} m/s, drawn {:.0f}%", gameObject()->name, car->gameObject()->name,
              1 + force * t, t * 100);
    _carController = Ref<PhysicsCar>();
    StartSequence(ResetSequence());
}

void SlingShot::LetGo() {
    if (PhysicsCar* car = _carController.get()) {
        car->maxspeed = _maxSpeed;
        car->maxReverseSpeed = maxReverseSpeed_;
    }
    StopSequence(pull_);
    isActive = false;
    _carController = Ref<PhysicsCar>();
    StartSequence(ResetSequence());
}

Sequence SlingShot::ResetSequence() {
    co_await WaitForSeconds{0.4f};
    transform()->SetParent(defaultTransform.get(), true);
    co_await WaitForSeconds{1.0f};
    for (const Ref<GameObject>& c : colliders)
        if (c) c->SetActive(true);
    if (boxcollider) boxcollider->SetEnabled(true);
    if (Center) {
        Tweens::Move(transform(), Center->position(), 0.8f);
        Tweens::Rotate(transform(), Center->rotation(), 0.8f);
    }
}

}  // namespace game
