/*
 * Registers the row layout; the placing itself is inherited.
 */
#include "platform/ui/HorizontalLayoutGroup.h"

#include "platform/data/ComponentRegistry.h"

namespace platform {

CD_COMPONENT(HorizontalLayoutGroup);

}  // namespace platform
