#pragma once
// Where content sits inside a rectangle: text in its label, children in a layout group.
#include <utility>

#include "platform/data/Fields.h"

namespace platform {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

template <>
struct EnumInfo<TextAnchor> {
    static constexpr const char* name = "TextAnchor";
    static constexpr std::pair<TextAnchor, const char*> entries[] = {
        {TextAnchor::UpperLeft, "UpperLeft"},       {TextAnchor::UpperCenter, "UpperCenter"},
        {TextAnchor::UpperRight, "UpperRight"},     {TextAnchor::MiddleLeft, "MiddleLeft"},
        {TextAnchor::MiddleCenter, "MiddleCenter"}, {TextAnchor::MiddleRight, "MiddleRight"},
        {TextAnchor::LowerLeft, "LowerLeft"},       {TextAnchor::LowerCenter, "LowerCenter"},
        {TextAnchor::LowerRight, "LowerRight"},
    };
};

// Horizontal share (0 left, 0.5 centre, 1 right) and vertical share from the top (0 upper, 1 lower).
inline float AnchorShareX(TextAnchor a) {
    return static_cast<float>(static_cast<int>(a) % 3) * 0.5f;
}
inline float AnchorShareFromTop(TextAnchor a) {
    return static_cast<float>(static_cast<int>(a) / 3) * 0.5f;
}

}  // namespace platform
