#pragma once
// Ground made of painted texture layers: a rectangle of the world split into splat-map cells, each
// with a weight per layer. The car-physics kit reads which layer a wheel rolls on.
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/physics/PhysicMaterial.h"
#include "platform/render/Texture.h"

namespace platform {

template <class T>
class FieldList;

class PhysicsCarTerrain : public Component {
public:
    Vec3 size{100, 0, 100};  // width (x), height, length (z); the object's position is the corner
    int alphamapWidth = 0;
    int alphamapHeight = 0;
    int alphamapLayers = 0;
    // Row-major weights: cell (x, z) layer l at ((z * alphamapWidth) + x) * alphamapLayers + l.
    std::vector<float> alphamaps;
    // Or a picture of the weights when `alphamaps` is empty: its red, green, blue and alpha channels are
    // layers 0-3, one pixel a cell, the top row the far (+z) edge; it sets the map's size and layers.
    std::shared_ptr<Texture> alphamapTexture;
    std::shared_ptr<PhysicMaterial> material;  // the terrain collider's material

    // Splat-map cell under a world position (truncated; may lie outside the map).
    void CellAt(const Vec3& world, int& x, int& z) const;
    float Weight(int x, int z, int layer) const;
    // The last layer whose weight in the cell under the position is above 0; 0 when none is, or the
    // position is off the map.
    int TextureLayerAt(const Vec3& world) const;

    void Awake() override;
    static void Fields(FieldList<PhysicsCarTerrain>& f);
};

}  // namespace platform
