/*
 * Breaks text into lines, measures the resulting block and searches for the largest font size that
 * fits a box. The search wraps the text afresh at each size it tries, because the line breaks
 * depend on the size. All widths and heights come from the caller's FontMeasure, whose two
 * functions must be set.
 */
#include "platform/ui/TextLayout.h"

#include <algorithm>

namespace platform::ui {

namespace {
// Words of one paragraph (text between line breaks), spaces dropped.
std::vector<std::string_view> Words(std::string_view paragraph) {
    // The views point into the caller's text and last only as long as it does.
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (i < paragraph.size()) {
        while (i < paragraph.size() && paragraph[i] == ' ') ++i;
        const std::size_t start = i;
        while (i < paragraph.size() && paragraph[i] != ' ') ++i;
        // Trailing spaces leave start at the end of the paragraph, so no empty word is added.
        if (i > start) out.push_back(paragraph.substr(start, i - start));
    }
    return out;
}
}  // namespace

std::vector<std::string> WrapLines(const std::string& text, int pixelSize, float maxWidth,
                                   const FontMeasure& font) {
    std::vector<std::string> lines;
    std::string_view rest = text;
    while (true) {
        const std::size_t nl = rest.find('\n');
        const std::string_view paragraph = rest.substr(0, nl);
        std::string line;
        for (std::string_view word : Words(paragraph)) {
            std::string longer = line.empty() ? std::string(word) : line + " " + std::string(word);
            // A word is never broken: on an empty line it is taken whatever its width.
            if (!line.empty() && font.lineWidth(longer, pixelSize) > maxWidth) {
                lines.push_back(line);
                line = std::string(word);
            } else {
                line = std::move(longer);
            }
        }
        // So "a\n" gives two lines, "a" and "", and an empty text gives one empty line.
        lines.push_back(line);  // an empty paragraph is an empty line
        if (nl == std::string_view::npos) break;
        rest = rest.substr(nl + 1);
    }
    return lines;
}

Vec2 BlockSize(const std::vector<std::string>& lines, int pixelSize, const FontMeasure& font) {
    float width = 0;
    for (const std::string& l : lines) width = std::max(width, font.lineWidth(l, pixelSize));
    return {width, font.lineHeight(pixelSize) * static_cast<float>(lines.size())};
}

int FitFontSize(const std::string& text, int size, int minSize, Vec2 box, const FontMeasure& font) {
    minSize = std::max(1, std::min(minSize, size));
    auto fits = [&](int s) {
        const Vec2 b = BlockSize(WrapLines(text, s, box.x, font), s, font);
        // Half a pixel of slack keeps rounding in the measures from rejecting a size that just
        // fits.
        return b.x <= box.x + 0.5f && b.y <= box.y + 0.5f;
    };
    if (fits(size)) return size;
    // Sizes that fit form a range from the bottom up: find its top.
    int lo = minSize, hi = size - 1;
    if (!fits(lo)) return minSize;
    while (lo < hi) {
        // Rounds up so the range always shrinks: with lo 10 and hi 11, rounding down would try 10,
        // set lo to 10 again and never end.
        const int mid = (lo + hi + 1) / 2;
        if (fits(mid)) {
            lo = mid;
        } else {
            hi = mid - 1;
        }
    }
    return lo;
}

}  // namespace platform::ui
