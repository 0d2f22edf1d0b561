// Draws the game's interface pictures (loading-screen pictures, button backgrounds, icons) as small PNG
// files. Run by hand after a change; its output under assets/ui is committed:
//   build/tools/artgen/artgen assets/ui
#include <stb/stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

struct Rgba {
    std::uint8_t r, g, b, a;
};

class Canvas {
public:
    Canvas(int w, int h, Rgba fill) : w_(w), h_(h), px_(static_cast<std::size_t>(w * h), fill) {}
    void Blend(int x, int y, Rgba c, float cover = 1) {
        if (x < 0 || y < 0 || x >= w_ || y >= h_) return;
        Rgba& d = px_[static_cast<std::size_t>(y * w_ + x)];
        const float a = c.a / 255.0f * std::clamp(cover, 0.0f, 1.0f);
        auto mix = [a](std::uint8_t dst, std::uint8_t src) {
            return static_cast<std::uint8_t>(std::lround(dst * (1 - a) + src * a));
        };
        d = {mix(d.r, c.r), mix(d.g, c.g), mix(d.b, c.b),
             static_cast<std::uint8_t>(std::min(255.0f, d.a + a * 255 * (1 - d.a / 255.0f)))};
    }
    // Anti-aliased rounded rectangle.
    void RoundRect(float x0, float y0, float x1, float y1, float radius, Rgba c) {
        for (int y = static_cast<int>(y0) - 1; y <= static_cast<int>(y1) + 1; ++y) {
            for (int x = static_cast<int>(x0) - 1; x <= static_cast<int>(x1) + 1; ++x) {
                const float px = x + 0.5f, py = y + 0.5f;
                const float qx = std::max(std::max(x0 + radius - px, px - (x1 - radius)), 0.0f);
                const float qy = std::max(std::max(y0 + radius - py, py - (y1 - radius)), 0.0f);
                const float d = std::sqrt(qx * qx + qy * qy) - radius;
                Blend(x, y, c, 0.5f - d);
            }
        }
    }
    void Circle(float cx, float cy, float r, Rgba c) {
        for (int y = static_cast<int>(cy - r) - 1; y <= static_cast<int>(cy + r) + 1; ++y) {
            for (int x = static_cast<int>(cx - r) - 1; x <= static_cast<int>(cx + r) + 1; ++x) {
                const float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy) - r;
                Blend(x, y, c, 0.5f - d);
            }
        }
    }
    void VerticalGradient(Rgba top, Rgba bottom) {
        for (int y = 0; y < h_; ++y) {
            const float t = static_cast<float>(y) / static_cast<float>(h_ - 1);
            const Rgba c{static_cast<std::uint8_t>(top.r + (bottom.r - top.r) * t),
                         static_cast<std::uint8_t>(top.g + (bottom.g - top.g) * t),
                         static_cast<std::uint8_t>(top.b + (bottom.b - top.b) * t), 255};
            for (int x = 0; x < w_; ++x) px_[static_cast<std::size_t>(y * w_ + x)] = c;
        }
    }
    bool Save(const std::string& path) const {
        return stbi_write_png(path.c_str(), w_, h_, 4, px_.data(), w_ * 4) != 0;
    }
    int w() const { return w_; }
    int h() const { return h_; }

private:
    int w_, h_;
    std::vector<Rgba> px_;
};

// A side view of a car: body, cabin, windows and wheels.
void Car(Canvas& c, float x, float y, float s, Rgba body) {
    c.RoundRect(x, y + 30 * s, x + 220 * s, y + 80 * s, 14 * s, body);
    c.RoundRect(x + 45 * s, y, x + 165 * s, y + 45 * s, 16 * s, body);
    c.RoundRect(x + 58 * s, y + 8 * s, x + 102 * s, y + 36 * s, 6 * s, {200, 230, 255, 255});
    c.RoundRect(x + 110 * s, y + 8 * s, x + 152 * s, y + 36 * s, 6 * s, {200, 230, 255, 255});
    for (float wx : {50.0f, 170.0f}) {
        c.Circle(x + wx * s, y + 82 * s, 24 * s, {30, 30, 35, 255});
        c.Circle(x + wx * s, y + 82 * s, 11 * s, {170, 170, 180, 255});
    }
}

