/*
 * Draws a list of images and texts over the picture with blended triangles in pixel coordinates.
 * Draw walks the items in order, finds a texture for each, appends its corners to one vertex list
 * and flushes that list whenever the texture changes. Sprite uploads, text layouts, rendered texts
 * and opened fonts are cached, and the frame counter stamps the first three so that Purge can drop
 * what has gone unused. Init must succeed, with a GL context current, before Draw does anything.
 */
#include "platform/render/UiRenderer.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "platform/core/Log.h"
#include "platform/render/WhiteTexture.h"
#include "platform/ui/Sprite.h"

namespace platform {

namespace {

// Pixels count from the top left with y down, while clip space has y up, hence the flipped sign
// for y. On an 800 x 600 screen the pixel (400, 150) becomes (0, 0.5).
const char* kUiVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
// One colour per item, so there is nothing to interpolate.
flat out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPosition.x / uScreen.x * 2.0 - 1.0, 1.0 - aPosition.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";

const char* kUiFragment = R"(
in vec2 vUv;
flat in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() { fragColor = vColor * texture(uTexture, vUv); }
)";

// Plain colour (images without a sprite): sampling a white pixel would cost the software rasteriser more
// than the rest of the shading.
const char* kUiPlainFragment = R"(
in vec2 vUv;
flat in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

constexpr float kPi = 3.14159265358979f;

// Places points given in the item's rectangle (pixels) on the screen, turned about the pivot.
struct Placement {
    Vec2 pivot;
    float c, s;
    // The pivot is a fraction of the rectangle: (0.5, 0.5) in one of 100 x 40 at (10, 20) gives
    // the point (60, 40).
    explicit Placement(const ui::DrawItem& item)
        : pivot(item.rect.x + item.rect.width * item.pivot.x, item.rect.y + item.rect.height * item.pivot.y),
          c(std::cos(item.rotation * kPi / 180.0f)),
          s(std::sin(item.rotation * kPi / 180.0f)) {}
    Vec2 operator()(Vec2 p) const {
        // At 90 degrees c is 0 and s is 1, so a point 10 to the right of the pivot, d = (10, 0),
        // lands 10 above it.
        const Vec2 d = p - pivot;
        // Counter-clockwise on a screen whose y points down.
        return {pivot.x + d.x * c + d.y * s, pivot.y - d.x * s + d.y * c};
    }
};

}  // namespace

UiRenderer::UiRenderer() = default;

// Fonts are closed before SDL_ttf shuts down, and it is shut down only if Init started it here. GL
// names can be deleted only while a context is current, so without one they are left alone.
UiRenderer::~UiRenderer() {
    for (auto& [size, font] : fonts_) TTF_CloseFont(font);
    if (ttfStarted_) TTF_Quit();
    if (!ready_ || !SDL_GL_GetCurrentContext()) return;
    for (auto& [key, s] : sprites_) glDeleteTextures(1, &s.tex.id);
    for (auto& [key, t] : texts_) glDeleteTextures(1, &t.id);
    glDeleteTextures(1, &white_);
    glDeleteBuffers(1, &vbo_);
    glDeleteVertexArrays(1, &vao_);
}

std::string UiRenderer::FontPath() {
    for (const char* p :
         {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "/usr/share/fonts/dejavu/DejaVuSans.ttf"}) {
        // With an error code, exists reports a path it can't examine as absent instead of
        // throwing.
        std::error_code ec;
        if (std::filesystem::exists(p, ec)) return p;
    }
    return {};
}

// May be called again: it returns at once when ready, and after a failed shader build ready_ stays
// false, so the next call tries anew. A failure of SDL_ttf is not fatal, since images can be drawn
// without it.
bool UiRenderer::Init() {
    if (ready_) return true;
    if (!program_.Build("ui", kUiVertex, kUiFragment) ||
        !plain_.Build("ui plain", kUiVertex, kUiPlainFragment)) {
        return false;
    }
    glGenVertexArrays(1, &vao_);
    glBindVertexArray(vao_);
    glGenBuffers(1, &vbo_);
    // The buffer must be bound before the attribute pointers are set, because each pointer records
    // the buffer bound at that moment in the vertex array.
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, color)));
    glBindVertexArray(0);
    white_ = CreateWhiteTexture();
    if (!TTF_WasInit()) {
        if (TTF_Init() != 0) {
            Log::Error("SDL_ttf could not start: {}; texts are not drawn", TTF_GetError());
        } else {
            ttfStarted_ = true;
        }
    }
    ready_ = true;
    return true;
}

