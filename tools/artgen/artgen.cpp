// Draws the game's interface pictures (loading-screen pictures, button backgrounds, icons, the modes
// list's thumbnails) as small PNG files. Run by hand after a change; its output under assets/ui is committed:
//   build/tools/artgen/artgen assets/ui
#include <stb/stb_image_write.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// One pixel with straight alpha: the colour is not multiplied by a. The order and the four packed
// bytes matter, because Save hands the pixel array to the PNG writer as raw RGBA data.
struct Rgba {
    std::uint8_t r, g, b, a;
};

// A picture in memory, stored row by row from the top, with y growing downwards. Shapes are drawn
// by measuring the distance from each pixel's centre (x + 0.5, y + 0.5) to the shape's edge and
// turning that into a coverage for Blend. Later shapes lie over earlier ones, so the order of
// calls is the stacking order.
class Canvas {
public:
    Canvas(int w, int h, Rgba fill) : w_(w), h_(h), px_(static_cast<std::size_t>(w * h), fill) {}
    // Lays c over the pixel, weighted by its alpha and by how much of the pixel the shape covers.
    void Blend(int x, int y, Rgba c, float cover = 1) {
        // Pixels off the canvas are dropped, which lets shapes hang over the edges and lets their
        // loops run one pixel past their bounds.
        if (x < 0 || y < 0 || x >= w_ || y >= h_) return;
        Rgba& d = px_[static_cast<std::size_t>(y * w_ + x)];
        // The clamp lets callers pass a raw distance: far inside gives more than 1, far outside
        // less than 0.
        const float a = c.a / 255.0f * std::clamp(cover, 0.0f, 1.0f);
        auto mix = [a](std::uint8_t dst, std::uint8_t src) {
            return static_cast<std::uint8_t>(std::lround(dst * (1 - a) + src * a));
        };
        // Alpha only fills what is still see-through. Over an alpha of 120, a weight of 0.5 gives
        // 120 + 127.5 * (1 - 120 / 255) = 187.5, stored as 187.
        d = {mix(d.r, c.r), mix(d.g, c.g), mix(d.b, c.b),
             static_cast<std::uint8_t>(std::min(255.0f, d.a + a * 255 * (1 - d.a / 255.0f)))};
    }
    // Anti-aliased rounded rectangle.
    void RoundRect(float x0, float y0, float x1, float y1, float radius, Rgba c) {
        // One pixel is added on every side so the soft edge is not cut off.
        for (int y = static_cast<int>(y0) - 1; y <= static_cast<int>(y1) + 1; ++y) {
            for (int x = static_cast<int>(x0) - 1; x <= static_cast<int>(x1) + 1; ++x) {
                const float px = x + 0.5f, py = y + 0.5f;
                // How far the pixel lies beyond the rectangle shrunk by the radius; it is zero
                // along the straight middle part, so only the corners measure a diagonal distance.
                const float qx = std::max(std::max(x0 + radius - px, px - (x1 - radius)), 0.0f);
                const float qy = std::max(std::max(y0 + radius - py, py - (y1 - radius)), 0.0f);
                // Signed distance to the outline, negative inside. At the corner centres and in
                // the middle it is -radius.
                const float d = std::sqrt(qx * qx + qy * qy) - radius;
                // Coverage falls from 1 to 0 across one pixel: half a pixel inside the outline is
                // full, on it is half, half a pixel outside is none.
                Blend(x, y, c, 0.5f - d);
            }
        }
    }
    void Circle(float cx, float cy, float r, Rgba c) {
        for (int y = static_cast<int>(cy - r) - 1; y <= static_cast<int>(cy + r) + 1; ++y) {
            for (int x = static_cast<int>(cx - r) - 1; x <= static_cast<int>(cx + r) + 1; ++x) {
                // The same signed distance and one-pixel ramp as the rounded rectangle, measured
                // from the centre.
                const float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy) - r;
                Blend(x, y, c, 0.5f - d);
            }
        }
    }
    // Overwrites the whole canvas and makes it opaque, whatever alpha the two colours carry, so it
    // has to come before any shape.
    void VerticalGradient(Rgba top, Rgba bottom) {
        for (int y = 0; y < h_; ++y) {
            // Row 0 gets the top colour and the last row the bottom one exactly. The canvas must
            // be at least two rows high, since this divides by h_ - 1.
            const float t = static_cast<float>(y) / static_cast<float>(h_ - 1);
            const Rgba c{static_cast<std::uint8_t>(top.r + (bottom.r - top.r) * t),
                         static_cast<std::uint8_t>(top.g + (bottom.g - top.g) * t),
                         static_cast<std::uint8_t>(top.b + (bottom.b - top.b) * t), 255};
            for (int x = 0; x < w_; ++x) px_[static_cast<std::size_t>(y * w_ + x)] = c;
        }
    }
    // Takes away this share of the pixel's coverage (cuts a hole).
    void Erase(int x, int y, float share) {
        if (x < 0 || y < 0 || x >= w_ || y >= h_) return;
        Rgba& d = px_[static_cast<std::size_t>(y * w_ + x)];
        // Only alpha shrinks; the colour stays in the pixel. A share of 0.25 turns an alpha of 200
        // into 150.
        d.a = static_cast<std::uint8_t>(std::lround(d.a * (1 - std::clamp(share, 0.0f, 1.0f))));
    }
    bool Save(const std::string& path) const {
        // The last argument is the length of a row in bytes, four per pixel with no padding. The
        // writer returns 0 on failure.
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
    // All offsets are in units of s from the top left corner. The car is 220 wide and 106 high, as
    // the wheels reach 82 + 24. The cabin runs 15 units down into the body, so no gap shows
    // between them.
    c.RoundRect(x, y + 30 * s, x + 220 * s, y + 80 * s, 14 * s, body);
    c.RoundRect(x + 45 * s, y, x + 165 * s, y + 45 * s, 16 * s, body);
    c.RoundRect(x + 58 * s, y + 8 * s, x + 102 * s, y + 36 * s, 6 * s, {200, 230, 255, 255});
    c.RoundRect(x + 110 * s, y + 8 * s, x + 152 * s, y + 36 * s, 6 * s, {200, 230, 255, 255});
    // Wheels come after the body so they cover its lower edge, each a dark tyre with a lighter hub
    // on top.
    for (float wx : {50.0f, 170.0f}) {
        c.Circle(x + wx * s, y + 82 * s, 24 * s, {30, 30, 35, 255});
        c.Circle(x + wx * s, y + 82 * s, 11 * s, {170, 170, 180, 255});
    }
}

