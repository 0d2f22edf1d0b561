/*
 * Turns pointer movement round the wheel's centre into a limited rotation. A press stores the
 * pointer and its bearing, each drag adds the change in bearing to angle_, and Update unwinds
 * angle_ once that pointer is up. Show copies angle_ to the transform, so it follows each change.
 */
#include "frame/hud/SteeringWheel.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/ui/RectTransform.h"

namespace game {

using namespace platform;

CD_COMPONENT(SteeringWheel);

void SteeringWheel::Fields(FieldList<SteeringWheel>& f) {
    f("maxAngle", &SteeringWheel::maxAngle);
    f("returnSpeed", &SteeringWheel::returnSpeed);
}

float SteeringWheel::BearingOf(Vec2 p) const {
    const auto* rt = GetComponent<RectTransform>();
    const Vec2 c = rt ? rt->GetScreenRect().center() : Vec2(0, 0);
    // Counter-clockwise on the screen (whose y grows downwards) is positive.
    return std::atan2(c.y - p.y, p.x - c.x) * 57.29578f;
}

// Only the bearing is stored, so grabbing the rim at any point does not make the wheel jump.
void SteeringWheel::OnPointerDown(const PointerEventData& e) {
    if (held_) return;
    held_ = true;
    pointer_ = e.pointerId;
    lastBearing_ = BearingOf(e.position);
}

void SteeringWheel::OnDrag(const PointerEventData& e) {
    if (!held_ || e.pointerId != pointer_) return;
    const float bearing = BearingOf(e.position);
    float delta = bearing - lastBearing_;
    // The short way round: crossing the far side of the circle is not a full turn.
    if (delta > 180) delta -= 360;
    // From 170 to -170 the raw difference is -340, which becomes a turn of 20.
    if (delta < -180) delta += 360;
    lastBearing_ = bearing;
    // lastBearing_ moves on even at the limit, so turning back takes effect at once.
    angle_ = std::clamp(angle_ + delta, -maxAngle, maxAngle);
    Show();
}

void SteeringWheel::OnPointerUp(const PointerEventData& e) {
    if (e.pointerId == pointer_) held_ = false;
}

void SteeringWheel::OnDisable() {
    held_ = false;
    angle_ = 0;
    Show();
}

void SteeringWheel::Update() {
    if (held_ || angle_ == 0) return;
    const float step = returnSpeed * Time::unscaledDeltaTime();
    // Stopping at 0 keeps a long frame from swinging the wheel past straight ahead.
    angle_ = angle_ > 0 ? std::max(0.0f, angle_ - step) : std::min(0.0f, angle_ + step);
    Show();
}

void SteeringWheel::Show() {
    transform()->SetLocalEulerAngles({0, 0, angle_});
}

}  // namespace game
