#pragma once
// Components that react to the pointer derive from this besides Component. The UI service finds the
// nearest object at or above the raycast hit that has an enabled handler and tells every handler on it.
#include "platform/core/Math.h"

namespace platform {

struct PointerEventData {
    int pointerId = 0;   // -1 the mouse, a finger id for touches, or the id of a scripted press
    Vec2 position;       // pixels, top-left origin
    Vec2 pressPosition;  // where this press began
};

class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    virtual void OnPointerDown(const PointerEventData& /*e*/) {}
    // The press ended, wherever the pointer is now.
    virtual void OnPointerUp(const PointerEventData& /*e*/) {}
    // The press ended over the object that took it.
    virtual void OnPointerClick(const PointerEventData& /*e*/) {}
    // The pointer moved while pressing this object.
    virtual void OnDrag(const PointerEventData& /*e*/) {}
};

}  // namespace platform