// Skyline of rectangles with lit windows, deterministic.
void Skyline(Canvas& c, float baseY, Rgba colour, unsigned seed) {
    unsigned s = seed;
    // A small linear congruential generator: the comma operator first advances s, then yields 15
    // of its upper bits. Unsigned arithmetic wraps by definition, so a seed gives the same skyline
    // on every machine.
    auto next = [&s] { return s = s * 1103515245u + 12345u, (s >> 16) & 0x7fff; };
    for (float x = 0; x < c.w();) {
        // Widths run from 40 to 99 and heights from 80 to 239. Every call to next() moves the
        // sequence on, so adding or removing one changes all the buildings after it.
        const float w = 40 + next() % 60, h = 80 + next() % 160;
        c.RoundRect(x, baseY - h, x + w, baseY, 2, colour);
        // Rows start 10 below the roof and stop short of the ground: a building 80 high on a base
        // of 230 has rows at 160, 178, 196 and 214.
        for (float wy = baseY - h + 10; wy < baseY - 14; wy += 18) {
            for (float wx = x + 8; wx < x + w - 10; wx += 14) {
                // A number is drawn for dark windows too. On average about two in three are lit.
                if (next() % 3) c.RoundRect(wx, wy, wx + 6, wy + 9, 1, {255, 220, 120, 200});
            }
        }
        // A gap of 6 between buildings. The width is at least 40, so the loop always ends; the
        // last building may run off the right edge.
        x += w + 6;
    }
}

// Saves one picture and reports it. It does not create the folder, and a failure is returned
// rather than ending the run, so callers can go on to the next picture.
bool Write(const std::string& dir, const std::string& name, const Canvas& c) {
    const std::string path = dir + "/" + name;
    if (!c.Save(path)) {
        std::fprintf(stderr, "artgen: cannot write %s\n", path.c_str());
        return false;
    }
    std::printf("%s\n", path.c_str());
    return true;
}

// Filled triangle, anti-aliased along its edges.
void Triangle(Canvas& c, float ax, float ay, float bx, float by, float cx, float cy, Rgba col) {
    const float minX = std::min({ax, bx, cx}), maxX = std::max({ax, bx, cx});
    const float minY = std::min({ay, by, cy}), maxY = std::max({ay, by, cy});
    // Twice the signed area; its sign tells which way round the corners were given. Multiplying by
    // it makes the inside positive for either order, so callers need not care.
    const float area = (bx - ax) * (cy - ay) - (by - ay) * (cx - ax);
    const float sign = area < 0 ? -1.0f : 1.0f;
    auto edge = [sign](float x0, float y0, float x1, float y1, float px, float py) {
        // Dividing by the edge's length turns the cross product into a distance in pixels. Two
        // equal corners would give a length of 0, so 1 is used instead.
        const float len = std::hypot(x1 - x0, y1 - y0);
        return sign * ((x1 - x0) * (py - y0) - (y1 - y0) * (px - x0)) / (len > 0 ? len : 1);
    };
    for (int y = static_cast<int>(minY) - 1; y <= static_cast<int>(maxY) + 1; ++y) {
        for (int x = static_cast<int>(minX) - 1; x <= static_cast<int>(maxX) + 1; ++x) {
            const float px = x + 0.5f, py = y + 0.5f;
            // The nearest edge decides. For corners (0,0), (10,0), (0,10) and the pixel centre
            // (2.5, 0.5) the distances are 0.5, 4.95 and 2.5, so d = 0.5 and the pixel is fully
            // covered.
            const float d = std::min(
                {edge(ax, ay, bx, by, px, py), edge(bx, by, cx, cy, px, py), edge(cx, cy, ax, ay, px, py)});
            c.Blend(x, y, col, d + 0.5f);
        }
    }
}

