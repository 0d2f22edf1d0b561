// What the wheels roll on: the ground is one collider, so its surfaces (asphalt, pavement, grass, dirt) are
// painted layers of a terrain over it, one pixel a square metre, drawn from the same records as the map.
#include <stb/stb_image_write.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "CityBuilder.h"

namespace citygen {

namespace {

// The terrain's layers, one colour channel each; the ground-material table maps them to its rows.
enum Layer { kGrass = 0, kRoad = 1, kPavement = 2, kDirt = 3, kNone = -1 };

int LayerOf(const Footprint& f) {
    switch (f.surface) {
        case Surface::Road:
            return kRoad;
        case Surface::Pavement:
            return kPavement;
        case Surface::Grass:
            return kGrass;
        case Surface::Dirt:
            return kDirt;
        case Surface::Auto:
            break;
    }
    switch (f.kind) {
        case MapKind::Road:
            return kRoad;
        case MapKind::Pavement:
            return kPavement;
        case MapKind::Ground:
            return kGrass;
        case MapKind::Rail:
            return kDirt;  // the ballast's stones
        default:
            return kNone;  // markings are painted on a road; solids are their own ground
    }
}

constexpr const char* kSurfacesPicture = "data/physics/city_surfaces.png";
constexpr const char* kGroundMaterial = "data/physics/Ground.json";

}  // namespace

Json GroundMaterial() {
    return {{"asset", kGroundMaterial}};
}

Json SurfaceTerrain() {
    // The terrain's corner is its object's position.
    return {{"name", "Surfaces"},
            {"position", Vec({kWorldWest, 0, kWorldSouth})},
            {"components",
             {{{"type", "PhysicsCarTerrain"},
               {"size", Vec({kWorldEast - kWorldWest, 0, kWorldNorth - kWorldSouth})},
               {"alphamapTexture", {{"asset", kSurfacesPicture}}},
               {"material", GroundMaterial()}}}}};
}

bool PaintSurfaces(const CityBuilder& records, const std::string& pngPath) {
    const int w = static_cast<int>(kWorldEast - kWorldWest), h = static_cast<int>(kWorldNorth - kWorldSouth);
    std::vector<int> layer(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), kGrass);
    // In the order they were laid, so that a pitch or an arena floor covers its lot; the track bed goes
    // under a road that crosses the line.
    for (const Footprint& f : records.footprints) {
        const int value = LayerOf(f);
        if (value == kNone) continue;
        const bool bed = f.kind == MapKind::Rail && f.surface == Surface::Auto;
        const float reach = f.Reach();
        const int c0 = std::max(0, static_cast<int>(std::floor(f.center.x - reach - kWorldWest)));
        const int c1 = std::min(w - 1, static_cast<int>(std::ceil(f.center.x + reach - kWorldWest)));
        const int r0 = std::max(0, static_cast<int>(std::floor(f.center.z - reach - kWorldSouth)));
        const int r1 = std::min(h - 1, static_cast<int>(std::ceil(f.center.z + reach - kWorldSouth)));
        for (int r = r0; r <= r1; ++r) {
            for (int c = c0; c <= c1; ++c) {
                if (!f.Covers(kWorldWest + static_cast<float>(c) + 0.5f,
                              kWorldSouth + static_cast<float>(r) + 0.5f))
                    continue;
                int& cell = layer[static_cast<std::size_t>(r) * static_cast<std::size_t>(w) +
                                  static_cast<std::size_t>(c)];
                if (!(bed && cell == kRoad)) cell = value;
            }
        }
    }
    // Exclusive weights: full in the cell's layer, none in the others; the top row is the north edge.
    std::vector<std::uint8_t> px(layer.size() * 4, 0);
    for (int r = 0; r < h; ++r)
        for (int c = 0; c < w; ++c) {
            const std::size_t cell =
                static_cast<std::size_t>(r) * static_cast<std::size_t>(w) + static_cast<std::size_t>(c);
            const std::size_t out = (static_cast<std::size_t>(h - 1 - r) * static_cast<std::size_t>(w) +
                                     static_cast<std::size_t>(c)) *
                                    4;
            px[out + static_cast<std::size_t>(layer[cell])] = 255;
        }
    return stbi_write_png(pngPath.c_str(), w, h, 4, px.data(), w * 4) != 0;
}

}  // namespace citygen
