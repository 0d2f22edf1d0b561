#pragma once
// A picture for images: decoded RGBA pixels, top row first. Loaded from PNG (or any format stb reads)
// as a shared asset: {"asset": "ui/icon.png"}.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class Sprite {
public:
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;  // width * height * 4 bytes
    std::string path;                  // the file it came from, or a name given by its maker

    // Throws DataError naming the file when it is missing or not a readable image.
    static std::shared_ptr<Sprite> LoadAsset(const std::string& fullPath);
    // Decodes an image held in memory (a download); throws DataError naming `name` on bad data.
    static std::shared_ptr<Sprite> FromEncoded(const std::uint8_t* data, std::size_t size, std::string name);
    // Wraps pixels made in code; throws DataError when the buffer does not match the size.
    static std::shared_ptr<Sprite> FromPixels(int width, int height, std::vector<std::uint8_t> rgba,
                                              std::string name);
};

}  // namespace platform