// A side view of a motorbike: two wheels, a frame and a rider's seat.
void Bike(Canvas& c, float x, float y, float s, Rgba body) {
    // The wheel hubs sit at 20 and 100 units along and 40 down, and the frame's outer corners
    // below use the same points, so move them together.
    for (float wx : {20.0f, 100.0f}) {
        c.Circle(x + wx * s, y + 40 * s, 20 * s, {30, 30, 35, 255});
        c.Circle(x + wx * s, y + 40 * s, 9 * s, {170, 170, 180, 255});
    }
    // The two frame triangles share the edge from under the seat to the bottom middle.
    Triangle(c, x + 20 * s, y + 40 * s, x + 60 * s, y + 12 * s, x + 68 * s, y + 40 * s, body);
    Triangle(c, x + 60 * s, y + 12 * s, x + 100 * s, y + 40 * s, x + 68 * s, y + 40 * s, body);
    // The seat is drawn last to cover the top corner where the triangles meet.
    c.RoundRect(x + 38 * s, y + 4 * s, x + 78 * s, y + 14 * s, 4 * s, {40, 40, 45, 255});
}

// A five-pointed star centred at (cx, cy), pointing up: five tips round a pentagon's disc.
void Star(Canvas& c, float cx, float cy, float outer, float inner, Rgba col) {
    const float kPi = 3.14159265f;
    for (int k = 0; k < 5; ++k) {
        // With y growing downwards, -90 degrees points up. The tips follow every 72 degrees, and
        // each triangle's base corners lie 36 degrees to either side on the inner radius.
        const float a0 = -kPi / 2 + static_cast<float>(k) * 2 * kPi / 5;
        const float a1 = a0 + kPi / 5, a2 = a0 - kPi / 5;
        Triangle(c, cx + outer * std::cos(a0), cy + outer * std::sin(a0), cx + inner * std::cos(a1),
                 cy + inner * std::sin(a1), cx + inner * std::cos(a2), cy + inner * std::sin(a2), col);
    }
    // The five triangles leave a pentagon open in the middle. The disc fills it and is 2 percent
    // larger to hide the seams along their bases.
    c.Circle(cx, cy, inner * 1.02f, col);
}

// The wanted level's stars on the HUD: a gold one for each star earned, an empty one for the rest.
bool WantedStars(const std::string& dir) {
    bool ok = true;
    Canvas full(64, 64, {0, 0, 0, 0});
    // Dark outline, gold face and a small highlight shifted up and left, each over the last. The
    // centre is at 34 because a star reaches less far down than up: its tip is at 3 and its feet
    // near 59.
    Star(full, 32, 34, 31, 13, {30, 25, 10, 255});
    Star(full, 32, 34, 25, 10.5f, {255, 200, 40, 255});
    Star(full, 30, 31, 12, 5, {255, 235, 140, 255});
    ok &= Write(dir, "star_full.png", full);
    Canvas empty(64, 64, {0, 0, 0, 0});
    // The same centre and radii as the full star, so swapping one picture for the other does not
    // shift the outline.
    Star(empty, 32, 34, 31, 13, {20, 20, 25, 255});
    Star(empty, 32, 34, 25, 10.5f, {85, 85, 95, 255});
    ok &= Write(dir, "star_empty.png", empty);
    return ok;
}

