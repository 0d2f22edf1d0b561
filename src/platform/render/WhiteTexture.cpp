/*
 * Builds a one-texel texture and leaves it bound to GL_TEXTURE_2D.
 */
#include "platform/render/WhiteTexture.h"

#include <cstdint>

namespace platform {

GLuint CreateWhiteTexture() {
    const std::uint8_t white[] = {255, 255, 255, 255};
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    // The default minifying filter expects mipmaps; with only level 0 uploaded the texture would
    // be incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    return id;
}

}  // namespace platform
