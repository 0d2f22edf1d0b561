#pragma once
// Where a UI object sits inside its parent's rectangle. Values are in canvas units with y up: anchors are
// fractions of the parent rectangle ((0,0) its bottom left), anchoredPosition places the pivot relative
// to the anchors, and sizeDelta is the size beyond the distance between the anchors. The object's
// Transform adds its local position (x, y) as an offset and scales the rectangle about the pivot, so
// transform tweens move and scale UI objects too. Rotation does not change the rectangle.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/ui/UiRect.h"

namespace platform {

template <class T>
class FieldList;

class RectTransform : public Component {
public:
    enum class Axis { Horizontal, Vertical };

    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 anchoredPosition{0, 0};
    Vec2 sizeDelta{100, 100};
    Vec2 pivot{0.5f, 0.5f};

    // The rectangle on the screen in pixels (top-left origin, y down), from the parent chain up to the
    // root canvas and that canvas's scale. Outside any canvas the screen is the parent, one pixel a unit.
    UiRect GetScreenRect() const;
    // The rectangle's size in canvas units.
    Vec2 rectSize() const;
    // Makes the rectangle this wide or tall (canvas units) while keeping the anchors.
    void SetSizeWithCurrentAnchors(Axis axis, float size);

    // The rectangle of an object inside its parent's rectangle; rt may be null (an object without a
    // RectTransform fills its parent).
    static CanvasRect ChildRect(const CanvasRect& parent, const RectTransform* rt, const Transform& t);
    // The rectangle of any object in canvas units, and the scale of its root canvas (1 outside canvases).
    static CanvasRect CanvasRectOf(const GameObject& go, float* scale = nullptr);
    // Canvas units to screen pixels.
    static UiRect ToScreen(const CanvasRect& r, float scale);

    static void Fields(FieldList<RectTransform>& f);
};

}  // namespace platform
