#pragma once
// A decoded picture in memory: 8-bit RGBA rows, top row first.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace platform {

class Texture2D {
public:
    Texture2D(int width, int height, std::vector<std::uint8_t> rgba);

    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<std::uint8_t>& pixels() const { return rgba_; }

    // Decodes PNG or JPEG bytes; anything else is refused unread. Pictures wider or taller than
    // maxDimension are refused before any pixel memory is taken, so a forged header cannot make us
    // allocate gigabytes.
    static std::shared_ptr<Texture2D> Decode(std::span<const std::uint8_t> bytes, int maxDimension,
                                             std::string& error);

private:
    int width_;
    int height_;
    std::vector<std::uint8_t> rgba_;
};

}  // namespace platform
