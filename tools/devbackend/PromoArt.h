#pragma once
// The promotion pictures, drawn here (a city skyline at dusk) and encoded as PNG.
#include <string>

namespace devbackend {

class PromoArt {
public:
    // seed varies the skyline; the result is PNG bytes.
    static std::string Skyline(int width, int height, unsigned seed);
};

}  // namespace devbackend
