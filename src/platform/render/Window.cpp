/*
 * Opens an SDL window together with its OpenGL context and frees both when the object dies. Open
 * tries two context profiles in turn, and each early return drops the half-built Window, whose
 * destructor releases whatever was already made. The size, swap and fullscreen methods then work
 * on the window that Open stored.
 */
#include "platform/render/Window.h"

#include <epoxy/gl.h>

#include "platform/core/Log.h"

namespace platform {

std::unique_ptr<Window> Window::Open(const Options& o) {
    std::unique_ptr<Window> w(new Window());
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            Log::Error("cannot start SDL video: {}", SDL_GetError());
            return nullptr;
        }
        // Remembers that this call started SDL video, so the destructor leaves it running when
        // other code had started it.
        w->ownsVideo_ = true;
    }
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (o.resizable) flags |= SDL_WINDOW_RESIZABLE;
    flags |= o.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;

    // Desktop GL 3.3 core first, then GLES 3.0 (phones, some embedded drivers).
    struct Attempt {
        int profile, major, minor;
        bool es;
    };
    for (const Attempt a : {Attempt{SDL_GL_CONTEXT_PROFILE_CORE, 3, 3, false},
                            Attempt{SDL_GL_CONTEXT_PROFILE_ES, 3, 0, true}}) {
        SDL_GL_ResetAttributes();
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, a.profile);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, a.major);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, a.minor);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
        // SDL chooses the window's pixel format from the attributes above, so they come first and
        // each attempt gets a window of its own.
        w->window_ = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                      o.width, o.height, flags);
        if (!w->window_) {
            Log::Error("cannot open a {}x{} window: {}", o.width, o.height, SDL_GetError());
            return nullptr;
        }
        w->context_ = SDL_GL_CreateContext(w->window_);
        if (w->context_) {
            w->gles_ = a.es;
            break;
        }
        Log::Warning("no OpenGL {} {}.{} context: {}", a.es ? "ES" : "core", a.major, a.minor,
                     SDL_GetError());
        SDL_DestroyWindow(w->window_);
        // Cleared so the destructor does not destroy the same window again.
        w->window_ = nullptr;
    }
    if (!w->context_) {
        Log::Error("no usable OpenGL context; the game needs OpenGL 3.3 or OpenGL ES 3.0");
        return nullptr;
    }
    SDL_GL_MakeCurrent(w->window_, w->context_);
    if (SDL_GL_SetSwapInterval(o.vsync ? 1 : 0) != 0 && o.vsync) {
        Log::Info("vertical sync unavailable: {}", SDL_GetError());
    }
    Log::Info("OpenGL: {} / {}", reinterpret_cast<const char*>(glGetString(GL_RENDERER)),
              reinterpret_cast<const char*>(glGetString(GL_VERSION)));
    return w;
}

Window::~Window() {
    // The context goes before the window it was made for, and the video subsystem last.
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    if (ownsVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

glm::ivec2 Window::drawableSize() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return {w, h};
}

Vec2 Window::pixelScale() const {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    const glm::ivec2 d = drawableSize();
    // A 1280-wide window with 2560 drawable pixels gives 2.0; a zero window size gives 1.0 instead
    // of a division by zero.
    return {ww > 0 ? static_cast<float>(d.x) / static_cast<float>(ww) : 1.0f,
            wh > 0 ? static_cast<float>(d.y) / static_cast<float>(wh) : 1.0f};
}

void Window::Swap() {
    SDL_GL_SwapWindow(window_);
}

void Window::SetFullscreen(bool on) {
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log::Warning("cannot switch fullscreen {}: {}", on ? "on" : "off", SDL_GetError());
        return;
    }
    // Reached only after SDL accepted the switch, so a failure keeps the old state.
    fullscreen_ = on;
}

}  // namespace platform
