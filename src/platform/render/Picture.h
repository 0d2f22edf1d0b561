#pragma once
// Pixels read back from a render, and their PNG encoding.
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

struct Picture {
    int width = 0;
    int height = 0;
    int channels = 4;                  // 4: RGBA, 3: RGB
    std::vector<std::uint8_t> pixels;  // top row first

    bool empty() const { return pixels.empty(); }
    // Encodes as PNG and writes the file; logs and returns false on failure.
    bool WritePng(const std::string& path) const;
};

}  // namespace platform
