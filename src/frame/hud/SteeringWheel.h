#pragma once
// An on-screen steering wheel: grabbing it and turning the pointer round its centre turns it (up to
// maxAngle either way), and the steering it gives is the angle's share of maxAngle, right positive.
// Let go, it turns back to straight ahead at returnSpeed.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/ui/PointerHandler.h"

namespace platform {
template <class T>
class FieldList;
}

namespace game {

class SteeringWheel : public platform::Component, public platform::PointerHandler {
public:
    float maxAngle = 200;     // degrees either way
    float returnSpeed = 540;  // degrees per second once let go

    // -1 (full left) .. 1 (full right).
    float value() const { return maxAngle > 0 ? -angle_ / maxAngle : 0; }
    // Degrees, counter-clockwise positive like the UI's rotation.
    float angle() const { return angle_; }
    bool held() const { return held_; }

    void OnPointerDown(const platform::PointerEventData& e) override;
    void OnDrag(const platform::PointerEventData& e) override;
    void OnPointerUp(const platform::PointerEventData& e) override;
    void OnDisable() override;
    void Update() override;
    static void Fields(platform::FieldList<SteeringWheel>& f);

private:
    float BearingOf(platform::Vec2 screenPoint) const;
    void Show();
    float angle_ = 0;
    float lastBearing_ = 0;
    int pointer_ = 0;
    bool held_ = false;
};

}  // namespace game