// Uploads a sprite's pixels the first time it is seen and returns the same texture while that
// sprite lives. A sprite with no size or too few pixels gets the white texture, so its item is
// drawn in plain colour.
GLuint UiRenderer::SpriteTextureId(const std::shared_ptr<Sprite>& sprite) {
    SpriteTexture& s = sprites_[sprite.get()];
    s.tex.lastUsed = frame_;
    // The same address may belong to a new sprite once the old one is gone.
    if (s.tex.id && !s.owner.expired() && s.owner.lock() == sprite) return s.tex.id;
    if (sprite->width <= 0 || sprite->height <= 0 ||
        sprite->pixels.size() <
            static_cast<std::size_t>(sprite->width) * static_cast<std::size_t>(sprite->height) * 4) {
        return white_;
    }
    // An entry left by a dead sprite at this address keeps its texture name and only gets new
    // contents.
    if (!s.tex.id) glGenTextures(1, &s.tex.id);
    s.owner = sprite;
    glBindTexture(GL_TEXTURE_2D, s.tex.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, sprite->width, sprite->height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 sprite->pixels.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    s.tex.width = sprite->width;
    s.tex.height = sprite->height;
    return s.tex.id;
}

// Opens the font once per pixel size and keeps it until the destructor. Returns null when SDL_ttf
// is not running or the font can't be opened; the latter is logged only once, as this is asked for
// every text.
TTF_Font* UiRenderer::Font(int pixelSize) {
    if (auto it = fonts_.find(pixelSize); it != fonts_.end()) return it->second;
    if (!ttfStarted_ && !TTF_WasInit()) return nullptr;
    const std::string path = FontPath();
    TTF_Font* font = path.empty() ? nullptr : TTF_OpenFont(path.c_str(), pixelSize);
    if (!font) {
        if (!warnedFont_) {
            Log::Error("no font for UI texts (DejaVu Sans from fonts-dejavu-core): {}",
                       path.empty() ? "file not found" : TTF_GetError());
        }
        warnedFont_ = true;
        return nullptr;
    }
    fonts_[pixelSize] = font;
    return font;
}

// The returned functions hold this renderer's address, so they must not outlive it. Without a font
// a line measures 0 wide and as high as its font size, which lets layout go on.
ui::FontMeasure UiRenderer::Measure() {
    ui::FontMeasure m;
    m.lineWidth = [this](std::string_view line, int size) {
        TTF_Font* font = Font(size);
        int w = 0, h = 0;
        // SDL_ttf wants a zero-terminated string, which a string_view need not be, hence the copy.
        if (!font || line.empty() || TTF_SizeUTF8(font, std::string(line).c_str(), &w, &h) != 0) return 0.0f;
        return static_cast<float>(w);
    };
    m.lineHeight = [this](int size) {
        TTF_Font* font = Font(size);
        return font ? static_cast<float>(TTF_FontLineSkip(font)) : static_cast<float>(size);
    };
    return m;
}

// Finds the font size and line breaks for a text, once per combination of sizes, rounded rectangle
// and wording. Both steps measure many strings, so the result is kept.
const UiRenderer::LaidOut& UiRenderer::Layout(const ui::DrawItem& item) {
    const int size = std::max(1, static_cast<int>(std::lround(item.fontSize)));
    const int minSize = std::max(1, static_cast<int>(std::lround(item.minFontSize)));
    const float w = std::max(1.0f, std::round(item.rect.width)),
                h = std::max(1.0f, std::round(item.rect.height));
    // A text of size 24 without fitting, in a rectangle of 200.3 x 50, has the key "24|0|200x50|"
    // followed by its wording. The wording comes last, so a bar inside it can't be mistaken for a
    // separator.
    const std::string key = std::to_string(size) + "|" + std::to_string(item.fitToRect ? minSize : 0) + "|" +
                            std::to_string(static_cast<int>(w)) + "x" + std::to_string(static_cast<int>(h)) +
                            "|" + item.text;
    LaidOut& out = layouts_[key];
    out.lastUsed = frame_;
    // A size above 0 marks an entry that has been laid out; the size is at least 1 even for a tiny
    // font.
    if (out.pixelSize > 0) return out;
    const ui::FontMeasure measure = Measure();
    out.pixelSize = item.fitToRect ? ui::FitFontSize(item.text, size, minSize, {w, h}, measure) : size;
    const std::vector<std::string> lines = ui::WrapLines(item.text, out.pixelSize, w, measure);
    for (std::size_t i = 0; i < lines.size(); ++i) out.lines += (i ? "\n" : "") + lines[i];
    return out;
}

// Renders the broken lines in white and leaves the tint to the vertex colour, so one texture
// serves a text in every colour. The key holds the column but not the row, because upper, middle
// or lower only moves the finished block in AddText.
const UiRenderer::CachedTexture* UiRenderer::TextTexture(const LaidOut& text, TextAnchor alignment) {
    const int column = static_cast<int>(alignment) % 3;
    const std::string key = std::to_string(text.pixelSize) + "|" + std::to_string(column) + "|" + text.lines;
    if (auto it = texts_.find(key); it != texts_.end()) {
        it->second.lastUsed = frame_;
        return &it->second;
    }
    // Nothing but blanks and line breaks: nothing to draw.
    if (text.lines.find_first_not_of(" \n") == std::string::npos) return nullptr;
    TTF_Font* font = Font(text.pixelSize);
    if (!font) return nullptr;
    // The lines are broken already; each is set left, centred or right in the block like the label.
    TTF_SetFontWrappedAlign(font, column == 0   ? TTF_WRAPPED_ALIGN_LEFT
                                  : column == 1 ? TTF_WRAPPED_ALIGN_CENTER
                                                : TTF_WRAPPED_ALIGN_RIGHT);
    SDL_Surface* rendered =
        TTF_RenderUTF8_Blended_Wrapped(font, text.lines.c_str(), SDL_Color{255, 255, 255, 255}, 0);
    if (!rendered) {
        Log::Warning("text '{}' could not be rendered: {}", text.lines, TTF_GetError());
        return nullptr;
    }
    // On little-endian machines this format lies in memory as R, G, B, A bytes, the order
    // glTexImage2D is told to read.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(rendered);
    if (!rgba) return nullptr;
    CachedTexture t;
    t.width = rgba->w;
    t.height = rgba->h;
    t.lastUsed = frame_;
    glGenTextures(1, &t.id);
    glBindTexture(GL_TEXTURE_2D, t.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // SDL may pad its rows, so GL is given the row length in pixels, the pitch divided by 4 bytes.
    // It must go back to 0 after the upload, since sprite pixels are tightly packed.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, rgba->pitch / 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, rgba->w, rgba->h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba->pixels);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    SDL_FreeSurface(rgba);
    return &(texts_[key] = t);
}

void UiRenderer::AddImage(const ui::DrawItem& item, std::vector<Vertex>& out) {
    // Taken from the whole rectangle, before the aspect fit below, so the fit does not move the
    // pivot.
    const Placement place(item);
    const Vec4 color(item.color.r, item.color.g, item.color.b, item.alpha);
    UiRect r = item.rect;
    if (item.preserveAspect && item.sprite && item.sprite->width > 0 && item.sprite->height > 0) {
        const float aspect = static_cast<float>(item.sprite->width) / static_cast<float>(item.sprite->height);
        // A 200 x 100 sprite has aspect 2. In a 300 x 100 rectangle it becomes 200 wide and moves
        // 50 right; in a 100 x 100 one it becomes 50 high and moves 25 down.
        if (r.width / std::max(r.height, 1e-6f) > aspect) {
            const float w = r.height * aspect;
            r.x += (r.width - w) * 0.5f;
            r.width = w;
        } else {
            const float h = r.width / aspect;
            r.y += (r.height - h) * 0.5f;
            r.height = h;
        }
    }
    // uv follows the position inside the (aspect-fitted) rectangle; the sprite's top row is v = 0.
    // uvRect then picks the part of the sprite shown.
    const Vec4& uv = item.uvRect;
    // Because uv comes from the position, a partly filled image shows a cut-off sprite, not a
    // squeezed one. With uvRect (0.5, 0, 0.5, 1) the left edge gets u = 0.5 and the right edge 1,
    // the sprite's right half.
    auto vertex = [&](Vec2 p) {
        const float u = (p.x - r.x) / std::max(r.width, 1e-6f), v = (p.y - r.y) / std::max(r.height, 1e-6f);
        return Vertex{place(p), {uv.x + u * uv.z, uv.y + v * uv.w}, color};
    };
    auto quad = [&](float x0, float y0, float x1, float y1) {
        const Vertex a = vertex({x0, y0}), b = vertex({x1, y0}), c = vertex({x1, y1}), d = vertex({x0, y1});
        out.insert(out.end(), {a, b, c, a, c, d});
    };
    const float fill = item.imageType == ImageType::Filled ? std::clamp(item.fillAmount, 0.0f, 1.0f) : 1.0f;
    if (fill >= 1.0f || item.imageType != ImageType::Filled) {
        quad(r.x, r.y, r.x + r.width, r.y + r.height);
        return;
    }
    if (fill <= 0) return;
    switch (item.fillMethod) {
        case FillMethod::Horizontal:
            if (item.fillOrigin == 1) {
                quad(r.x + r.width * (1 - fill), r.y, r.x + r.width, r.y + r.height);
            } else {
                quad(r.x, r.y, r.x + r.width * fill, r.y + r.height);
            }
            return;
        case FillMethod::Vertical:
            // Origin 1 fills from the top, others from the bottom. As y points down, a quarter
            // fill of an 80 high image from the bottom starts 60 below its top.
            if (item.fillOrigin == 1) {
                quad(r.x, r.y, r.x + r.width, r.y + r.height * fill);
            } else {
                quad(r.x, r.y + r.height * (1 - fill), r.x + r.width, r.y + r.height);
            }
            return;
        case FillMethod::Radial360: {
            // A fan from the centre; angles run clockwise on the screen from straight down.
            const Vec2 centre = r.center();
            const float hw = r.width * 0.5f, hh = r.height * 0.5f;
            static constexpr float kOriginAngle[] = {0, 270, 180, 90};  // bottom, right, top, left
            const float start = kOriginAngle[std::clamp(item.fillOrigin, 0, 3)];
            const float sweep = 360.0f * fill * (item.fillClockwise ? 1.0f : -1.0f);
            // 0 degrees gives (0, 1), down, and 90 gives (-1, 0), left, which is clockwise on the
            // screen.
            auto dir = [](float deg) {
                const float a = deg * kPi / 180.0f;
                return Vec2(-std::sin(a), std::cos(a));
            };
            // Follows the direction until it meets the nearer of the side and the top or bottom
            // edge. With half sizes 50 and 20 at 45 degrees, the distances are about 70.7 and
            // 28.3, so the point is (-20, 20) from the centre. The huge value stands for an edge
            // the ray runs parallel to.
            auto boundary = [&](float deg) {
                const Vec2 d = dir(deg);
                const float sx = std::abs(d.x) > 1e-6f ? hw / std::abs(d.x) : 1e30f;
                const float sy = std::abs(d.y) > 1e-6f ? hh / std::abs(d.y) : 1e30f;
                return centre + d * std::min(sx, sy);
            };
            // The corners inside the sweep keep the edge exact.
            std::vector<float> offsets = {0, std::abs(sweep)};
            for (Vec2 corner : {Vec2(-hw, hh), Vec2(-hw, -hh), Vec2(hw, -hh), Vec2(hw, hh)}) {
                float a = std::atan2(-corner.x, corner.y) * 180.0f / kPi;  // clockwise from down
                float off = item.fillClockwise ? a - start : start - a;
                // Brings the offset into 0 to 360. For a square filled clockwise from the top,
                // start is 180 and the top right corner lies at -135, so -315 becomes 45.
                off = std::fmod(std::fmod(off, 360.0f) + 360.0f, 360.0f);
                if (off > 0 && off < std::abs(sweep)) offsets.push_back(off);
            }
            // Neighbouring offsets form the triangles, so they must be in order. A quarter of that
            // square has offsets 0, 45 and 90, hence two triangles.
            std::sort(offsets.begin(), offsets.end());
            const Vertex c = vertex(centre);
            for (std::size_t i = 0; i + 1 < offsets.size(); ++i) {
                const float a0 = start + (item.fillClockwise ? offsets[i] : -offsets[i]);
                const float a1 = start + (item.fillClockwise ? offsets[i + 1] : -offsets[i + 1]);
                out.insert(out.end(), {c, vertex(boundary(a0)), vertex(boundary(a1))});
            }
            return;
        }
    }
}

void UiRenderer::AddText(const ui::DrawItem& item, const CachedTexture& tex, std::vector<Vertex>& out) {
    const Placement place(item);
    const Vec4 color(item.color.r, item.color.g, item.color.b, item.alpha);
    const int a = static_cast<int>(item.alignment);
    const int column = a % 3, row = a / 3;  // left/centre/right, upper/middle/lower
    const float w = static_cast<float>(tex.width), h = static_cast<float>(tex.height);
    // Column 0, 1 or 2 takes none, half or all of the spare width: 80 pixels of text in 200 start
    // at 0, 60 or 120. A text wider than the rectangle has negative spare width and sticks out.
    const float x = item.rect.x + (item.rect.width - w) * 0.5f * static_cast<float>(column);
    const float y = item.rect.y + (item.rect.height - h) * 0.5f * static_cast<float>(row);
    // Whole pixels keep glyphs crisp.
    const float x0 = std::round(x), y0 = std::round(y);
    const Vertex v0{place({x0, y0}), {0, 0}, color}, v1{place({x0 + w, y0}), {1, 0}, color},
        v2{place({x0 + w, y0 + h}), {1, 1}, color}, v3{place({x0, y0 + h}), {0, 1}, color};
    out.insert(out.end(), {v0, v1, v2, v0, v2, v3});
}

// Sends the collected triangles as one draw and empties the list for the next run. It needs the
// vertex array and buffer that Draw has bound, and an empty list costs no call.
void UiRenderer::Flush(GLuint texture, std::vector<Vertex>& vertices, int& calls) {
    if (vertices.empty()) return;
    (texture == white_ ? plain_ : program_).Use();
    glBindTexture(GL_TEXTURE_2D, texture);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(),
                 GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size()));
    vertices.clear();
    ++calls;
}

