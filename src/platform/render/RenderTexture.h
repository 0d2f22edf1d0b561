#pragma once
// An off-screen colour target (RGBA8) with a 24-bit depth buffer.
#include <epoxy/gl.h>

#include <cstdint>
#include <vector>

namespace platform {

class RenderTexture {
public:
    RenderTexture(int width, int height);
    ~RenderTexture();
    RenderTexture(const RenderTexture&) = delete;
    RenderTexture& operator=(const RenderTexture&) = delete;

    bool valid() const { return valid_; }
    int width() const { return width_; }
    int height() const { return height_; }
    void Bind() const;
    // RGBA (or RGB when alpha is false), top row first.
    std::vector<std::uint8_t> ReadPixels(bool alpha) const;

private:
    int width_, height_;
    GLuint fbo_ = 0, color_ = 0, depth_ = 0;
    bool valid_ = false;
};

// Reads the bound framebuffer's pixels, top row first.
std::vector<std::uint8_t> ReadFramebuffer(int width, int height, bool alpha);

}  // namespace platform