// Skyline of rectangles with lit windows, deterministic.
void Skyline(Canvas& c, float baseY, Rgba colour, unsigned seed) {
    unsigned s = seed;
    auto next = [&s] { return s = s * 1103515245u + 12345u, (s >> 16) & 0x7fff; };
    for (float x = 0; x < c.w();) {
        const float w = 40 + next() % 60, h = 80 + next() % 160;
        c.RoundRect(x, baseY - h, x + w, baseY, 2, colour);
        for (float wy = baseY - h + 10; wy < baseY - 14; wy += 18) {
            for (float wx = x + 8; wx < x + w - 10; wx += 14) {
                if (next() % 3) c.RoundRect(wx, wy, wx + 6, wy + 9, 1, {255, 220, 120, 200});
            }
        }
        x += w + 6;
    }
}

bool Write(const std::string& dir, const std::string& name, const Canvas& c) {
    const std::string path = dir + "/" + name;
    if (!c.Save(path)) {
        std::fprintf(stderr, "artgen: cannot write %s\n", path.c_str());
        return false;
    }
    std::printf("%s\n", path.c_str());
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string dir = argc > 1 ? argv[1] : "assets/ui";
    bool ok = true;

    const Rgba bodies[] = {{220, 60, 50, 255}, {250, 190, 40, 255}, {40, 120, 220, 255}};
    const Rgba skies[][2] = {{{255, 140, 80, 255}, {90, 40, 110, 255}},
                             {{120, 190, 255, 255}, {230, 240, 255, 255}},
                             {{20, 30, 70, 255}, {70, 50, 120, 255}}};
    for (int i = 0; i < 3; ++i) {
        Canvas pic(512, 288, {0, 0, 0, 255});
        pic.VerticalGradient(skies[i][0], skies[i][1]);
        Skyline(pic, 230, {40, 40, 55, 255}, 7u + static_cast<unsigned>(i));
        pic.RoundRect(0, 230, 512, 288, 0, {60, 60, 66, 255});
        for (float x = 10; x < 512; x += 60) pic.RoundRect(x, 256, x + 30, 262, 1, {235, 235, 220, 255});
        Car(pic, 140, 150, 1.0f, bodies[i]);
        ok &= Write(dir, "loading_" + std::to_string(i + 1) + ".png", pic);
    }

    Canvas white(8, 8, {255, 255, 255, 255});
    ok &= Write(dir, "white.png", white);

    auto button = [&](const std::string& name, Rgba c) {
        Canvas b(256, 96, {0, 0, 0, 0});
        b.RoundRect(2, 2, 254, 94, 24, {0, 0, 0, 90});
        b.RoundRect(0, 0, 252, 90, 24, c);
        ok &= Write(dir, name, b);
    };
    button("button_normal.png", {60, 170, 80, 255});
    button("button_video.png", {240, 160, 30, 255});
    button("button_decline.png", {200, 60, 60, 255});
    button("panel.png", {30, 35, 50, 235});

    Canvas coin(64, 64, {0, 0, 0, 0});
    coin.Circle(32, 32, 30, {200, 150, 20, 255});
    coin.Circle(32, 32, 24, {250, 205, 60, 255});
    coin.RoundRect(28, 14, 36, 50, 3, {200, 150, 20, 255});
    ok &= Write(dir, "money_icon.png", coin);

    Canvas video(64, 64, {0, 0, 0, 0});
    video.RoundRect(4, 12, 60, 52, 8, {255, 255, 255, 255});
    for (int y = 20; y <= 44; ++y) {
        const float half = (y <= 32 ? y - 20 : 44 - y) * 0.9f;
        for (int x = 26; x <= 26 + static_cast<int>(half * 1.6f); ++x) video.Blend(x, y, {240, 80, 60, 255});
    }
    ok &= Write(dir, "video_icon.png", video);
    return ok ? 0 : 1;
}
