/*
 * Writes the picture through stb_image_write with rows packed tightly, so pixels must hold width *
 * height * channels bytes.
 */
#include "platform/render/Picture.h"

#include <stb_image_write.h>

#include "platform/core/Log.h"

namespace platform {

bool Picture::WritePng(const std::string& path) const {
    if (empty() || width <= 0 || height <= 0) {
        Log::Error("no pixels to write to {}", path);
        return false;
    }
    if (!stbi_write_png(path.c_str(), width, height, channels, pixels.data(), width * channels)) {
        Log::Error("cannot write the picture {}", path);
        return false;
    }
    return true;
}

}  // namespace platform
