// Every label of the game's scenes stands out from the panel it is drawn on: the contrast between the
// label's colour and what lies under it (the panels and buttons above it, laid over one another) is at
// least 3 to 1, the least for large text. Labels with nothing of their own under them (over the world)
// are left out.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/ui/Sprite.h"

namespace {

using nlohmann::json;

struct Rgba {
    double r, g, b, a;
};

const Rgba kWorld{0.5, 0.5, 0.5, 1};              // the mid-grey that stands for whatever the world shows
const Rgba kDefaultText{0.196, 0.196, 0.196, 1};  // a label's colour when the scene gives none
const Rgba kWhite{1, 1, 1, 1};

Rgba ColorOf(const json& c, Rgba fallback) {
    if (!c.is_array() || c.size() < 3) return fallback;
    return {c[0].get<double>(), c[1].get<double>(), c[2].get<double>(),
            c.size() > 3 ? c[3].get<double>() : 1};
}

// A sprite's average colour, alpha-weighted, with its average alpha.
Rgba Average(const std::string& asset) {
    static std::map<std::string, Rgba> cache;
    if (auto it = cache.find(asset); it != cache.end()) return it->second;
    const auto sprite = platform::Sprite::LoadAsset(std::string(CITYDRIVE_SOURCE_DIR) + "/assets/" + asset);
    double r = 0, g = 0, b = 0, a = 0;
    const std::size_t n = sprite->pixels.size() / 4;
    for (std::size_t i = 0; i < n; ++i) {
        const double pa = sprite->pixels[4 * i + 3] / 255.0;
        r += sprite->pixels[4 * i] / 255.0 * pa;
        g += sprite->pixels[4 * i + 1] / 255.0 * pa;
        b += sprite->pixels[4 * i + 2] / 255.0 * pa;
        a += pa;
    }
    const Rgba avg = a > 0 ? Rgba{r / a, g / a, b / a, a / static_cast<double>(n)} : Rgba{0, 0, 0, 0};
    return cache[asset] = avg;
}

double Luminance(const Rgba& c) {
    auto lin = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * lin(c.r) + 0.7152 * lin(c.g) + 0.0722 * lin(c.b);
}

double Contrast(const Rgba& a, const Rgba& b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

Rgba Over(const Rgba& top, const Rgba& under) {
    return {top.r * top.a + under.r * (1 - top.a), top.g * top.a + under.g * (1 - top.a),
            top.b * top.a + under.b * (1 - top.a), 1};
}

const json* Component(const json& object, const std::string& type) {
    if (!object.contains("components")) return nullptr;
    for (const json& c : object["components"])
        if (c.value("type", "") == type) return &c;
    return nullptr;
}

struct Found {
    std::string path;
    double contrast;
};

struct Rect {
    double x, y, w, h;  // canvas units, y up
    bool Holds(double px, double py) const { return px >= x && px <= x + w && py >= y && py <= y + h; }
};

struct Under {
    Rgba colour;
    Rect rect;
};

double Get(const json& rt, const char* key, int i, double fallback) {
    return rt.contains(key) ? rt[key][i].get<double>() : fallback;
}

// The rectangle of an object in its parent's, as the UI lays it out (no RectTransform: the parent's).
Rect ChildRect(const Rect& p, const json* rt) {
    if (!rt) return p;
    double out[4];
    for (int i = 0; i < 2; ++i) {
        const double origin = i ? p.y : p.x, extent = i ? p.h : p.w;
        const double a0 = origin + extent * Get(*rt, "anchorMin", i, 0.5);
        const double a1 = origin + extent * Get(*rt, "anchorMax", i, 0.5);
        const double size = (a1 - a0) + Get(*rt, "sizeDelta", i, 100);
        const double pivot = Get(*rt, "pivot", i, 0.5);
        const double at = a0 + (a1 - a0) * pivot + Get(*rt, "anchoredPosition", i, 0);
        out[i] = at - size * pivot;
        out[i + 2] = size;
    }
    return {out[0], out[1], out[2], out[3]};
}

// Walks an object tree keeping the images on the way down (nearest last).
void Walk(const json& o, const std::string& path, Rect parent, std::vector<Under> under,
          std::vector<Found>& out) {
    const Rect rect =
        Component(o, "Canvas") ? Rect{0, 0, 1280, 720} : ChildRect(parent, Component(o, "RectTransform"));
    if (const json* img = Component(o, "Image"); img && img->value("enabled", true)) {
        Rgba c = ColorOf(img->value("color", json()), kWhite);
        if (img->contains("sprite") && (*img)["sprite"].contains("asset")) {
            const Rgba s = Average((*img)["sprite"]["asset"].get<std::string>());
            c = {c.r * s.r, c.g * s.g, c.b * s.b, c.a * s.a};
        }
        under.push_back({c, rect});
    }
    if (const json* txt = Component(o, "Text")) {
        // What lies under the label's middle: the images there laid over the world, the farthest first.
        const double cx = rect.x + rect.w / 2, cy = rect.y + rect.h / 2;
        bool backed = false;
        Rgba back = kWorld;
        for (const Under& u : under) {
            if (!u.rect.Holds(cx, cy)) continue;
            back = Over(u.colour, back);
            backed = backed || u.colour.a >= 0.5;
        }
        if (backed) out.push_back({path, Contrast(ColorOf(txt->value("color", json()), kDefaultText), back)});
    }
    if (!o.contains("children")) return;
    for (const json& c : o["children"]) Walk(c, path + "/" + c.value("name", "?"), rect, under, out);
}

}  // namespace

TEST(ReadableTextTest, EveryLabelStandsOutFromThePanelUnderIt) {
    for (const char* scene : {"Manager", "Title_Screen", "MainGame"}) {
        std::ifstream in(std::string(CITYDRIVE_SOURCE_DIR) + "/assets/scenes/" + scene + ".json");
        const json doc = json::parse(in);
        std::vector<Found> labels;
        for (const json& o : doc["objects"]) Walk(o, o.value("name", "?"), {0, 0, 1280, 720}, {}, labels);
        EXPECT_FALSE(labels.empty()) << scene;
        for (const Found& f : labels) EXPECT_GE(f.contrast, 3.0) << scene << ": " << f.path;
    }
}
