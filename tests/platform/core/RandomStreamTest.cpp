#include <gtest/gtest.h>

#include <vector>

#include "platform/core/Random.h"

using namespace platform;

namespace {
std::vector<int> Draws(int n) {
    std::vector<int> out;
    for (int i = 0; i < n; ++i) out.push_back(Random::Index(1000000));
    return out;
}
}  // namespace

// A subsystem's own stream leaves the shared sequence as it was, repeats for the same seed and starts
// again with a new one.
TEST(RandomStream, DrawsLeaveTheSharedSequenceAloneAndRepeatForASeed) {
    Random::Seed(7);
    const std::vector<int> alone = Draws(5);
    RandomStream stream("test stream");
    Random::Seed(7);
    std::vector<int> first;
    for (int i = 0; i < 5; ++i) first.push_back(stream.Index(1000000));
    EXPECT_EQ(Draws(5), alone) << "the shared sequence is not shifted";
    Random::Seed(7);
    std::vector<int> again;
    for (int i = 0; i < 5; ++i) again.push_back(stream.Index(1000000));
    EXPECT_EQ(again, first) << "the same seed, the same draws";
    EXPECT_NE(first, alone) << "its own sequence, not the shared one";
    RandomStream other("another stream");
    Random::Seed(7);
    EXPECT_NE(other.Index(1000000), first[0]);
    for (int i = 0; i < 50; ++i) {
        const int v = stream.OneTo(3);
        EXPECT_GE(v, 1);
        EXPECT_LE(v, 3);
    }
    EXPECT_EQ(stream.Index(0), 0);
}
