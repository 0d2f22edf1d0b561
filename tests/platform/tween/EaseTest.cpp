/*
 * Checks the easing curves from several sides: exact end values and clamping, hand-worked points,
 * the symmetry that ties a family's three curves together, and the names used in data files. The
 * first test walks the enum's own table and takes in a new entry by itself; the lists of points
 * and families, and the count of 31, have to be extended by hand.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "platform/data/Fields.h"
#include "platform/tween/Ease.h"

using platform::Ease;
using platform::EaseValue;
using platform::EnumInfo;

TEST(Ease, EveryCurveStartsAtZeroAndEndsAtOne) {
    for (const auto& [ease, name] : EnumInfo<Ease>::entries) {
        SCOPED_TRACE(name);
        // Compared exactly, not within a tolerance: the plain InExpo formula 2^(10(t - 1)) gives
        // 1/1024 at 0, which would fail here.
        EXPECT_EQ(EaseValue(ease, 0.0f), 0.0f);
        EXPECT_EQ(EaseValue(ease, 1.0f), 1.0f);
        // Progress outside [0, 1] is clamped, never extrapolated.
        EXPECT_EQ(EaseValue(ease, -0.5f), 0.0f);
        EXPECT_EQ(EaseValue(ease, 1.5f), 1.0f);
    }
}

TEST(Ease, KnownPointsOfTheCurves) {
    const float invSqrt2 = 0.70710678f;
    // The points follow from the formulas: InOutQuad is 2 * 0.25^2 = 0.125 at 0.25 and 1 - 2 *
    // 0.25^2 = 0.875 at 0.75; OutQuint is 1 - 0.5^5 = 0.96875 at 0.5.
    struct Case {
        Ease ease;
        float t;
        float expected;
    } cases[] = {
        {Ease::Linear, 0.5f, 0.5f},
        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InOutQuad, 0.75f, 0.875f},
        {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InOutCubic, 0.25f, 0.0625f},
        {Ease::InQuart, 0.5f, 0.0625f},
        {Ease::OutQuint, 0.5f, 0.96875f},
        {Ease::InSine, 0.5f, 1.0f - invSqrt2},
        {Ease::OutSine, 0.5f, invSqrt2},
        {Ease::InOutSine, 0.5f, 0.5f},
        {Ease::InExpo, 0.5f, 0.03125f},
        {Ease::OutExpo, 0.5f, 0.96875f},
        {Ease::InCirc, 0.5f, 1.0f - std::sqrt(0.75f)},
        {Ease::InBack, 0.5f, -0.0876975f},  // dips below the start
        {Ease::OutBack, 0.5f, 1.0876975f},  // overshoots the end
        {Ease::InElastic, 0.5f, -invSqrt2 / 32.0f},
        {Ease::InOutBounce, 0.5f, 0.5f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(platform::EnumName(c.ease)) + " at " + std::to_string(c.t));
        EXPECT_NEAR(EaseValue(c.ease, c.t), c.expected, 1e-5f);
    }
}

// The in and out curves of a family mirror each other, and every in-out curve is point-symmetric about
// its middle. The second catches glm 0.9.9's bounceEaseInOut, which starts at 0.5.
TEST(Ease, InAndOutMirrorAndInOutIsSymmetric) {
    // Columns are in, out, in-out; the loop picks them by index, so a new row must keep this
    // order.
    const Ease families[][3] = {
        {Ease::InSine, Ease::OutSine, Ease::InOutSine},
        {Ease::InQuad, Ease::OutQuad, Ease::InOutQuad},
        {Ease::InCubic, Ease::OutCubic, Ease::InOutCubic},
        {Ease::InQuart, Ease::OutQuart, Ease::InOutQuart},
        {Ease::InQuint, Ease::OutQuint, Ease::InOutQuint},
        {Ease::InExpo, Ease::OutExpo, Ease::InOutExpo},
        {Ease::InCirc, Ease::OutCirc, Ease::InOutCirc},
        {Ease::InBack, Ease::OutBack, Ease::InOutBack},
        {Ease::InElastic, Ease::OutElastic, Ease::InOutElastic},
        {Ease::InBounce, Ease::OutBounce, Ease::InOutBounce},
    };
    for (const auto& f : families) {
        SCOPED_TRACE(std::string(platform::EnumName(f[2])));
        for (float t = 0.0f; t <= 1.0f; t += 0.05f) {
            // InQuad at 0.25 is 0.0625; OutQuad at 0.75 is 0.9375, and 1 - 0.9375 is the same
            // 0.0625.
            EXPECT_NEAR(EaseValue(f[0], t), 1.0f - EaseValue(f[1], 1.0f - t), 1e-4f) << "t=" << t;
            EXPECT_NEAR(EaseValue(f[2], t) + EaseValue(f[2], 1.0f - t), 1.0f, 1e-4f) << "t=" << t;
        }
    }
}

TEST(Ease, NamedForDataFilesInEnumOrder) {
    std::set<std::string> names;
    int expected = 0;
    for (const auto& [ease, name] : EnumInfo<Ease>::entries) {
        // The values must run from 0 without gaps, in table order. The set drops duplicates, so
        // its size of 31 shows that no two curves share a name.
        EXPECT_EQ(static_cast<int>(ease), expected++) << name;
        names.insert(name);
    }
    EXPECT_EQ(expected, 31);  // Linear and ten families of three
    EXPECT_EQ(names.size(), 31u);
    EXPECT_EQ(platform::EnumName(Ease::OutQuad), "OutQuad");
    EXPECT_EQ(platform::EnumName(platform::LoopType::Yoyo), "Yoyo");
}
