#pragma once
// A rectangle on the screen in pixels: origin at the top left, y down, like pointer coordinates.
#include "platform/core/Math.h"

namespace platform {

struct UiRect {
    float x = 0, y = 0, width = 0, height = 0;

    Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    // Half-open on the far edges, so two touching rectangles never both contain a point.
    bool Contains(Vec2 p) const { return p.x >= x && p.y >= y && p.x < x + width && p.y < y + height; }
    bool operator==(const UiRect&) const = default;
};

// A rectangle in a canvas's own units: origin at the bottom left of the canvas, y up. Layout works here;
// screen rectangles are derived from it with the canvas scale.
struct CanvasRect {
    float x = 0, y = 0, width = 0, height = 0;
};

}  // namespace platform
