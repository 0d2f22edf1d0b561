/*
 * Draws a city skyline at dusk into an RGB buffer and returns it encoded as PNG. The layers go
 * from back to front, sky, buildings, road, and each simply overwrites the pixels below it, so
 * their order matters. The seed drives the generator for the building shapes and also enters the
 * pattern of lit windows.
 */
#include "PromoArt.h"

#include <stb/stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

namespace devbackend {

std::string PromoArt::Skyline(int width, int height, unsigned seed) {
    std::vector<std::uint8_t> px(static_cast<std::size_t>(width) * height * 3);
    // Does not check x and y, so the loops must stay inside the picture. Colours are clamped
    // before scaling, because the sky sums can exceed 1 near the sun.
    auto put = [&](int x, int y, float r, float g, float b) {
        const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 3;
        px[i] = static_cast<std::uint8_t>(std::clamp(r, 0.0f, 1.0f) * 255);
        px[i + 1] = static_cast<std::uint8_t>(std::clamp(g, 0.0f, 1.0f) * 255);
        px[i + 2] = static_cast<std::uint8_t>(std::clamp(b, 0.0f, 1.0f) * 255);
    };
    // Dusk sky: deep blue at the top to orange at the horizon, with a low sun.
    const float sunX = 0.7f * width, sunY = 0.62f * height, sunR = 0.08f * std::min(width, height);
    for (int y = 0; y < height; ++y) {
        const float t = static_cast<float>(y) / height;
        for (int x = 0; x < width; ++x) {
            const float d = std::hypot(x - sunX, y - sunY);
            // The glow falls off with distance from the sun's centre: about 0.72 at the rim and
            // 0.37 at three radii. In a 1000 by 500 picture the sun has a radius of about 40
            // pixels.
            const float glow = std::exp(-d / (sunR * 3));
            float r = 0.10f + 0.85f * t + 0.5f * glow, g = 0.08f + 0.35f * t + 0.35f * glow,
                  b = 0.30f - 0.15f * t + 0.1f * glow;
            if (d < sunR) r = 1.0f, g = 0.85f, b = 0.5f;
            put(x, y, r, g, b);
        }
    }
    // Buildings with lit windows.
    std::mt19937 rng(seed);
    // Each building takes three numbers in a fixed order: width, top, shade. Adding or reordering
    // a draw changes the whole skyline for a given seed.
    std::uniform_real_distribution<float> u(0, 1);
    int x = 0;
    while (x < width) {
        // At least a pixel wide, so that a narrow picture still ends.
        const int w = std::max(1, static_cast<int>(width * (0.04f + 0.06f * u(rng))));
        const int top = static_cast<int>(height * (0.35f + 0.4f * u(rng)));
        const float shade = 0.05f + 0.08f * u(rng);
        for (int by = top; by < height; ++by) {
            for (int bx = x; bx < std::min(width, x + w); ++bx) {
                const int wx = (bx - x) % 14, wy = (by - top) % 22;
                // Windows repeat in cells of 14 by 22 pixels counted from the building's top left
                // corner: 5 columns (5 to 9) and 9 rows (7 to 15). The last two tests keep the
                // building's first 7 and last 6 columns dark.
                const bool window = wx > 4 && wx < 10 && wy > 6 && wy < 16 && bx - x > 6 && x + w - bx > 6;
                const bool lit = window && ((bx / 14 * 31 + by / 22 * 17 + static_cast<int>(seed)) % 5 < 2);
                if (lit) {
                    put(bx, by, 1.0f, 0.85f, 0.45f);
                } else {
                    put(bx, by, shade, shade, shade + 0.04f);
                }
            }
        }
        // The gap is at least one pixel wide, about 5 at a width of 1000.
        x += w + std::max(1, static_cast<int>(width * 0.005f));
    }
    // The road along the bottom, with its centre line.
    const int road = static_cast<int>(height * 0.88f);
    for (int y = road; y < height; ++y) {
        for (int xx = 0; xx < width; ++xx) {
            // At a height of 500 the road starts at row 440 and the line covers rows 468 to 472,
            // in dashes of 40 pixels with gaps of 40.
            const bool line = y > road + (height - road) / 2 - 3 && y < road + (height - road) / 2 + 3 &&
                              (xx / 40) % 2 == 0;
            put(xx, y, line ? 0.95f : 0.12f, line ? 0.9f : 0.12f, line ? 0.3f : 0.13f);
        }
    }
    std::string png;
    // Rows are packed without padding, hence the stride of width * 3. The encoder hands &png back
    // as ctx.
    stbi_write_png_to_func(
        [](void* ctx, void* data, int size) {
            static_cast<std::string*>(ctx)->append(static_cast<const char*>(data),
                                                   static_cast<std::size_t>(size));
        },
        &png, width, height, 3, px.data(), width * 3);
    return png;
}

}  // namespace devbackend
