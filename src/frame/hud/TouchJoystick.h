#pragma once
// An on-screen stick: pressing inside its base and dragging gives a direction of at most unit length
// (up is +y), shown by its knob; letting go returns it to the middle. Works with the mouse and with a
// finger; a second finger elsewhere does not disturb it.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/ui/PointerHandler.h"

namespace platform {
class RectTransform;
template <class T>
class FieldList;
}  // namespace platform

namespace game {

class TouchJoystick : public platform::Component, public platform::PointerHandler {
public:
    // Moved with the stick, inside the base.
    platform::Ref<platform::RectTransform> knob;
    // Share of the base's half width the knob may travel.
    float travel = 0.6f;
    // Deflections smaller than this share read as none.
    float deadZone = 0.1f;

    platform::Vec2 value() const { return value_; }
    bool held() const { return pointer_ != kNone; }
    // The stick's reading for a pointer at screen pixel p over a base of that screen rectangle.
    static platform::Vec2 ValueAt(platform::Vec2 p, platform::Vec2 centre, float halfWidth, float deadZone);

    void OnPointerDown(const platform::PointerEventData& e) override;
    void OnDrag(const platform::PointerEventData& e) override;
    void OnPointerUp(const platform::PointerEventData& e) override;
    void OnDisable() override;
    static void Fields(platform::FieldList<TouchJoystick>& f);

private:
    static constexpr int kNone = -1000;
    void Follow(platform::Vec2 p);
    void Release();
    platform::Vec2 value_{0, 0};
    int pointer_ = kNone;
};

}  // namespace game