// The thumbnails of the modes list, one per mode, on a shared frame.
bool ModeThumbnails(const std::string& dir) {
    bool ok = true;
    // Starts every thumbnail at the same size, 256 by 192, with its sky already in place.
    auto frame = [](Rgba top, Rgba bottom) {
        Canvas pic(256, 192, {0, 0, 0, 255});
        pic.VerticalGradient(top, bottom);
        return pic;
    };
    // A see-through white edge four pixels wide. It is blended over what is there, so call it
    // once, after the scene is finished.
    auto border = [](Canvas& pic) {
        for (int i = 0; i < 4; ++i) {
            for (int x = 0; x < pic.w(); ++x) {
                pic.Blend(x, i, {255, 255, 255, 160});
                pic.Blend(x, pic.h() - 1 - i, {255, 255, 255, 160});
            }
            for (int y = 0; y < pic.h(); ++y) {
                pic.Blend(i, y, {255, 255, 255, 160});
                pic.Blend(pic.w() - 1 - i, y, {255, 255, 255, 160});
            }
        }
    };
    auto ground = [](Canvas& pic, Rgba c) { pic.RoundRect(0, 150, 256, 192, 0, c); };

    {  // zombie arena: a dusk yard with shambling green figures
        Canvas pic = frame({60, 30, 50, 255}, {150, 60, 40, 255});
        ground(pic, {50, 45, 40, 255});
        for (int i = 0; i < 3; ++i) {
            // The figures stand at x = 50, 120 and 190, the middle one 10 lower so they do not
            // form a straight line.
            const float x = 50 + i * 70.0f, y = 80 + (i % 2) * 10.0f;
            pic.Circle(x, y, 12, {110, 160, 80, 255});
            pic.RoundRect(x - 12, y + 10, x + 12, y + 55, 5, {70, 110, 60, 255});
            pic.RoundRect(x + 8, y + 16, x + 34, y + 24, 3, {110, 160, 80, 255});
            pic.RoundRect(x - 11, y + 52, x - 3, y + 72, 3, {40, 40, 60, 255});
            pic.RoundRect(x + 3, y + 52, x + 11, y + 72, 3, {40, 40, 60, 255});
            pic.Circle(x + 4, y - 3, 2.5f, {255, 60, 40, 255});
        }
        border(pic);
        ok &= Write(dir, "mode_zombie_arena.png", pic);
    }
    {  // football arena: a pitch, a goal and a big ball
        Canvas pic = frame({90, 160, 240, 255}, {200, 230, 255, 255});
        pic.RoundRect(0, 110, 256, 192, 0, {50, 150, 60, 255});
        for (float x = 0; x < 256; x += 64) pic.RoundRect(x, 110, x + 32, 192, 0, {60, 165, 70, 255});
        pic.RoundRect(150, 60, 156, 130, 1, {255, 255, 255, 255});
        pic.RoundRect(230, 60, 236, 130, 1, {255, 255, 255, 255});
        pic.RoundRect(150, 56, 236, 62, 1, {255, 255, 255, 255});
        pic.Circle(80, 130, 34, {250, 250, 250, 255});
        // One patch in the middle and four around it. The furthest offset is about 24, and with a
        // patch radius of 7 that stays inside the ball's 34. The first entry names std::pair so
        // the list's type can be deduced.
        for (auto [dx, dy] :
             {std::pair{0.0f, 0.0f}, {-18.0f, -16.0f}, {18.0f, -16.0f}, {-14.0f, 18.0f}, {14.0f, 18.0f}})
            pic.Circle(80 + dx, 130 + dy, 7, {30, 30, 35, 255});
        border(pic);
        ok &= Write(dir, "mode_football_arena.png", pic);
    }
    // Both ramp pictures share this scene; twin adds a second, lower ramp that faces the first.
    auto ramp = [&](const std::string& name, Rgba sky, Rgba body, bool twin) {
        Canvas pic = frame(sky, {230, 220, 200, 255});
        ground(pic, {70, 70, 76, 255});
        Triangle(pic, 20, 150, 130, 150, 130, 90, {200, 120, 40, 255});
        if (twin) Triangle(pic, 236, 150, 170, 150, 170, 110, {200, 120, 40, 255});
        // At a scale of 0.45 the wheels end at about 30 + 106 * 0.45 = 78, above the ramp's top at
        // 90, so the car is in the air.
        Car(pic, 110, 30, 0.45f, body);
        border(pic);
        ok &= Write(dir, name, pic);
    };
    ramp("mode_ramp_stunt.png", {250, 170, 80, 255}, {220, 60, 50, 255}, false);
    ramp("mode_ramp_stunt_2.png", {120, 180, 250, 255}, {40, 120, 220, 255}, true);
    {  // rail rush: tracks running to the horizon and a locomotive
        Canvas pic = frame({250, 200, 120, 255}, {250, 240, 210, 255});
        pic.RoundRect(0, 120, 256, 192, 0, {140, 120, 90, 255});
        // Six sleepers; the last starts at 188 and is cut off by the canvas edge.
        for (float y = 128; y < 192; y += 12) pic.RoundRect(20, y, 236, y + 5, 1, {90, 60, 40, 255});
        pic.RoundRect(0, 132, 256, 136, 0, {190, 190, 200, 255});
        pic.RoundRect(0, 176, 256, 180, 0, {190, 190, 200, 255});
        pic.RoundRect(40, 60, 200, 130, 8, {180, 40, 40, 255});
        pic.RoundRect(150, 36, 196, 70, 6, {150, 30, 30, 255});
        pic.RoundRect(60, 40, 76, 62, 2, {50, 50, 55, 255});
        pic.RoundRect(158, 44, 188, 60, 3, {200, 230, 255, 255});
        // The wheels come last, over the rail and the lower edge of the engine's body.
        for (float wx : {70.0f, 120.0f, 170.0f}) pic.Circle(wx, 132, 14, {30, 30, 35, 255});
        border(pic);
        ok &= Write(dir, "mode_rail_rush.png", pic);
    }
    // Skies and bike colours are paired by index with the loop below, so a fifth picture needs an
    // entry in both lists and a higher loop limit.
    const Rgba stuntSkies[] = {
        {255, 120, 90, 255}, {100, 200, 230, 255}, {150, 100, 220, 255}, {60, 60, 110, 255}};
    const Rgba stuntBodies[] = {
        {250, 190, 40, 255}, {220, 60, 50, 255}, {60, 200, 120, 255}, {240, 240, 240, 255}};
    for (int i = 0; i < 4; ++i) {  // stunts: a loop with a bike in the air, one colour scheme each
        Canvas pic = frame(stuntSkies[i], {240, 235, 225, 255});
        ground(pic, {70, 70, 76, 255});
        // The loop is a grey disc with a smaller disc of the sky's top colour over it, which
        // leaves a band 12 wide.
        pic.Circle(128, 100, 52, {90, 90, 100, 255});
        pic.Circle(128, 100, 40, stuntSkies[i]);
        pic.RoundRect(60, 145, 196, 152, 2, {90, 90, 100, 255});
        // Each picture moves the bike 6 further right and 4 further down.
        Bike(pic, 150 + i * 6.0f, 28 + i * 4.0f, 0.6f, stuntBodies[i]);
        // Dots in the corner count the picture's number: one for the first, four for the last.
        for (int k = 0; k <= i; ++k) pic.Circle(24 + k * 16.0f, 24, 5, {255, 230, 80, 255});
        border(pic);
        ok &= Write(dir, "mode_stunt_" + std::to_string(i + 1) + ".png", pic);
    }
    return ok;
}

