#pragma once
// Small pictures made in memory for the download tests.
#include <stb/stb_image_write.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace testing_support {

inline std::string EncodePng(const std::vector<std::uint8_t>& rgba, int w, int h) {
    std::string out;
    stbi_write_png_to_func(
        [](void* ctx, void* data, int size) {
            static_cast<std::string*>(ctx)->append(static_cast<const char*>(data),
                                                   static_cast<std::size_t>(size));
        },
        &out, w, h, 4, rgba.data(), w * 4);
    return out;
}

// A patterned picture: it does not compress away.
inline std::string MakePng(int w, int h) {
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(w) * h * 4);
    for (std::size_t i = 0; i < rgba.size(); ++i) rgba[i] = static_cast<std::uint8_t>((i * 37) ^ (i >> 7));
    return EncodePng(rgba, w, h);
}

// A flat-coloured picture: compresses to almost nothing whatever its size.
inline std::string MakeFlatPng(int w, int h, std::uint8_t value) {
    return EncodePng(std::vector<std::uint8_t>(static_cast<std::size_t>(w) * h * 4, value), w, h);
}

// A valid small PNG whose header claims other dimensions (the IHDR width and height, big-endian).
inline std::string WithClaimedSize(std::string png, std::uint32_t w, std::uint32_t h) {
    auto put = [&](std::size_t at, std::uint32_t v) {
        png[at] = static_cast<char>(v >> 24);
        png[at + 1] = static_cast<char>(v >> 16);
        png[at + 2] = static_cast<char>(v >> 8);
        png[at + 3] = static_cast<char>(v);
    };
    put(16, w);
    put(20, h);
    return png;
}

}  // namespace testing_support
