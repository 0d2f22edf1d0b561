#include <gtest/gtest.h>

#include "platform/ui/TextLayout.h"

using namespace platform;
using namespace platform::ui;

namespace {
// Every character half the size wide, lines 1.2 times the size apart.
FontMeasure Monospace() {
    return {[](std::string_view line, int size) { return 0.5f * static_cast<float>(size * line.size()); },
            [](int size) { return 1.2f * static_cast<float>(size); }};
}
}  // namespace

TEST(TextLayoutTest, LinesBreakAtSpacesAndLineBreaksAndALongWordStandsAlone) {
    const FontMeasure m = Monospace();
    // At size 10 a character is 5 wide: 40 holds 8 characters.
    EXPECT_EQ(WrapLines("one two three", 10, 40, m), (std::vector<std::string>{"one two", "three"}));
    EXPECT_EQ(WrapLines("\n NEED  IT", 10, 40, m), (std::vector<std::string>{"", "NEED IT"}));
    EXPECT_EQ(WrapLines("a extraordinarily b", 10, 40, m),
              (std::vector<std::string>{"a", "extraordinarily", "b"}));
}

TEST(TextLayoutTest, TheFontShrinksUntilTheTextFitsButNotBelowItsLeast) {
    const FontMeasure m = Monospace();
    struct Case {
        const char* what;
        const char* text;
        int size, minSize;
        Vec2 box;
        int expected;
    };
    const Case cases[] = {
        {"fits as it is", "OK", 40, 10, {100, 60}, 40},
        // 10 characters at 20 are 100 wide: one line of height 24.
        {"too wide for one line, fits on one when smaller", "ABCDEFGHIJ", 40, 10, {100, 100}, 20},
        // Two lines of 5 at size 40 are 100 wide but 96 tall; the box is 60 tall: still two lines at 25
        // (62.5 wide, 60 tall) is the largest that fits.
        {"too tall when wrapped", "ABCDE FGHIJ", 40, 10, {100, 60}, 25},
        {"cannot fit: the least size", "ABCDEFGHIJKLMNOPQRSTUVWXYZ", 40, 10, {20, 10}, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(FitFontSize(c.text, c.size, c.minSize, c.box, m), c.expected);
    }
}