// A ring of the given thickness, anti-aliased on both edges.
void Ring(Canvas& c, float cx, float cy, float r, float thickness, Rgba col) {
    // r is the middle of the band, so half the thickness lies on each side: r = 118 with a
    // thickness of 6 covers 115 to 121.
    const float outer = r + thickness * 0.5f;
    for (int y = static_cast<int>(cy - outer) - 1; y <= static_cast<int>(cy + outer) + 1; ++y) {
        for (int x = static_cast<int>(cx - outer) - 1; x <= static_cast<int>(cx + outer) + 1; ++x) {
            const float d = std::fabs(std::hypot(x + 0.5f - cx, y + 0.5f - cy) - r);
            c.Blend(x, y, col, thickness * 0.5f + 0.5f - d);
        }
    }
}

// A straight stroke with round ends.
void Stroke(Canvas& c, float x0, float y0, float x1, float y1, float width, Rgba col) {
    // The squared length is kept above zero, so a stroke whose ends coincide does not divide by
    // zero and comes out as a round dot.
    const float dx = x1 - x0, dy = y1 - y0, len2 = std::max(dx * dx + dy * dy, 1e-6f), h = width * 0.5f;
    for (int y = static_cast<int>(std::min(y0, y1) - h) - 1; y <= static_cast<int>(std::max(y0, y1) + h) + 1;
         ++y) {
        for (int x = static_cast<int>(std::min(x0, x1) - h) - 1;
             x <= static_cast<int>(std::max(x0, x1) + h) + 1; ++x) {
            const float px = x + 0.5f - x0, py = y + 0.5f - y0;
            // The nearest point on the line as a share of its length. Clamping it to the two ends
            // is what makes the ends round.
            const float t = std::clamp((px * dx + py * dy) / len2, 0.0f, 1.0f);
            const float d = std::hypot(px - t * dx, py - t * dy);
            c.Blend(x, y, col, h + 0.5f - d);
        }
    }
}

