/*
 * Converts between a value in a range and a place along a bar. A press or drag becomes a fraction
 * in SetFromPointer, then a value in SetNormalizedValue, and SetValue stores it, moves the visuals
 * and notifies listeners. The visuals are set through anchors, so fill and handle follow a resized
 * bar without another update.
 */
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/ui/RectTransform.h"

namespace platform {

void Slider::Fields(FieldList<Slider>& f) {
    f.Inherit<Selectable>();
    f("fillRect", &Slider::fillRect);
    f("handleRect", &Slider::handleRect);
    f("direction", &Slider::direction);
    f("minValue", &Slider::minValue);
    f("maxValue", &Slider::maxValue);
    f("wholeNumbers", &Slider::wholeNumbers);
    // Stored as read; clamped against the range once the whole record is in (OnEnable).
    f.Property<float>(
        "value", [](const Slider& s) { return s.value_; }, [](Slider& s, const float& v) { s.value_ = v; });
}
CD_COMPONENT(Slider);

// The bounds are sorted because std::clamp needs low before high, so a range from 10 to 0 works
// too. NaN is replaced first, since clamping would let it through.
float Slider::Clamped(float v) const {
    const float lo = std::min(minValue, maxValue);
    const float hi = std::max(minValue, maxValue);
    if (std::isnan(v)) v = lo;
    v = std::clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    return v;
}

void Slider::SetValue(float v) {
    const float before = value_;
    SetValueWithoutNotify(v);
    // Compares the stored values, not the requested one. With whole numbers, going from 3 to 3.2
    // stores 3 again and notifies nobody, and neither does dragging on beyond the end.
    if (value_ != before) onValueChanged.Invoke(value_);
}

void Slider::SetValueWithoutNotify(float v) {
    value_ = Clamped(v);
    UpdateVisuals();
}

float Slider::normalizedValue() const {
    // The span may be negative: from 10 to 0, a value of 8 gives -2 / -10 = 0.2. An empty range
    // gives 0 instead of dividing by zero.
    const float span = maxValue - minValue;
    if (span == 0) return 0;
    return std::clamp((value() - minValue) / span, 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float t) {
    SetValue(minValue + (maxValue - minValue) * std::clamp(t, 0.0f, 1.0f));
}

void Slider::OnEnable() {
    Selectable::OnEnable();
    // Brings the value read from data into range and places the visuals, without telling
    // listeners.
    SetValueWithoutNotify(value_);
}

void Slider::UpdateVisuals() {
    const float t = normalizedValue();
    // Reversed directions measure from the far end: at t = 0.3 the fill spans 0.7 to 1 and the
    // handle sits at 0.7.
    const bool reverse = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    const int axis = direction == Direction::LeftToRight || direction == Direction::RightToLeft ? 0 : 1;
    if (RectTransform* fill = fillRect.get()) {
        // The fill spans from the start of the bar to the value, along the bar's axis.
        fill->anchorMin[axis] = reverse ? 1 - t : 0;
        fill->anchorMax[axis] = reverse ? 1 : t;
    }
    if (RectTransform* handle = handleRect.get()) {
        const float at = reverse ? 1 - t : t;
        // Equal anchors give the handle no stretch along the axis, so its length there comes from
        // its own sizeDelta.
        handle->anchorMin[axis] = at;
        handle->anchorMax[axis] = at;
    }
}

void Slider::SetFromPointer(Vec2 position) {
    // The area the value is measured in: the parent of the handle or fill (the slide area), else the bar.
    const RectTransform* part = handleRect ? handleRect.get() : fillRect.get();
    const Transform* area = part && part->transform()->parent() ? part->transform()->parent() : transform();
    float scale = 1;
    // The pointer comes in screen pixels, so the area is converted to pixels as well.
    const UiRect r = RectTransform::ToScreen(RectTransform::CanvasRectOf(*area->gameObject(), &scale), scale);
    float t = 0;
    switch (direction) {
        case Direction::LeftToRight:
            // With the area starting at 100 and 200 wide, a pointer at 150 gives 0.25. Points
            // outside give fractions beyond 0..1, which SetNormalizedValue clamps.
            t = r.width > 0 ? (position.x - r.x) / r.width : 0;
            break;
        case Direction::RightToLeft:
            t = r.width > 0 ? 1 - (position.x - r.x) / r.width : 0;
            break;
        // Screen y grows downwards.
        case Direction::BottomToTop:
            t = r.height > 0 ? 1 - (position.y - r.y) / r.height : 0;
            break;
        case Direction::TopToBottom:
            t = r.height > 0 ? (position.y - r.y) / r.height : 0;
            break;
    }
    SetNormalizedValue(t);
}

void Slider::OnPointerDown(const PointerEventData& e) {
    Selectable::OnPointerDown(e);
    // The base class ignores the press when the control is not interactable, and then the value
    // must not move either.
    if (isPressed()) SetFromPointer(e.position);
}

void Slider::OnDrag(const PointerEventData& e) {
    // A drag counts only after an accepted press, and interactability is checked again because it
    // can change while the pointer is held.
    if (isPressed() && IsInteractable()) SetFromPointer(e.position);
}

}  // namespace platform
