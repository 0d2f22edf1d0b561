/*
 * Ticks an empty engine once and checks it holds no objects.
 */
#include <gtest/gtest.h>

#include "platform/core/Engine.h"

TEST(Smoke, EngineStarts) {
    platform::Engine e;
    e.Tick(0.016f);
    EXPECT_EQ(e.objectCount(), 0u);
}
