/*
 * Pairs each capture format with its text name in an EnumInfo table and tells which formats carry
 * alpha.
 */
#pragma once
// Pixel formats of captured pictures, as designers name them.
#include "platform/data/Fields.h"

namespace platform {

enum class TextureFormat { ARGB32, RGBA32, RGB24 };

// Anything but RGB24 counts as having alpha, so a new opaque format must be excluded here.
inline bool HasAlpha(TextureFormat f) {
    return f != TextureFormat::RGB24;
}

template <>
struct EnumInfo<TextureFormat> {
    static constexpr const char* name = "TextureFormat";
    static constexpr std::pair<TextureFormat, const char*> entries[] = {{TextureFormat::ARGB32, "ARGB32"},
                                                                        {TextureFormat::RGBA32, "RGBA32"},
                                                                        {TextureFormat::RGB24, "RGB24"}};
};

}  // namespace platform
