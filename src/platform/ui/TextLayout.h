#pragma once
// How a label's text is laid out in its rectangle: broken into lines at spaces (and at its own line
// breaks) to the rectangle's width, and, for a label that fits itself (the default), drawn at the
// largest font size up to its own at which those lines fit the rectangle, never below its least size.
// The font's measures come from the renderer, so the layout is the same the player sees.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"

namespace platform::ui {

struct FontMeasure {
    // Width in pixels of one line of text at a pixel size.
    std::function<float(std::string_view line, int pixelSize)> lineWidth;
    // Distance from one line to the next at a pixel size.
    std::function<float(int pixelSize)> lineHeight;
};

// The text broken into lines no wider than maxWidth where it can be: a word wider than that stands
// on a line of its own.
std::vector<std::string> WrapLines(const std::string& text, int pixelSize, float maxWidth,
                                   const FontMeasure& font);

// The size of the wrapped text's block: its widest line and its lines' height.
Vec2 BlockSize(const std::vector<std::string>& lines, int pixelSize, const FontMeasure& font);

// The largest whole pixel size from minSize to size at which the text wrapped to box.x fits the box;
// minSize when even that does not fit.
int FitFontSize(const std::string& text, int size, int minSize, Vec2 box, const FontMeasure& font);

}  // namespace platform::ui
