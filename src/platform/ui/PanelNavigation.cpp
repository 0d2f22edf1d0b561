/*
 * Binds a panel's keyboard settings to their data names and registers the component; the code here
 * does not move the selection itself.
 */
#include "platform/ui/PanelNavigation.h"

#include "platform/core/GameObject.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"

namespace platform {

void PanelNavigation::Fields(FieldList<PanelNavigation>& f) {
    f("firstSelected", &PanelNavigation::firstSelected);
    f("selectionFrame", &PanelNavigation::selectionFrame);
    f("framePadding", &PanelNavigation::framePadding);
}
CD_COMPONENT(PanelNavigation);

}  // namespace platform
