/*
 * Keeps one number, the megabytes of graphics memory, in a static that the getter, the driver
 * query and the setter share. The query takes the first positive answer, trying NVX, then ATI,
 * then Mesa under GLX, and overwrites whatever was stored.
 */
#include "platform/render/SystemInfo.h"

#include <SDL2/SDL.h>
#include <epoxy/gl.h>
#include <epoxy/glx.h>

#include <cstring>

#include "platform/core/Log.h"

namespace platform {

namespace {
// Stays 0, meaning unknown, until a query or the setter has run.
int& Memory() {
    static int megabytes = 0;
    return megabytes;
}

// GL_NVX_gpu_memory_info and GL_ATI_meminfo answer in kilobytes.
constexpr GLenum kNvxTotalMemory = 0x9048;
constexpr GLenum kAtiTextureFreeMemory = 0x87FC;

int AskDriver() {
    if (epoxy_has_gl_extension("GL_NVX_gpu_memory_info")) {
        GLint kb = 0;
        glGetIntegerv(kNvxTotalMemory, &kb);
        if (kb > 0) return kb / 1024;
    }
    if (epoxy_has_gl_extension("GL_ATI_meminfo")) {
        GLint kb[4] = {};
        // This query writes four integers, so the array must hold four; the first is the free
        // texture memory, not the total.
        glGetIntegerv(kAtiTextureFreeMemory, kb);
        if (kb[0] > 0) return kb[0] / 1024;
    }
    // Mesa's drivers answer through GLX only; on other video drivers (EGL) there is no such query.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver && std::strcmp(driver, "x11") == 0) {
        if (Display* dpy = glXGetCurrentDisplay();
            dpy && epoxy_has_glx(dpy) &&
            epoxy_has_glx_extension(dpy, DefaultScreen(dpy), "GLX_MESA_query_renderer")) {
            unsigned int mb = 0;
            if (glXQueryCurrentRendererIntegerMESA(GLX_RENDERER_VIDEO_MEMORY_MESA, &mb) && mb > 0) {
                // Mesa answers in megabytes already, so nothing is divided here.
                return static_cast<int>(mb);
            }
        }
    }
    return 0;
}
}  // namespace

int SystemInfo::graphicsMemorySize() {
    return Memory();
}

void SystemInfo::QueryGraphicsMemory() {
    Memory() = AskDriver();
    Log::Info("graphics memory: {} MB{}", Memory(), Memory() == 0 ? " (the driver does not tell)" : "");
}

void SystemInfo::SetGraphicsMemorySize(int megabytes) {
    Memory() = megabytes;
}

}  // namespace platform
