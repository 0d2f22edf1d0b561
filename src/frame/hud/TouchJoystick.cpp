/*
 * Turns one pointer's position over the base into a stick value and moves the knob to match. Press
 * and drag both go through Follow, which uses ValueAt; release and disabling both go through
 * Release, which also frees the stick for the next pointer.
 */
#include "frame/hud/TouchJoystick.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/ui/RectTransform.h"

namespace game {

using namespace platform;

CD_COMPONENT(TouchJoystick);

void TouchJoystick::Fields(FieldList<TouchJoystick>& f) {
    f("knob", &TouchJoystick::knob);
    f("travel", &TouchJoystick::travel);
    f("deadZone", &TouchJoystick::deadZone);
}

// With a half width of 100, a pointer 150 to the right gives (1.5, 0), cut to (1, 0); one 5 to the
// right gives 0.05, which a dead zone of 0.1 reads as none.
Vec2 TouchJoystick::ValueAt(Vec2 p, Vec2 centre, float halfWidth, float deadZone) {
    if (halfWidth <= 0) return {0, 0};
    // Screen y grows downwards; the stick's up is +y.
    Vec2 v((p.x - centre.x) / halfWidth, (centre.y - p.y) / halfWidth);
    const float length = glm::length(v);
    if (length < deadZone) return {0, 0};
    if (length > 1) v /= length;
    return v;
}

void TouchJoystick::OnPointerDown(const PointerEventData& e) {
    if (pointer_ != kNone) return;  // one finger steers it at a time
    pointer_ = e.pointerId;
    Follow(e.position);
}

void TouchJoystick::OnDrag(const PointerEventData& e) {
    if (e.pointerId == pointer_) Follow(e.position);
}

void TouchJoystick::OnPointerUp(const PointerEventData& e) {
    if (e.pointerId == pointer_) Release();
}

void TouchJoystick::OnDisable() {
    Release();
}

void TouchJoystick::Follow(Vec2 p) {
    const auto* base = GetComponent<RectTransform>();
    if (!base) return;
    const UiRect r = base->GetScreenRect();
    value_ = ValueAt(p, r.center(), r.width * 0.5f, deadZone);
    if (RectTransform* k = knob.get()) {
        // The knob is placed by the base's own size, not its screen size: 200 wide with travel 0.6
        // gives at most 60.
        k->anchoredPosition = Vec2(value_.x, value_.y) * base->rectSize().x * 0.5f * travel;
    }
}

void TouchJoystick::Release() {
    pointer_ = kNone;
    value_ = {0, 0};
    if (RectTransform* k = knob.get()) k->anchoredPosition = {0, 0};
}

}  // namespace game
