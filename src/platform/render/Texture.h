#pragma once
// An RGBA8 picture in memory (PNG, JPEG... through stb_image); the renderer keeps the GPU copy.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class Texture {
public:
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;  // RGBA, top row first
    std::string name;

    // Throws DataError when the file can't be read or decoded.
    static std::shared_ptr<Texture> LoadAsset(const std::string& fullPath);
    static std::shared_ptr<Texture> FromPixels(int width, int height, std::vector<std::uint8_t> rgba);

    std::uint64_t revision() const { return revision_; }
    void MarkChanged();
    Texture();

private:
    std::uint64_t revision_;
};

}  // namespace platform
