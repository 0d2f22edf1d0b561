#pragma once
// A sling shot a car drives into: its cradle (this object's trigger) hooks onto the car, the car backs away
// and draws the sling back, and letting go of the pedal launches it forwards, the faster the further it
// was drawn. While hooked the stretched band holds the car: the further it is drawn, the slower it may
// move either way and the harder it is braked rolling into the band; drawn to the rope's length it
// cannot move further. After a launch the cradle lets go of the car, and the barriers and the trigger
// come back once it is clear, as the cradle swings back to rest.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace platform {
template <class T>
class FieldList;
class BoxCollider;
class GameObject;
class KitButton;
class PhysicsCar;
class Transform;
}  // namespace platform

namespace game {

class SlingShot : public platform::Component {
public:
    float ropeDistance = 6;                                     // metres of draw for the full launch
    platform::Ref<platform::Transform> Center;                  // the cradle's rest pose, facing the launch
    platform::Ref<platform::KitButton> BackButton, RaceButton;  // the HUD's pedals
    // The launch speed at the full draw, m/s, on top of the 1 m/s it always gives.
    float force = 20;
    platform::Ref<platform::PhysicsCar> _carController;
    platform::Ref<platform::BoxCollider> boxcollider;
    platform::Ref<platform::Transform> defaultTransform;  // the cradle's parent before it hooked a car
    bool isActive = false;
    float _maxSpeed = 0;                                         // the held car's top speed, km/h
    std::vector<platform::Ref<platform::GameObject>> colliders;  // barriers off while a car is held

    // How far the cradle is drawn, 0..1 of the rope's length.
    float Pull() const;
    // Launches the held car (nothing without one).
    void OnCarRelease();
    int launches() const { return launches_; }

    void Start() override;
    void Update() override;
    void OnTriggerEnter(platform::Collider& other) override;
    static void Fields(platform::FieldList<SlingShot>& f);

private:
    platform::Sequence PullSequence();
    platform::Sequence ResetSequence();
    void HoldCar();
    void LetGo();
    bool PedalReleased();
    // Whether the cradle is drawn back behind its rest by more than this share of the rope.
    bool DrawnBack(float share) const;
    platform::SequenceHandle pull_;
    float maxReverseSpeed_ = 0;
    float lastVertical_ = 0;
    int launches_ = 0;
};

}  // namespace game
