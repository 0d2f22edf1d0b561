/*
 * Builds sprites from three sources: an image file, an encoded image in memory, or ready pixels.
 * The first two let stb decode and then meet in one helper that copies the pixels out and frees
 * stb's buffer; ready pixels are checked against the stated size and moved in. Bad input ends in a
 * DataError that carries the name, so a returned sprite is never null.
 */
#include "platform/ui/Sprite.h"

#include <stb/stb_image.h>

#include <climits>
#include <filesystem>

#include "platform/data/Fields.h"

namespace platform {

namespace {
// Frees data before returning, so the caller must not touch the pointer afterwards.
std::shared_ptr<Sprite> Adopt(stbi_uc* data, int w, int h, std::string name) {
    auto sprite = std::make_shared<Sprite>();
    sprite->width = w;
    sprite->height = h;
    // The sizes are widened before multiplying, so the product is not computed in int. A 2 x 3
    // image copies 24 bytes.
    sprite->pixels.assign(data, data + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    sprite->path = std::move(name);
    stbi_image_free(data);
    return sprite;
}

std::string Reason() {
    const char* r = stbi_failure_reason();
    return r ? r : "unknown error";
}
}  // namespace

std::shared_ptr<Sprite> Sprite::LoadAsset(const std::string& fullPath) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(fullPath, ec))
        throw DataError("image '" + fullPath + "' does not exist");
    int w = 0, h = 0, channels = 0;
    // The final 4 makes stb deliver RGBA whatever the file holds; channels receives the file's own
    // count and is not used.
    stbi_uc* data = stbi_load(fullPath.c_str(), &w, &h, &channels, 4);
    if (!data) throw DataError("image '" + fullPath + "' could not be decoded: " + Reason());
    return Adopt(data, w, h, fullPath);
}

std::shared_ptr<Sprite> Sprite::FromEncoded(const std::uint8_t* bytes, std::size_t size, std::string name) {
    if (!bytes || size == 0) throw DataError("image '" + name + "' is empty");
    // stb takes the length as an int, so this must come before the cast below.
    if (size > static_cast<std::size_t>(INT_MAX)) throw DataError("image '" + name + "' is too large");
    int w = 0, h = 0, channels = 0;
    stbi_uc* data = stbi_load_from_memory(bytes, static_cast<int>(size), &w, &h, &channels, 4);
    if (!data) throw DataError("image '" + name + "' could not be decoded: " + Reason());
    return Adopt(data, w, h, std::move(name));
}

std::shared_ptr<Sprite> Sprite::FromPixels(int width, int height, std::vector<std::uint8_t> rgba,
                                           std::string name) {
    // The sign tests must come first: cast to size_t, -1 x -1 would wrap round to 1 pixel and
    // match a 4-byte buffer.
    if (width <= 0 || height <= 0 ||
        rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
        throw DataError("sprite '" + name + "': " + std::to_string(rgba.size()) + " bytes do not make " +
                        std::to_string(width) + " x " + std::to_string(height) + " RGBA pixels");
    }
    auto sprite = std::make_shared<Sprite>();
    sprite->width = width;
    sprite->height = height;
    sprite->pixels = std::move(rgba);
    sprite->path = std::move(name);
    return sprite;
}

}  // namespace platform
