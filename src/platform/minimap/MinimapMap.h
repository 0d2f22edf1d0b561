#pragma once
// A picture of the world from above, north up, and the square of the world it covers: the data asset a
// map widget draws its view from (written by the city generator beside the picture).
#include <memory>

#include "platform/data/DataAsset.h"
#include "platform/ui/Sprite.h"

namespace platform {

class MinimapMap : public DataAssetOf<MinimapMap> {
public:
    std::shared_ptr<Sprite> picture;
    float minX = 0;    // world x of the picture's left edge
    float maxZ = 0;    // world z of its top edge (north)
    float size = 100;  // metres the picture spans each way

    static void Fields(FieldList<MinimapMap>& f);
};

}  // namespace platform
