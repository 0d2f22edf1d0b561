#pragma once
// The skeleton mapping an animator plays its clips on; a shared designer asset.
#include <string>

#include "platform/data/DataAsset.h"

namespace platform {

class Avatar : public DataAssetOf<Avatar> {
public:
    std::string name;
    // Root bone name of the rig the clips were made for.
    std::string rootBone;

    static void Fields(FieldList<Avatar>& f);
};

}  // namespace platform
