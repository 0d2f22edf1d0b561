#pragma once
// A text label in a UI tree. It lets the pointer through by default.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/ui/TextAnchor.h"

namespace platform {

class Text : public Component {
public:
    std::string text;
    // In canvas units; the draw list hands it on in pixels.
    float fontSize = 14;
    Color color{0.196f, 0.196f, 0.196f, 1};
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool raycastTarget = false;
    // Broken into lines to the rectangle's width, then drawn smaller (down to minFontSize) until the
    // lines fit the rectangle. Off: drawn at fontSize, running out of the rectangle if it must.
    bool fitToRect = true;
    float minFontSize = 10;

    static void Fields(FieldList<Text>& f);
};

}  // namespace platform
