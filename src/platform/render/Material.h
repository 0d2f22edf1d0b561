#pragma once
// How a mesh looks: a base colour, an optional texture (multiplied), and an emissive colour that
// ignores the light (lamps, neon, pick-up markers).
#include <memory>

#include "platform/core/Math.h"
#include "platform/render/Texture.h"

namespace platform {

template <class T>
class FieldList;

struct Material {
    Color color{1, 1, 1, 1};
    std::shared_ptr<Texture> texture;
    Color emission{0, 0, 0, 1};

    static void Fields(FieldList<Material>& f);
};

}  // namespace platform
