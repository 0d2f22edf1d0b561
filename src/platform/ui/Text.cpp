/*
 * Ties the label's data names to the members that hold them and registers the component type; no
 * layout or drawing happens here.
 */
#include "platform/ui/Text.h"

#include "platform/data/ComponentRegistry.h"

namespace platform {

void Text::Fields(FieldList<Text>& f) {
    f("text", &Text::text);
    f("fontSize", &Text::fontSize);
    f("color", &Text::color);
    f("alignment", &Text::alignment);
    f("raycastTarget", &Text::raycastTarget);
    f("fitToRect", &Text::fitToRect);
    f("minFontSize", &Text::minFontSize);
}
CD_COMPONENT(Text);

}  // namespace platform