// The playing interface: the touch controls (stick, wheel, round buttons and their icons), the pause
// and menu icons, the settings' tick and the keyboard selection frame. Icons are white on clear, so one
// picture serves every button colour.
bool HudPictures(const std::string& dir) {
    bool ok = true;
    const Rgba white{255, 255, 255, 255}, clear{0, 0, 0, 0};
    {
        Canvas base(256, 256, clear);
        base.Circle(128, 128, 124, {20, 24, 32, 120});
        Ring(base, 128, 128, 118, 6, {255, 255, 255, 170});
        // Four arrowheads a quarter turn apart, 96 from the centre. (tx, ty) points outwards and
        // (-ty, tx) along the rim: for k = 0 the tip is (234, 128) and the base corners are (224,
        // 137) and (224, 119).
        for (int k = 0; k < 4; ++k) {  // direction marks
            const float a = static_cast<float>(k) * 1.5707963f;
            const float cx = 128 + 96 * std::cos(a), cy = 128 + 96 * std::sin(a);
            const float tx = std::cos(a), ty = std::sin(a);
            Triangle(base, cx + tx * 10, cy + ty * 10, cx - ty * 9, cy + tx * 9, cx + ty * 9, cy - tx * 9,
                     {255, 255, 255, 150});
        }
        ok &= Write(dir, "hud_stick_base.png", base);
        Canvas knob(128, 128, clear);
        // A faint dark disc 6 wider than the knob stays visible as a soft rim around it.
        knob.Circle(64, 64, 62, {0, 0, 0, 60});
        knob.Circle(64, 64, 56, {235, 240, 250, 230});
        Ring(knob, 64, 64, 44, 4, {150, 160, 180, 200});
        ok &= Write(dir, "hud_stick_knob.png", knob);
    }
    {
        Canvas wheel(256, 256, clear);
        // Two rings on the same middle line: the dark one spans 91 to 117 and the lighter one 97
        // to 111, which leaves a dark edge of 6 on both sides.
        Ring(wheel, 128, 128, 104, 26, {35, 38, 46, 235});
        Ring(wheel, 128, 128, 104, 14, {70, 76, 90, 255});
        wheel.RoundRect(118, 8, 138, 34, 4, {230, 70, 50, 255});  // top mark: straight ahead
        // The three spokes start at the centre and end within the rim. The hub drawn after them
        // covers the place where they meet.
        Stroke(wheel, 128, 128, 30, 140, 24, {35, 38, 46, 235});
        Stroke(wheel, 128, 128, 226, 140, 24, {35, 38, 46, 235});
        Stroke(wheel, 128, 128, 128, 226, 24, {35, 38, 46, 235});
        wheel.Circle(128, 128, 34, {55, 60, 72, 255});
        wheel.Circle(128, 128, 14, {200, 200, 210, 255});
        ok &= Write(dir, "hud_wheel.png", wheel);
    }
    {
        Canvas round(128, 128, clear);
        round.Circle(64, 64, 62, {15, 18, 26, 150});
        Ring(round, 64, 64, 58, 4, {255, 255, 255, 190});
        ok &= Write(dir, "hud_round.png", round);
    }
    // Gives each icon a clear 96 by 96 canvas, lets draw fill it and saves it. The outer ok is
    // captured by reference, so a failed write still counts.
    auto icon = [&](const std::string& name, auto draw) {
        Canvas c(96, 96, clear);
        draw(c);
        ok &= Write(dir, name, c);
    };
    icon("icon_jump.png", [&](Canvas& c) {
        Triangle(c, 48, 12, 76, 46, 20, 46, white);
        c.RoundRect(38, 44, 58, 66, 3, white);
        c.RoundRect(18, 74, 78, 84, 4, white);
    });
    icon("icon_run.png", [&](Canvas& c) {
        // Two chevrons side by side. The strokes of each share their point, where the round ends
        // form a smooth corner.
        for (float x : {16.0f, 44.0f}) {
            Stroke(c, x, 22, x + 26, 48, 12, white);
            Stroke(c, x + 26, 48, x, 74, 12, white);
        }
    });
    icon("icon_fire.png", [&](Canvas& c) {
        Ring(c, 48, 48, 28, 7, white);
        // Four hair lines that cross the ring from outside and stop 18 short of the centre,
        // leaving room around the dot.
        for (auto [x0, y0, x1, y1] :
             {std::array<float, 4>{48, 6, 48, 30}, {48, 66, 48, 90}, {6, 48, 30, 48}, {66, 48, 90, 48}})
            Stroke(c, x0, y0, x1, y1, 7, white);
        c.Circle(48, 48, 6, white);
    });
    // The car shared by the enter and exit icons. It keeps to the left and below, so the arrow has
    // the upper right to itself.
    auto carShape = [&](Canvas& c) {
        c.RoundRect(8, 44, 64, 70, 8, white);
        c.RoundRect(18, 26, 54, 50, 8, white);
        c.Circle(22, 74, 9, white);
        c.Circle(52, 74, 9, white);
    };
    icon("icon_enter.png", [&](Canvas& c) {
        carShape(c);
        // The arrow's tip at 66 points left, towards the car; in the exit icon it is at 92 and
        // points right, away from it.
        Stroke(c, 92, 36, 74, 36, 8, white);
        Triangle(c, 66, 36, 78, 26, 78, 46, white);
    });
    icon("icon_exit.png", [&](Canvas& c) {
        carShape(c);
        Stroke(c, 68, 36, 84, 36, 8, white);
        Triangle(c, 92, 36, 80, 26, 80, 46, white);
    });
    icon("icon_pause.png", [&](Canvas& c) {
        c.RoundRect(24, 18, 40, 78, 4, white);
        c.RoundRect(56, 18, 72, 78, 4, white);
    });
    icon("icon_left.png", [&](Canvas& c) { Triangle(c, 18, 48, 72, 16, 72, 80, white); });
    // The left arrow mirrored about the middle: every x becomes 96 - x, so 18 turns into 78 and 72
    // into 24.
    icon("icon_right.png", [&](Canvas& c) { Triangle(c, 78, 48, 24, 16, 24, 80, white); });
    icon("icon_gas.png", [&](Canvas& c) {
        c.RoundRect(30, 8, 66, 88, 8, white);
        // Five grooves, at y = 20 to 76. Their green is part of the picture, unlike the white
        // pedal around them.
        for (float y = 20; y < 80; y += 14) c.RoundRect(36, y, 60, y + 5, 2, {60, 160, 80, 255});
    });
    icon("icon_brake.png", [&](Canvas& c) {
        c.RoundRect(14, 30, 82, 80, 8, white);
        for (float x = 24; x < 76; x += 14) c.RoundRect(x, 40, x + 5, 70, 2, {200, 60, 60, 255});
    });
    // A stem and a small ring at its upper right form a letter P inside the large ring.
    icon("icon_handbrake.png", [&](Canvas& c) {
        Ring(c, 48, 48, 34, 7, white);
        c.RoundRect(36, 24, 46, 72, 2, white);
        Ring(c, 50, 38, 10, 9, white);
    });
    icon("icon_tick.png", [&](Canvas& c) {
        Stroke(c, 16, 50, 38, 72, 12, white);
        Stroke(c, 38, 72, 82, 24, 12, white);
    });
    icon("icon_star.png", [&](Canvas& c) {
        // The angles are those of Star in plain numbers: a quarter turn back to point up, 72
        // degrees between tips and 36 to each side.
        for (int k = 0; k < 5; ++k) {
            const float a0 = -1.5707963f + static_cast<float>(k) * 1.2566371f;
            const float a1 = a0 + 0.6283185f, a2 = a0 - 0.6283185f;
            Triangle(c, 48 + 44 * std::cos(a0), 50 + 44 * std::sin(a0), 48 + 18 * std::cos(a1),
                     50 + 18 * std::sin(a1), 48 + 18 * std::cos(a2), 50 + 18 * std::sin(a2), white);
        }
        c.Circle(48, 50, 18, white);
    });
    icon("icon_play_video.png", [&](Canvas& c) {
        c.RoundRect(6, 18, 90, 78, 16, white);
        Triangle(c, 38, 32, 38, 64, 64, 48, {200, 40, 40, 255});
    });
    icon("icon_photo.png", [&](Canvas& c) {
        Ring(c, 48, 48, 36, 8, white);
        Ring(c, 48, 48, 16, 8, white);
        c.Circle(72, 24, 5, white);
    });
    icon("icon_page.png", [&](Canvas& c) {
        c.RoundRect(10, 10, 86, 86, 16, white);
        c.RoundRect(44, 30, 56, 80, 2, {40, 80, 170, 255});
        c.RoundRect(38, 42, 64, 52, 2, {40, 80, 170, 255});
        Ring(c, 62, 30, 10, 10, {40, 80, 170, 255});
    });
    icon("icon_gear.png", [&](Canvas& c) {
        // Eight teeth, 45 degrees apart. Their round ends add 7, so they reach from 15 to 47 from
        // the centre: inside the 48 of the canvas and clear of the hole, which the ring leaves
        // open up to 14.
        for (int k = 0; k < 8; ++k) {
            const float a = static_cast<float>(k) * 0.7853982f;
            Stroke(c, 48 + 22 * std::cos(a), 48 + 22 * std::sin(a), 48 + 40 * std::cos(a),
                   48 + 40 * std::sin(a), 14, white);
        }
        Ring(c, 48, 48, 22, 16, white);
    });
    icon("icon_horn.png", [&](Canvas& c) {
        // A horn's bell and mouthpiece, and the sound leaving it.
        c.RoundRect(8, 40, 30, 56, 3, white);
        Triangle(c, 28, 48, 60, 22, 60, 74, white);
        // Each sound wave is two strokes that meet at y = 48, the outer one longer than the inner.
        Stroke(c, 72, 30, 80, 48, 6, white);
        Stroke(c, 80, 48, 72, 66, 6, white);
        Stroke(c, 84, 18, 94, 48, 6, white);
        Stroke(c, 94, 48, 84, 78, 6, white);
    });
    icon("icon_phone.png", [&](Canvas& c) {
        // A handset upright: its screen and the row of keys under it.
        c.RoundRect(26, 6, 70, 90, 9, white);
        c.RoundRect(31, 14, 65, 56, 3, {40, 90, 170, 255});
        // Three columns at x = 36, 48 and 60, with two rows of keys.
        for (int k = 0; k < 3; ++k) {
            c.Circle(36 + 12 * static_cast<float>(k), 66, 3.5f, {40, 90, 170, 255});
            c.Circle(36 + 12 * static_cast<float>(k), 78, 3.5f, {40, 90, 170, 255});
        }
    });
    {
        // Menu windows: square enough that stretching keeps the corners round.
        Canvas window(512, 512, clear);
        // The shadow goes first, shifted by 3 and 4. The window stops at 506 so that a strip of it
        // shows on the right and at the bottom.
        window.RoundRect(3, 4, 512, 512, 30, {0, 0, 0, 90});
        window.RoundRect(0, 0, 506, 506, 30, {30, 35, 50, 240});
        ok &= Write(dir, "window.png", window);
    }
    {
        // The keyboard selection frame: a bright outline, clear inside, stretched over a button.
        Canvas frame(256, 96, clear);
        frame.RoundRect(0, 0, 256, 96, 28, {255, 215, 80, 255});
        Canvas inner(256, 96, clear);
        for (int y = 0; y < 96; ++y) {
            for (int x = 0; x < 256; ++x) {
                const float px = x + 0.5f, py = y + 0.5f;
                // The hole is the rectangle from 6 to 250 by 6 to 90 with corners of radius 28.
                // The limits are those edges moved in by the radius: 6 + 28 = 34, 250 - 28 = 222
                // and, below, 90 - 28 = 62. What remains is an outline 6 wide.
                const float qx = std::max(std::max(34 - px, px - 222), 0.0f);
                const float qy = std::max(std::max(34 - py, py - 62), 0.0f);
                const float d = std::sqrt(qx * qx + qy * qy) - 28;  // inside the inner rounded rectangle
                // Softens the inner edge over one pixel: 0.3 inside takes away 30 percent, 1 or
                // more takes away everything.
                if (d < 0) frame.Erase(x, y, std::clamp(-d, 0.0f, 1.0f));
            }
        }
        ok &= Write(dir, "ui_frame.png", frame);
    }
    return ok;
}

}  // namespace

