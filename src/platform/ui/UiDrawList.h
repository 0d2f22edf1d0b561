#pragma once
// What the UI looks like this frame, for the renderer: a flat list of images and texts to draw, back to
// front (canvases by sortingOrder, then each tree in hierarchy pre-order, later siblings on top).
// Building it lays out layout groups first; it changes nothing else.
//
// Left out: inactive objects, disabled Image/Text components, anything whose alpha (group alpha ×
// colour alpha) is 0, rectangles without area, and filled images with nothing filled.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextAnchor.h"
#include "platform/ui/UiRect.h"

namespace platform {

class Component;
class Sprite;

namespace ui {

struct DrawItem {
    enum class Kind { Image, Text };
    Kind kind = Kind::Image;
    const Component* source = nullptr;  // the Image or Text; valid until the objects change
    int sortingOrder = 0;               // of the root canvas

    UiRect rect;             // pixels, top-left origin, y down
    Vec2 pivot{0.5f, 0.5f};  // share of rect the rotation turns about (x from the left, y from the top)
    float rotation = 0;      // degrees, counter-clockwise on the screen
    Color color;             // the component's colour × control state tint, with a = alpha below
    float alpha = 1;         // group alpha × colour alpha

    // Images. Without a sprite the rectangle is filled with the colour.
    std::shared_ptr<Sprite> sprite;
    ImageType imageType = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    float fillAmount = 1;  // clamped to 0..1; 1 for simple images
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool preserveAspect = false;
    Vec4 uvRect{0, 0, 1, 1};  // left, top, width, height of the sprite shown, as fractions

    // Texts.
    std::string text;
    float fontSize = 0;  // pixels (canvas font size × canvas scale)
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool fitToRect = true;
    float minFontSize = 0;  // pixels
};

// The items to draw this frame, back to front. Empty when no canvas exists.
std::vector<DrawItem> BuildDrawList();

}  // namespace ui
}  // namespace platform
