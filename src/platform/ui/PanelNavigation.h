#pragma once
// How the keyboard moves inside a panel (beside its ModalPanel): the control selected when the panel
// opens, and a frame placed over the selected control. Without one the panel's first control is
// selected and nothing marks it but the control's own selected colour.
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace platform {

template <class T>
class FieldList;
class RectTransform;
class Selectable;

class PanelNavigation : public Component {
public:
    // Selected when the panel opens; empty: its first control.
    Ref<Selectable> firstSelected;
    // An image (taking no pointer) laid over the selected control, inside the panel; may be empty.
    Ref<RectTransform> selectionFrame;
    // How far the frame reaches beyond the control's edges, in canvas units.
    float framePadding = 8;

    static void Fields(FieldList<PanelNavigation>& f);
};

}  // namespace platform
