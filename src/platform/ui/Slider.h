#pragma once
// A bar whose value runs from minValue to maxValue. The fill rectangle stretches to the value and the
// handle sits at it; pressing or dragging along the bar sets the value under the pointer.
#include <utility>

#include "platform/core/Event.h"
#include "platform/data/Fields.h"
#include "platform/ui/Selectable.h"

namespace platform {

class RectTransform;

class Slider : public Selectable {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    Direction direction = Direction::LeftToRight;
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    Event<float> onValueChanged;

    float value() const { return Clamped(value_); }
    // Clamps (and rounds with wholeNumbers), moves the fill and handle, and raises onValueChanged when
    // the value changed.
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    // The value as a share of the range, 0..1.
    float normalizedValue() const;
    void SetNormalizedValue(float t);

    void OnEnable() override;
    void OnPointerDown(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;

    static void Fields(FieldList<Slider>& f);

private:
    float Clamped(float v) const;
    void UpdateVisuals();
    void SetFromPointer(Vec2 position);
    float value_ = 0;
};

template <>
struct EnumInfo<Slider::Direction> {
    static constexpr const char* name = "Slider.Direction";
    static constexpr std::pair<Slider::Direction, const char*> entries[] = {
        {Slider::Direction::LeftToRight, "LeftToRight"},
        {Slider::Direction::RightToLeft, "RightToLeft"},
        {Slider::Direction::BottomToTop, "BottomToTop"},
        {Slider::Direction::TopToBottom, "TopToBottom"}};
};

}  // namespace platform
