#pragma once
// The paints a car model comes in (one data asset per model, shared by every car of it).
#include <vector>

#include "platform/core/Math.h"
#include "platform/data/DataAsset.h"

namespace game {

class CarColorSO : public platform::DataAssetOf<CarColorSO> {
public:
    std::vector<platform::Color> colors;

    static void Fields(platform::FieldList<CarColorSO>& f);
};

}  // namespace game