// The minimap's markers: white shapes on a dark outline, tinted by each marker's colour in the game.
bool MapIcons(const std::string& dir) {
    bool ok = true;
    const Rgba outline{25, 25, 30, 255}, white{255, 255, 255, 255};
    const float kPi = 3.14159265f;
    {
        // The player's arrow, pointing up (the heading).
        Canvas c(64, 64, {0, 0, 0, 0});
        // The arrow has a notch at its tail, so it is built from two mirrored triangles. They meet
        // at x = 32, a pixel border: the pixel centres on either side are half a pixel in and
        // fully covered, so no seam shows.
        Triangle(c, 32, 2, 60, 60, 32, 46, outline);
        Triangle(c, 32, 2, 4, 60, 32, 46, outline);
        // The white arrow repeats the shape inside the outline, so changes to one need matching
        // changes to the other.
        Triangle(c, 32, 10, 53, 53, 32, 41, white);
        Triangle(c, 32, 10, 11, 53, 32, 41, white);
        ok &= Write(dir, "map_arrow.png", c);
    }
    {
        Canvas c(64, 64, {0, 0, 0, 0});
        c.Circle(32, 32, 28, outline);
        c.Circle(32, 32, 22, white);
        ok &= Write(dir, "map_dot.png", c);
    }
    {
        // A waiting person: a head over shoulders, in a round badge.
        Canvas c(64, 64, {0, 0, 0, 0});
        // A dark rim, a white face, then the head and shoulders in the dark outline colour on top.
        c.Circle(32, 32, 30, outline);
        c.Circle(32, 32, 25, white);
        c.Circle(32, 22, 8, outline);
        c.RoundRect(19, 33, 45, 52, 9, outline);
        ok &= Write(dir, "map_person.png", c);
    }
    {
        // A drop-off flag on its pole.
        Canvas c(64, 64, {0, 0, 0, 0});
        // Both dark shapes are drawn before the white ones; otherwise the flag's outline would
        // cover the white pole.
        c.RoundRect(14, 4, 24, 62, 3, outline);
        Triangle(c, 20, 4, 60, 18, 20, 34, outline);
        c.RoundRect(17, 7, 21, 59, 1, white);
        Triangle(c, 23, 10, 51, 18, 23, 28, white);
        ok &= Write(dir, "map_flag.png", c);
    }
    {
        // An activity's entry: a five-pointed star.
        Canvas c(64, 64, {0, 0, 0, 0});
        // Draws the star centred on (32, 33), with a disc of the inner radius to fill the middle;
        // called once for the outline and once, smaller, for the face.
        auto star = [&](float outer, float inner, Rgba col) {
            for (int k = 0; k < 5; ++k) {
                const float a0 = -kPi / 2 + static_cast<float>(k) * 2 * kPi / 5;
                const float a1 = a0 + kPi / 5, a2 = a0 - kPi / 5;
                Triangle(c, 32 + outer * std::cos(a0), 33 + outer * std::sin(a0), 32 + inner * std::cos(a1),
                         33 + inner * std::sin(a1), 32 + inner * std::cos(a2), 33 + inner * std::sin(a2),
                         col);
            }
            c.Circle(32, 33, inner, col);
        };
        star(31, 14, outline);
        star(24, 10, white);
        ok &= Write(dir, "map_star.png", c);
    }
    return ok;
}

