/*
 * Registers the map asset's picture and world bounds as named fields for data loading.
 */
#include "platform/minimap/MinimapMap.h"

namespace platform {

void MinimapMap::Fields(FieldList<MinimapMap>& f) {
    f("picture", &MinimapMap::picture);
    f("minX", &MinimapMap::minX);
    f("maxZ", &MinimapMap::maxZ);
    f("size", &MinimapMap::size);
}

}  // namespace platform
