/*
 * Decodes PNG or JPEG bytes into an RGBA texture. Decode checks length, signature and dimensions,
 * in that order, before it unpacks pixels; each failure returns null and puts the reason in error.
 */
#include "platform/net/Texture2D.h"

#include <fmt/format.h>
#include <stb/stb_image.h>

#include <algorithm>
#include <climits>

namespace platform {

Texture2D::Texture2D(int width, int height, std::vector<std::uint8_t> rgba)
    : width_(width), height_(height), rgba_(std::move(rgba)) {}

std::shared_ptr<Texture2D> Texture2D::Decode(std::span<const std::uint8_t> bytes, int maxDimension,
                                             std::string& error) {
    if (bytes.empty()) {
        error = "empty picture data";
        return nullptr;
    }
    // stb takes the length as an int, so a larger size would not survive the cast below.
    if (bytes.size() > static_cast<std::size_t>(INT_MAX)) {
        error = "picture data too large";
        return nullptr;
    }
    // stb reads many more formats than the game uses, and some of its readers (Radiance HDR among them)
    // loop for ever on truncated data: only the two formats the game serves ever reach it.
    static constexpr std::uint8_t kPng[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    static constexpr std::uint8_t kJpeg[] = {0xff, 0xd8, 0xff};
    const auto startsWith = [&](std::span<const std::uint8_t> magic) {
        // The length test comes first so that short input is not read past its end.
        return bytes.size() >= magic.size() && std::equal(magic.begin(), magic.end(), bytes.begin());
    };
    if (!startsWith(kPng) && !startsWith(kJpeg)) {
        error = "not a PNG or JPEG picture";
        return nullptr;
    }
    const int size = static_cast<int>(bytes.size());
    int w = 0, h = 0, channels = 0;
    // This reads only the header, so an oversized picture is refused before memory for its pixels
    // is allocated.
    if (!stbi_info_from_memory(bytes.data(), size, &w, &h, &channels)) {
        error = fmt::format("not a picture ({})", stbi_failure_reason());
        return nullptr;
    }
    if (w <= 0 || h <= 0 || w > maxDimension || h > maxDimension) {
        error =
            fmt::format("picture of {} x {} exceeds the limit of {} x {}", w, h, maxDimension, maxDimension);
        return nullptr;
    }
    // The final 4 forces RGBA output whatever the file holds; channels still receives the file's
    // own count.
    stbi_uc* data = stbi_load_from_memory(bytes.data(), size, &w, &h, &channels, 4);
    if (!data) {
        error = fmt::format("picture could not be decoded ({})", stbi_failure_reason());
        return nullptr;
    }
    // Four bytes per pixel, so 2 x 2 gives 16. The sizes are widened before multiplying to avoid
    // int overflow.
    std::vector<std::uint8_t> rgba(data,
                                   data + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    stbi_image_free(data);
    return std::make_shared<Texture2D>(w, h, std::move(rgba));
}

}  // namespace platform
