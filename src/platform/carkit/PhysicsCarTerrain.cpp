/*
 * Answers which surface layer lies under a world position. TextureLayerAt turns the position into
 * a map cell with CellAt, then asks Weight for each layer there. Weights come from the alphamaps
 * array or, when that is empty, from the channels of a texture whose dimensions Awake adopts.
 */
#include "platform/carkit/PhysicsCarTerrain.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/data/ComponentRegistry.h"

namespace platform {

void PhysicsCarTerrain::CellAt(const Vec3& world, int& x, int& z) const {
    const Vec3 origin = transform()->position();
    // A zero size counts as 1 to avoid dividing by zero.
    const float w = size.x != 0 ? size.x : 1, l = size.z != 0 ? size.z : 1;
    // On a terrain 100 wide with 512 cells, a point 25 from the origin falls in cell 128.
    x = static_cast<int>((world.x - origin.x) / w * static_cast<float>(alphamapWidth));
    z = static_cast<int>((world.z - origin.z) / l * static_cast<float>(alphamapHeight));
}

void PhysicsCarTerrain::Awake() {
    // Explicit weights take precedence, and their stated dimensions are left untouched.
    if (!alphamaps.empty() || !alphamapTexture) return;
    alphamapWidth = alphamapTexture->width;
    alphamapHeight = alphamapTexture->height;
    alphamapLayers = 4;
}

float PhysicsCarTerrain::Weight(int x, int z, int layer) const {
    // Outside the map the weight is 0, so TextureLayerAt need not clip its cell.
    if (x < 0 || z < 0 || x >= alphamapWidth || z >= alphamapHeight || layer < 0 || layer >= alphamapLayers)
        return 0;
    if (alphamaps.empty() && alphamapTexture) {
        const Texture& t = *alphamapTexture;
        if (x >= t.width || z >= t.height || layer > 3) return 0;
        // Texture rows run opposite to z: with height 4, z = 0 reads row 3.
        const std::size_t px =
            static_cast<std::size_t>(t.height - 1 - z) * static_cast<std::size_t>(t.width) +
            static_cast<std::size_t>(x);
        const std::size_t i = px * 4 + static_cast<std::size_t>(layer);
        return i < t.pixels.size() ? static_cast<float>(t.pixels[i]) / 255.0f : 0;
    }
    // Layers of one cell lie together, cells run along x, then z. With width 2 and 3 layers, cell
    // (1, 1) layer 2 is entry 11.
    const std::size_t i = (static_cast<std::size_t>(z) * static_cast<std::size_t>(alphamapWidth) +
                           static_cast<std::size_t>(x)) *
                              static_cast<std::size_t>(alphamapLayers) +
                          static_cast<std::size_t>(layer);
    return i < alphamaps.size() ? alphamaps[i] : 0;
}

int PhysicsCarTerrain::TextureLayerAt(const Vec3& world) const {
    int x, z;
    CellAt(world, x, z);
    int found = 0;
    for (int l = 0; l < alphamapLayers; ++l) {
        // The highest layer with any weight wins, not the heaviest: 0.9, 0, 0.1 gives 2. With no
        // weight at all the result is 0.
        if (Weight(x, z, l) > 0) found = l;
    }
    return found;
}

void PhysicsCarTerrain::Fields(FieldList<PhysicsCarTerrain>& f) {
    f("size", &PhysicsCarTerrain::size);
    f("alphamapWidth", &PhysicsCarTerrain::alphamapWidth);
    f("alphamapHeight", &PhysicsCarTerrain::alphamapHeight);
    f("alphamapLayers", &PhysicsCarTerrain::alphamapLayers);
    f("alphamaps", &PhysicsCarTerrain::alphamaps);
    f("alphamapTexture", &PhysicsCarTerrain::alphamapTexture);
    f("material", &PhysicsCarTerrain::material);
}

CD_COMPONENT(PhysicsCarTerrain);

}  // namespace platform
