/*
 * Builds textures from image files or ready pixels. Creation and MarkChanged both draw a fresh
 * number from one process-wide counter, so a changed revision shows that the pixels need uploading
 * again.
 */
#include "platform/render/Texture.h"

#include <stb_image.h>

#include <atomic>
#include <cstring>

#include "platform/data/Fields.h"

namespace platform {

namespace {
// Atomic, so that two threads never draw the same number; counting from 1 leaves 0 free.
std::atomic<std::uint64_t> gRevision{1};
}

Texture::Texture() : revision_(gRevision++) {}
void Texture::MarkChanged() {
    revision_ = gRevision++;
}

std::shared_ptr<Texture> Texture::LoadAsset(const std::string& fullPath) {
    int w = 0, h = 0, n = 0;
    // The final 4 forces RGBA output whatever the file holds, which the size computed below relies
    // on.
    stbi_uc* data = stbi_load(fullPath.c_str(), &w, &h, &n, 4);
    if (!data) {
        const char* why = stbi_failure_reason();
        throw DataError("cannot load image " + fullPath + ": " + (why ? why : "unknown error"));
    }
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    std::memcpy(rgba.data(), data, rgba.size());
    stbi_image_free(data);
    auto t = FromPixels(w, h, std::move(rgba));
    t->name = fullPath;
    return t;
}

std::shared_ptr<Texture> Texture::FromPixels(int width, int height, std::vector<std::uint8_t> rgba) {
    auto t = std::make_shared<Texture>();
    t->width = width;
    t->height = height;
    t->pixels = std::move(rgba);
    return t;
}

}  // namespace platform
