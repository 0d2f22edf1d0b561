#pragma once
// The game window with its OpenGL context (3.3 core, or GLES 3 where only that exists).
#include <SDL2/SDL.h>

#include <memory>
#include <string>

#include "platform/core/Math.h"

namespace platform {

class Window {
public:
    struct Options {
        std::string title = "citydrive";
        int width = 1280;
        int height = 720;
        bool resizable = true;
        bool hidden = false;  // tests and benchmarks draw without showing anything
        bool vsync = true;
    };
    // Initialises SDL video when needed. Logs why and returns nullptr when no window can be made.
    static std::unique_ptr<Window> Open(const Options& options);
    ~Window();
    Window(const Window&) = delete;

    SDL_Window* sdl() const { return window_; }
    SDL_GLContext glContext() const { return context_; }
    glm::ivec2 drawableSize() const;
    // Drawable pixels per window coordinate, for mouse positions on high-density screens.
    Vec2 pixelScale() const;
    void Swap();
    void SetFullscreen(bool on);
    bool fullscreen() const { return fullscreen_; }
    bool gles() const { return gles_; }

private:
    Window() = default;
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    bool fullscreen_ = false;
    bool gles_ = false;
    bool ownsVideo_ = false;
};

}  // namespace platform
