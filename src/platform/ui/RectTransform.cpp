/*
 * Turns anchors, pivot and size into rectangles by resolving the parent chain from the top down.
 * CanvasRectOf collects the chain, finds the outermost canvas and applies ChildRect once per level
 * below it; the size and screen queries build on that result. Nothing is cached, so each query
 * walks the chain again and sees the current values.
 */
#include "platform/ui/RectTransform.h"

#include <cmath>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/ui/Canvas.h"

namespace platform {

void RectTransform::Fields(FieldList<RectTransform>& f) {
    f("anchorMin", &RectTransform::anchorMin);
    f("anchorMax", &RectTransform::anchorMax);
    f("anchoredPosition", &RectTransform::anchoredPosition);
    f("sizeDelta", &RectTransform::sizeDelta);
    f("pivot", &RectTransform::pivot);
}
CD_COMPONENT(RectTransform);

// Example: in a 200 x 100 parent at the origin, with anchors and pivot at 0.5, position (10, 0)
// and sizeDelta (100, 40), the pivot lands at (110, 50) and the corner at (60, 30). A local scale
// of 2 makes it 200 x 80 with its corner at (10, 10), and the pivot stays put.
CanvasRect RectTransform::ChildRect(const CanvasRect& parent, const RectTransform* rt, const Transform& t) {
    // Without a RectTransform an object stretches over its parent.
    const Vec2 aMin = rt ? rt->anchorMin : Vec2(0, 0);
    const Vec2 aMax = rt ? rt->anchorMax : Vec2(1, 1);
    const Vec2 delta = rt ? rt->sizeDelta : Vec2(0, 0);
    const Vec2 pos = rt ? rt->anchoredPosition : Vec2(0, 0);
    const Vec2 piv = rt ? rt->pivot : Vec2(0.5f, 0.5f);
    const Vec2 origin{parent.x, parent.y};
    const Vec2 extent{parent.width, parent.height};
    const Vec2 a0 = origin + extent * aMin;
    const Vec2 a1 = origin + extent * aMax;
    const Vec3 lp = t.localPosition();
    const Vec3 ls = t.localScale();
    // The absolute scale keeps a mirrored object's size from turning negative.
    const Vec2 size = ((a1 - a0) + delta) * Vec2(std::fabs(ls.x), std::fabs(ls.y));
    const Vec2 pivotAt = a0 + (a1 - a0) * piv + pos + Vec2(lp.x, lp.y);
    const Vec2 corner = pivotAt - size * piv;
    return {corner.x, corner.y, size.x, size.y};
}

CanvasRect RectTransform::CanvasRectOf(const GameObject& go, float* scale) {
    // The chain from the outermost canvas down to the object.
    std::vector<const Transform*> chain;
    const Canvas* root = nullptr;
    std::size_t rootIndex = 0;
    for (const Transform* t = go.transform(); t; t = t->parent()) {
        chain.push_back(t);
        if (const Canvas* c = t->gameObject()->GetComponent<Canvas>()) {
            // Overwritten by each canvas met further up, so the outermost one wins.
            root = c;
            rootIndex = chain.size() - 1;
        }
    }
    CanvasRect rect;
    float s = 1;
    std::size_t start;
    if (root) {
        s = root->scaleFactor();
        rect = root->canvasRect();
        start = rootIndex;  // the canvas itself covers the screen; its children start below it
    } else {
        rect = {0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
        // Without a canvas the topmost object is itself laid out, against the screen.
        start = chain.size();
    }
    // Runs from the level below the root down to the object at index 0. If the object is the root
    // canvas, start is 0 and the loop is skipped.
    for (std::size_t i = start; i-- > 0;) {
        const Transform* t = chain[i];
        rect = ChildRect(rect, t->gameObject()->GetComponent<RectTransform>(), *t);
    }
    if (scale) *scale = s;
    return rect;
}

// The top edge in y-up units becomes the screen y: on a 720 pixel high screen at scale 1, y 100
// and height 50 give 720 - 150 = 570.
UiRect RectTransform::ToScreen(const CanvasRect& r, float scale) {
    return {r.x * scale, static_cast<float>(Screen::height()) - (r.y + r.height) * scale, r.width * scale,
            r.height * scale};
}

UiRect RectTransform::GetScreenRect() const {
    float s = 1;
    const CanvasRect r = CanvasRectOf(*gameObject(), &s);
    return ToScreen(r, s);
}

Vec2 RectTransform::rectSize() const {
    const CanvasRect r = CanvasRectOf(*gameObject());
    return {r.width, r.height};
}

// Solves ChildRect's size formula for sizeDelta. With a parent 400 wide, anchors 0 to 1 and a
// wanted size of 300, it becomes -100; at a local scale of 2 it is 150 - 400 = -250.
void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    const int i = axis == Axis::Horizontal ? 0 : 1;
    const Transform* parent = transform()->parent();
    float parentSize = 0;
    if (parent) {
        const CanvasRect p = CanvasRectOf(*parent->gameObject());
        parentSize = i == 0 ? p.width : p.height;
    } else {
        parentSize = static_cast<float>(i == 0 ? Screen::width() : Screen::height());
    }
    const float scale =
        i == 0 ? std::fabs(transform()->localScale().x) : std::fabs(transform()->localScale().y);
    const float unscaled = scale > 0 ? size / scale : size;
    sizeDelta[i] = unscaled - parentSize * (anchorMax[i] - anchorMin[i]);
}

}  // namespace platform
