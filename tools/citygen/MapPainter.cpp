// The city map: the generator's own records drawn from above, north up, one colour per shape.
#include <stb/stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "CityBuilder.h"

namespace citygen {

namespace {

// Shapes are painted from the lowest number up, so a higher layer covers a lower one: ground
// patches go over roads and pavements, and walls over buildings. Kinds that share a number keep
// the order of their records.
int Layer(MapKind k) {
    switch (k) {
        case MapKind::Ground:
            return 1;
        case MapKind::Road:
            return 0;
        case MapKind::Rail:
            return 2;
        case MapKind::Pavement:
            return 0;
        case MapKind::Marking:
            return 3;
        case MapKind::Wall:
            return 5;
        case MapKind::Building:
            return 4;
        case MapKind::Scenery:
            return 6;
        case MapKind::Tree:
            return 7;
        case MapKind::Lamp:
            return 8;
    }
    return 0;
}

// Pixels are stored row by row from the north-west corner, three bytes each. World z grows
// northwards while rows grow downwards, hence maxZ as the origin and the flipped sign in WorldZ
// and Row.
struct Canvas {
    int size;
    float minX, maxZ, metresPerPixel;
    std::vector<std::uint8_t> px;

    void Set(int x, int y, Rgb c) {
        // Fill and the site dots rely on this clipping and may pass pixels off the canvas.
        if (x < 0 || y < 0 || x >= size || y >= size) return;
        const std::size_t i =
            (static_cast<std::size_t>(y) * static_cast<std::size_t>(size) + static_cast<std::size_t>(x)) * 3;
        // Colours can come in above 1, since PaintMap lightens tall buildings by up to 1.1, and
        // would not fit a byte unclamped.
        px[i] = static_cast<std::uint8_t>(std::clamp(c.r, 0.0f, 1.0f) * 255);
        px[i + 1] = static_cast<std::uint8_t>(std::clamp(c.g, 0.0f, 1.0f) * 255);
        px[i + 2] = static_cast<std::uint8_t>(std::clamp(c.b, 0.0f, 1.0f) * 255);
    }
    float WorldX(int col) const { return minX + (static_cast<float>(col) + 0.5f) * metresPerPixel; }
    float WorldZ(int row) const { return maxZ - (static_cast<float>(row) + 0.5f) * metresPerPixel; }
    int Col(float x) const { return static_cast<int>(std::floor((x - minX) / metresPerPixel)); }
    int Row(float z) const { return static_cast<int>(std::floor((maxZ - z) / metresPerPixel)); }

    void Fill(const Footprint& f, Rgb c) {
        // At least a pixel across, so posts and lamps still show.
        const float minHalf = metresPerPixel * 0.6f;
        // 0.6 of a pixel each way makes 1.2 across, more than the step between pixel centres. The
        // reach only bounds the search; Covers then decides at each pixel's centre.
        const float reach = f.Reach(minHalf);
        for (int row = Row(f.center.z + reach); row <= Row(f.center.z - reach); ++row) {
            for (int col = Col(f.center.x - reach); col <= Col(f.center.x + reach); ++col) {
                if (f.Covers(WorldX(col), WorldZ(row), minHalf)) Set(col, row, c);
            }
        }
    }
};

}  // namespace

// The ground and the wall at the world's edge lie far beyond the town: the map is the town's.
static bool BeyondTheMap(const Footprint& f) {
    // A 400 by 400 m ground is left out (160,000 square metres) and a 300 by 300 m one stays. The
    // length test applies to every kind.
    return (f.kind == MapKind::Ground && f.size.x * f.size.z > 1e5f) || std::max(f.size.x, f.size.z) > 1000;
}

bool PaintMap(const CityBuilder& records, const std::string& pngPath, int pixels, bool markSites,
              MapFrame* frame) {
    float x0 = 1e9f, x1 = -1e9f, z0 = 1e9f, z1 = -1e9f;
    for (const Footprint& f : records.footprints) {
        if (BeyondTheMap(f)) continue;
        // Half the longer side is used both ways, so a 40 by 10 m shape counts 20 m in x and z.
        const float r = std::max(f.size.x, f.size.z) / 2;
        x0 = std::min(x0, f.center.x - r);
        x1 = std::max(x1, f.center.x + r);
        z0 = std::min(z0, f.center.z - r);
        z1 = std::max(z1, f.center.z + r);
    }
    // The map is square: a town of 500 by 300 m gives a span of 540 m, with the shorter side
    // centred in it.
    const float margin = 20, span = std::max(x1 - x0, z1 - z0) + 2 * margin;
    Canvas c{
        pixels, (x0 + x1) / 2 - span / 2, (z0 + z1) / 2 + span / 2, span / static_cast<float>(pixels),
        std::vector<std::uint8_t>(static_cast<std::size_t>(pixels) * static_cast<std::size_t>(pixels) * 3)};
    const Rgb grass{0.3f, 0.5f, 0.25f};  // the ground round the town
    for (int y = 0; y < pixels; ++y)
        for (int x = 0; x < pixels; ++x) c.Set(x, y, grass);

    std::vector<const Footprint*> order;
    for (const Footprint& f : records.footprints)
        if (!BeyondTheMap(f)) order.push_back(&f);
    std::stable_sort(order.begin(), order.end(), [](const Footprint* a, const Footprint* b) {
        if (Layer(a->kind) != Layer(b->kind)) return Layer(a->kind) < Layer(b->kind);
        // Among buildings the lower roof goes first, so a taller one covers it where they overlap.
        return a->kind == MapKind::Building && a->center.y + a->size.y / 2 < b->center.y + b->size.y / 2;
    });
    for (const Footprint* f : order) {
        Rgb col = f->color;
        if (f->kind == MapKind::Building) {
            // Taller buildings lighter, so the skyline reads from above.
            const float t = std::clamp((f->center.y + f->size.y / 2) / 50.0f, 0.0f, 1.0f);
            // A roof at 25 m gives t = 0.5 and a factor of 0.925.
            col = {col.r * (0.75f + 0.35f * t), col.g * (0.75f + 0.35f * t), col.b * (0.75f + 0.35f * t)};
            Footprint edge = *f;
            c.Fill(edge, {col.r * 0.6f, col.g * 0.6f, col.b * 0.6f});
            edge.size.x -= 2 * c.metresPerPixel;
            edge.size.z -= 2 * c.metresPerPixel;
            // A building under two pixels wide keeps just the dark edge colour.
            if (edge.size.x > 0 && edge.size.z > 0) c.Fill(edge, col);
            continue;
        }
        c.Fill(*f, col);
    }
    // Filled in before the file is written, so the caller gets it even when writing fails.
    if (frame) *frame = {c.minX, c.maxZ, span};
    // Sites as dots: the start blue, everything else red.
    for (const SiteRecord& s : markSites ? records.sites : std::vector<SiteRecord>{}) {
        const bool start = s.name == "PlayerStart";
        const Rgb col = start ? Rgb{0.1f, 0.35f, 1} : Rgb{0.9f, 0.1f, 0.1f};
        // Radii are in pixels, so dots keep their size at any map scale.
        const int r = start ? 4 : 2, cx = c.Col(s.position.x), cy = c.Row(s.position.z);
        for (int dy = -r; dy <= r; ++dy)
            for (int dx = -r; dx <= r; ++dx)
                if (dx * dx + dy * dy <= r * r) c.Set(cx + dx, cy + dy, col);
    }
    return stbi_write_png(pngPath.c_str(), pixels, pixels, 3, c.px.data(), pixels * 3) != 0;
}

}  // namespace citygen
