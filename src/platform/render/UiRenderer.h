#pragma once
// Draws the UI model's draw list in screen space: coloured and sprite images (simple, filled
// horizontally, vertically or radially, rotated about their pivot), and text labels rendered with
// SDL_ttf in DejaVu Sans. Consecutive items with the same texture go out in one call.
#include <epoxy/gl.h>

#include <SDL2/SDL_ttf.h>

#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/ShaderProgram.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/UiDrawList.h"

namespace platform {

class Sprite;

class UiRenderer {
public:
    UiRenderer();
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;

    bool Init();
    // Draws the items back to front over whatever the bound framebuffer holds. Returns the draw calls.
    int Draw(const std::vector<ui::DrawItem>& items, int width, int height);

    // The font file texts use; empty when none was found (texts are then skipped, logged once).
    static std::string FontPath();

private:
    struct Vertex {
        Vec2 position, uv;
        Vec4 color;
    };
    struct CachedTexture {
        GLuint id = 0;
        int width = 0, height = 0;
        std::int64_t lastUsed = 0;
    };
    struct SpriteTexture {
        std::weak_ptr<Sprite> owner;
        CachedTexture tex;
    };

    GLuint SpriteTextureId(const std::shared_ptr<Sprite>& sprite);
    // A label's lines and size as laid out in its rectangle (kept while the label stays the same).
    struct LaidOut {
        std::string lines;  // joined by line breaks
        int pixelSize = 0;
        std::int64_t lastUsed = 0;
    };
    const LaidOut& Layout(const ui::DrawItem& item);
    const CachedTexture* TextTexture(const LaidOut& text, TextAnchor alignment);
    TTF_Font* Font(int pixelSize);
    ui::FontMeasure Measure();
    void AddImage(const ui::DrawItem& item, std::vector<Vertex>& out);
    void AddText(const ui::DrawItem& item, const CachedTexture& tex, std::vector<Vertex>& out);
    void Flush(GLuint texture, std::vector<Vertex>& vertices, int& calls);
    void Purge();

    ShaderProgram program_, plain_;
    GLuint vao_ = 0, vbo_ = 0, white_ = 0;
    std::unordered_map<const Sprite*, SpriteTexture> sprites_;
    std::map<std::string, CachedTexture> texts_;
    std::map<std::string, LaidOut> layouts_;
    std::map<int, TTF_Font*> fonts_;
    std::int64_t frame_ = 0;
    bool ready_ = false;
    bool ttfStarted_ = false;
    bool warnedFont_ = false;
};

}  // namespace platform
