/*
 * Places the active children of an object in one row or column. SetLayout first copies each
 * child's scaled size into a temporary list, then works out sizes and positions along and across
 * the row, and only at the end writes them back as anchors, size and position. Indexing by axis
 * lets the same code serve both directions. Until the final write, y runs downwards from the
 * group's top edge.
 */
#include "platform/ui/HorizontalOrVerticalLayoutGroup.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/ui/RectTransform.h"

namespace platform {

void HorizontalOrVerticalLayoutGroup::Fields(FieldList<HorizontalOrVerticalLayoutGroup>& f) {
    f("padding", &HorizontalOrVerticalLayoutGroup::padding);
    f("spacing", &HorizontalOrVerticalLayoutGroup::spacing);
    f("childAlignment", &HorizontalOrVerticalLayoutGroup::childAlignment);
    f("childControlWidth", &HorizontalOrVerticalLayoutGroup::childControlWidth);
    f("childControlHeight", &HorizontalOrVerticalLayoutGroup::childControlHeight);
    f("childForceExpandWidth", &HorizontalOrVerticalLayoutGroup::childForceExpandWidth);
    f("childForceExpandHeight", &HorizontalOrVerticalLayoutGroup::childForceExpandHeight);
}

void HorizontalOrVerticalLayoutGroup::SetLayout() {
    SetLayout(RectTransform::CanvasRectOf(*gameObject()));
}

void HorizontalOrVerticalLayoutGroup::SetLayout(const CanvasRect& rect) {
    struct Item {
        RectTransform* rt;
        Vec2 scale;  // |local scale|, x and y
        Vec2 size;   // current size in canvas units, scale included
        Vec2 pos;    // top-left corner from the group's top-left, y downwards
    };
    std::vector<Item> items;
    for (Transform* child : transform()->children()) {
        GameObject* go = child->gameObject();
        if (!go->activeSelf()) continue;
        RectTransform* rt = go->GetComponent<RectTransform>();
        if (!rt) continue;  // nothing to place it by
        const Vec3 ls = child->localScale();
        Item it{rt, {std::fabs(ls.x), std::fabs(ls.y)}, {}, {}};
        // Stretched anchors contribute their share of the group's size. After a layout the anchors
        // coincide, so the span is zero and sizeDelta alone holds the size.
        const Vec2 span = (rt->anchorMax - rt->anchorMin) * Vec2(rect.width, rect.height);
        it.size = (span + rt->sizeDelta) * it.scale;
        items.push_back(it);
    }
    // Also protects the code below, which subtracts one from the unsigned count and divides by it.
    if (items.empty()) return;

    // Axis 0 runs left to right, axis 1 top to bottom.
    const int main = isVertical() ? 1 : 0;
    const float inner[2] = {rect.width - static_cast<float>(padding.horizontal()),
                            rect.height - static_cast<float>(padding.vertical())};
    const float start[2] = {static_cast<float>(padding.left), static_cast<float>(padding.top)};
    const float align[2] = {AnchorShareX(childAlignment), AnchorShareFromTop(childAlignment)};
    const bool control[2] = {childControlWidth, childControlHeight};
    const bool expand[2] = {childForceExpandWidth, childForceExpandHeight};

    const int cross = 1 - main;
    // Children the group sizes and expands share the whole row evenly; their current size does not
    // count, or sizes handed out by an earlier layout would only ever grow.
    if (control[main] && expand[main]) {
        for (Item& it : items) it.size[main] = 0;
    }
    float total = spacing * static_cast<float>(items.size() - 1);
    for (const Item& it : items) total += it.size[main];
    // Example: 320 of room, three children of 80 and spacing 10 take 260, leaving 60. With
    // force-expand each slot is 80 + 20 = 100, and the slots start at 0, 110 and 220. When the
    // children do not fit, the spare room is 0 and they run past the end instead of shrinking.
    const float spare = std::max(0.0f, inner[main] - total);
    const float share = expand[main] ? spare / static_cast<float>(items.size()) : 0.0f;
    float at = start[main] + (expand[main] ? 0.0f : spare * align[main]);
    for (Item& it : items) {
        const float slot = it.size[main] + share;
        // Without force-expand the share is 0, so a controlled child keeps its size here.
        if (control[main]) it.size[main] = slot;
        it.pos[main] = at + (slot - it.size[main]) * align[main];
        at += slot + spacing;

        if (control[cross] && expand[cross]) it.size[cross] = std::max(0.0f, inner[cross]);
        it.pos[cross] = start[cross] + (inner[cross] - it.size[cross]) * align[cross];
    }

    for (const Item& it : items) {
        RectTransform& rt = *it.rt;
        rt.anchorMin = {0, 1};
        rt.anchorMax = {0, 1};
        // The sizes include the local scale, which ChildRect multiplies in again, so it is divided
        // out here. A zero scale skips the division.
        rt.sizeDelta = {it.scale.x > 0 ? it.size.x / it.scale.x : it.size.x,
                        it.scale.y > 0 ? it.size.y / it.scale.y : it.size.y};
        // The anchor is the top-left corner with y up, hence the minus sign. A child 10 below the
        // top, 40 high with pivot 0.5, gets y = -(10 + 20) = -30.
        rt.anchoredPosition = {it.pos.x + it.size.x * rt.pivot.x, -(it.pos.y + it.size.y * (1 - rt.pivot.y))};
    }
}

}  // namespace platform
