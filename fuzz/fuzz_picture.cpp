// The promotion picture's bytes as they arrive from the download, decoded as the network thread does.
#include <cstdint>
#include <span>
#include <string>

#include "platform/net/Texture2D.h"
#include "platform/net/WebRequest.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string error;
    const auto texture = platform::Texture2D::Decode(std::span(data, size),
                                                     platform::WebRequest::kDefaultMaxImageDimension, error);
    if (texture) {
        const auto& px = texture->pixels();
        if (px.size() != static_cast<std::size_t>(texture->width()) * texture->height() * 4) __builtin_trap();
    } else if (error.empty()) {
        __builtin_trap();
    }
    return 0;
}
