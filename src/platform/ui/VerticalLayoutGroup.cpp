/*
 * Registers the component type; the layout itself is inherited.
 */
#include "platform/ui/VerticalLayoutGroup.h"

#include "platform/data/ComponentRegistry.h"

namespace platform {

CD_COMPONENT(VerticalLayoutGroup);

}  // namespace platform
