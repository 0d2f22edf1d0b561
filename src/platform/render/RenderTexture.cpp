/*
 * Builds a framebuffer from a colour and a depth renderbuffer, which is drawn into after Bind and
 * copied to memory by ReadPixels. Callers check valid() first: a refused size leaves the GL names
 * at 0, and Bind would then select the window's framebuffer. ReadPixels leaves framebuffer 0
 * bound, whatever was bound before.
 */
#include "platform/render/RenderTexture.h"

#include <cstring>

#include "platform/core/Log.h"

namespace platform {

RenderTexture::RenderTexture(int width, int height) : width_(width), height_(height) {
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &maxSize);
    if (width <= 0 || height <= 0 || width > maxSize || height > maxSize) {
        Log::Error("render target {}x{} is outside what the GPU supports (1..{})", width, height, maxSize);
        return;
    }
    glGenFramebuffers(1, &fbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glGenRenderbuffers(1, &color_);
    glBindRenderbuffer(GL_RENDERBUFFER, color_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
    glGenRenderbuffers(1, &depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    // An incomplete target keeps its GL objects until the destructor frees them.
    valid_ = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (!valid_) Log::Error("render target {}x{} is incomplete", width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

RenderTexture::~RenderTexture() {
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    if (color_) glDeleteRenderbuffers(1, &color_);
    if (depth_) glDeleteRenderbuffers(1, &depth_);
}

void RenderTexture::Bind() const {
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    // The viewport stays at this size after the target is unbound, so the caller has to set its
    // own again.
    glViewport(0, 0, width_, height_);
}

std::vector<std::uint8_t> RenderTexture::ReadPixels(bool alpha) const {
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    auto out = ReadFramebuffer(width_, height_, alpha);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return out;
}

// Reads RGBA in either case, the format GLES guarantees for such buffers, and drops alpha while
// copying.
std::vector<std::uint8_t> ReadFramebuffer(int width, int height, bool alpha) {
    const auto w = static_cast<std::size_t>(width), h = static_cast<std::size_t>(height);
    std::vector<std::uint8_t> rgba(w * h * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    // GL's rows start at the bottom; pictures start at the top.
    const std::size_t channels = alpha ? 4 : 3;
    std::vector<std::uint8_t> out(w * h * channels);
    for (std::size_t y = 0; y < h; ++y) {
        // With w = 2 and h = 3, output row 1 in RGB starts at byte 6 and comes from GL row 1 at
        // byte 8; output row 0 comes from GL row 2.
        const std::uint8_t* src = &rgba[(h - 1 - y) * w * 4];
        std::uint8_t* dst = &out[y * w * channels];
        for (std::size_t x = 0; x < w; ++x) {
            std::memcpy(dst + x * channels, src + x * 4, channels);
        }
    }
    return out;
}

}  // namespace platform
