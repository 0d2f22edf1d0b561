#pragma once
// Padding on the four sides of a rectangle, in canvas units.
#include "platform/data/Fields.h"

namespace platform {

struct RectOffset {
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;

    int horizontal() const { return left + right; }
    int vertical() const { return top + bottom; }

    static void Fields(FieldList<RectOffset>& f) {
        f("left", &RectOffset::left);
        f("right", &RectOffset::right);
        f("top", &RectOffset::top);
        f("bottom", &RectOffset::bottom);
    }
};

}  // namespace platform
