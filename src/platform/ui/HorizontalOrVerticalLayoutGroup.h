#pragma once
// Places the active children of an object in a row or a column. Along the row, children the group
// controls and force-expands share the room between the paddings evenly; otherwise each keeps its own
// size, and force-expand alone gives each an equal share of the spare room to sit in. Across the row a
// controlled, force-expanded child fills the room and any other keeps its own size. childAlignment places
// what does not fill its room. The group sets the children's anchors to its top-left corner and their
// positions (and sizes when controlled). The UI service lays out every frame before routing the pointer, and
// the draw list lays out before it is built.
#include "platform/core/Component.h"
#include "platform/ui/RectOffset.h"
#include "platform/ui/TextAnchor.h"
#include "platform/ui/UiRect.h"

namespace platform {

class HorizontalOrVerticalLayoutGroup : public Component {
public:
    RectOffset padding;
    float spacing = 0;
    TextAnchor childAlignment = TextAnchor::UpperLeft;
    bool childControlWidth = false;
    bool childControlHeight = false;
    bool childForceExpandWidth = true;
    bool childForceExpandHeight = true;

    // Lays the children out inside rect, this object's own rectangle in canvas units.
    void SetLayout(const CanvasRect& rect);
    // Lays out inside the rectangle the object has now.
    void SetLayout();

    static void Fields(FieldList<HorizontalOrVerticalLayoutGroup>& f);

protected:
    virtual bool isVertical() const = 0;
};

}  // namespace platform
