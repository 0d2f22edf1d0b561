#pragma once
// A 1 x 1 opaque white texture: what the renderers draw in place of a picture without usable pixels.
#include <epoxy/gl.h>

namespace platform {

// Needs a current GL context; the caller owns the texture (glDeleteTextures).
GLuint CreateWhiteTexture();

}  // namespace platform