// Returns the number of draw calls. Items are never sorted by texture, since later ones must blend
// over earlier ones: textures A, A, B, A take three calls.
int UiRenderer::Draw(const std::vector<ui::DrawItem>& items, int width, int height) {
    ++frame_;
    if (!ready_ || items.empty()) return 0;
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    // Quads wind clockwise on the screen and counter-clockwise radial fills the other way, so
    // culling would lose one of them.
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that coverage adds up: 0.5 over 0.5 gives 0.75, where the
    // colour factors would give 0.5.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Uniforms belong to a program, so both need the screen size. program_ must come last, because
    // uTexture is set below on whichever program is in use.
    for (ShaderProgram* p : {&plain_, &program_}) {
        p->Use();
        glUniform2f(p->Uniform("uScreen"), static_cast<float>(std::max(width, 1)),
                    static_cast<float>(std::max(height, 1)));
    }
    glUniform1i(program_.Uniform("uTexture"), 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vao_);
    // The vertex array does not remember this binding, and Flush uploads through it.
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);

    int calls = 0;
    // No texture has the name 0, so the first item always switches; that flush finds an empty list
    // and does nothing.
    GLuint current = 0;
    std::vector<Vertex> vertices;
    for (const ui::DrawItem& item : items) {
        GLuint tex = white_;
        const CachedTexture* text = nullptr;
        if (item.kind == ui::DrawItem::Kind::Text) {
            if (item.text.empty()) continue;
            text = TextTexture(Layout(item), item.alignment);
            if (!text) continue;
            tex = text->id;
        } else if (item.sprite) {
            tex = SpriteTextureId(item.sprite);
        }
        if (tex != current) {
            Flush(current, vertices, calls);
            current = tex;
        }
        if (text) {
            AddText(item, *text, vertices);
        } else {
            AddImage(item, vertices);
        }
    }
    Flush(current, vertices, calls);
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    // Runs after the last flush, when no collected triangles or text pointers depend on a cached
    // texture any more.
    if (frame_ % 300 == 0) Purge();
    return calls;
}

// The limits are in frames, but they are checked only at multiples of 300: a text last used in
// frame 179 goes at frame 300, one from frame 181 is only 119 old and stays.
void UiRenderer::Purge() {
    std::erase_if(layouts_, [this](const auto& entry) { return frame_ - entry.second.lastUsed > 120; });
    for (auto it = texts_.begin(); it != texts_.end();) {
        if (frame_ - it->second.lastUsed > 120) {
            glDeleteTextures(1, &it->second.id);
            it = texts_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = sprites_.begin(); it != sprites_.end();) {
        // Entries that fell back to white have no owner, so they count as expired and go here;
        // deleting their texture name 0 does nothing.
        if (it->second.owner.expired() || frame_ - it->second.tex.lastUsed > 600) {
            glDeleteTextures(1, &it->second.tex.id);
            it = sprites_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace platform