int main(int argc, char** argv) {
    // The default folder is relative to the working directory, so without an argument run it from
    // the project's root.
    const std::string dir = argc > 1 ? argv[1] : "assets/ui";
    // Gathers the result of every write. &= always evaluates its right side, so one failure does
    // not stop the later pictures, but the exit code is still 1.
    bool ok = true;

    const Rgba bodies[] = {{220, 60, 50, 255}, {250, 190, 40, 255}, {40, 120, 220, 255}};
    // Each row is a top and a bottom sky colour, paired by index with the car bodies above.
    const Rgba skies[][2] = {{{255, 140, 80, 255}, {90, 40, 110, 255}},
                             {{120, 190, 255, 255}, {230, 240, 255, 255}},
                             {{20, 30, 70, 255}, {70, 50, 120, 255}}};
    for (int i = 0; i < 3; ++i) {
        Canvas pic(512, 288, {0, 0, 0, 255});
        pic.VerticalGradient(skies[i][0], skies[i][1]);
        // The buildings stand on y = 230, where the road begins. Seeds 7, 8 and 9 give each
        // picture its own skyline.
        Skyline(pic, 230, {40, 40, 55, 255}, 7u + static_cast<unsigned>(i));
        pic.RoundRect(0, 230, 512, 288, 0, {60, 60, 66, 255});
        // Nine lane dashes, each 30 long with a gap of 30.
        for (float x = 10; x < 512; x += 60) pic.RoundRect(x, 256, x + 30, 262, 1, {235, 235, 220, 255});
        // At full scale the wheels end at 150 + 106 = 256, level with the top of the dashes.
        Car(pic, 140, 150, 1.0f, bodies[i]);
        ok &= Write(dir, "loading_" + std::to_string(i + 1) + ".png", pic);
    }

    Canvas white(8, 8, {255, 255, 255, 255});
    ok &= Write(dir, "white.png", white);

    // The shadow is shifted by 2 and lies under a face of 252 by 90, which leaves it showing at
    // the right and bottom.
    auto button = [&](const std::string& name, Rgba c) {
        Canvas b(256, 96, {0, 0, 0, 0});
        b.RoundRect(2, 2, 254, 94, 24, {0, 0, 0, 90});
        b.RoundRect(0, 0, 252, 90, 24, c);
        ok &= Write(dir, name, b);
    };
    button("button_normal.png", {60, 170, 80, 255});
    button("button_video.png", {240, 160, 30, 255});
    button("button_decline.png", {200, 60, 60, 255});
    // An alpha of 235 lets a little of the shadow and the background through, unlike the solid
    // buttons.
    button("panel.png", {30, 35, 50, 235});

    Canvas coin(64, 64, {0, 0, 0, 0});
    coin.Circle(32, 32, 30, {200, 150, 20, 255});
    coin.Circle(32, 32, 24, {250, 205, 60, 255});
    coin.RoundRect(28, 14, 36, 50, 3, {200, 150, 20, 255});
    ok &= Write(dir, "money_icon.png", coin);

    Canvas video(64, 64, {0, 0, 0, 0});
    video.RoundRect(4, 12, 60, 52, 8, {255, 255, 255, 255});
    for (int y = 20; y <= 44; ++y) {
        // Half the triangle's height at this row, scaled: 0 at y = 20 and 44 and 10.8 at y = 32.
        // There the row runs from x = 26 to 43, forming a tip that points right.
        const float half = (y <= 32 ? y - 20 : 44 - y) * 0.9f;
        for (int x = 26; x <= 26 + static_cast<int>(half * 1.6f); ++x) video.Blend(x, y, {240, 80, 60, 255});
    }
    ok &= Write(dir, "video_icon.png", video);

    ok &= HudPictures(dir);
    ok &= ModeThumbnails(dir);
    ok &= WantedStars(dir);
    ok &= MapIcons(dir);
    return ok ? 0 : 1;
}
