#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/OcclusionBuffer.h"

using namespace platform;

namespace {

glm::mat4 BoxAt(Vec3 centre, Vec3 size) {
    return glm::scale(glm::translate(glm::mat4(1), centre), size);
}

// An eye at head height looking along +z with a 60 degree view at 16:9.
struct Street {
    Vec3 eye{0, 1.7f, 0};
    glm::mat4 viewProj = glm::perspective(glm::radians(60.0f), 16.0f / 9, 0.5f, 500.0f) *
                         glm::lookAt(Vec3(0, 1.7f, 0), Vec3(0, 1.7f, 1), Vec3(0, 1, 0));
    OcclusionBuffer buffer;
    Street() { buffer.Begin(viewProj, eye, 0.5f); }
    bool Hidden(Vec3 centre, Vec3 size) { return buffer.Hidden(centre - size * 0.5f, centre + size * 0.5f); }
};

}  // namespace

TEST(OcclusionBuffer, AWallHidesOnlyWhatIsWhollyBehindIt) {
    Street s;
    EXPECT_FALSE(s.Hidden({0, 1, 40}, {2, 2, 2})) << "nothing drawn yet, nothing hidden";
    // A wall 10 m wide and 10 m high, 20 m ahead.
    s.buffer.AddBox(BoxAt({0, 5, 20}, {10, 10, 1}));
    EXPECT_GT(s.buffer.facesDrawn(), 0);
    struct Case {
        const char* what;
        Vec3 centre, size;
        bool hidden;
    } cases[] = {
        {"straight behind", {0, 1, 40}, {2, 2, 2}, true},
        {"behind, towards one end", {4, 1, 40}, {2, 2, 2}, true},
        {"in front of it", {0, 1, 10}, {2, 2, 2}, false},
        {"behind but showing past its end", {11, 1, 40}, {2, 2, 2}, false},
        {"behind but showing over its top", {0, 25, 40}, {4, 4, 4}, false},
        {"the wall itself", {0, 5, 20}, {10, 10, 1}, false},
        {"reaching behind the eye", {0, 1, 30}, {2, 2, 80}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(s.Hidden(c.centre, c.size), c.hidden) << c.what;
}

TEST(OcclusionBuffer, AGapNarrowerThanACellStillLetsThingsShowThrough) {
    Street s;
    // Two walls 20 m ahead with a 10 cm slit between them: under a cell of the buffer wide.
    s.buffer.AddBox(BoxAt({-5.05f, 5, 20}, {10, 10, 1}));
    s.buffer.AddBox(BoxAt({5.05f, 5, 20}, {10, 10, 1}));
    EXPECT_FALSE(s.Hidden({0, 1, 40}, {0.05f, 2, 0.05f})) << "a post seen through the slit";
    EXPECT_TRUE(s.Hidden({-4, 1, 40}, {2, 2, 2}));
}

TEST(OcclusionBuffer, AWallRunningPastTheEyeStillHides) {
    Street s;
    // A long house front 3 m to the side that starts behind the eye: its face is cut at the near plane.
    s.buffer.AddBox(BoxAt({3.5f, 5, 20}, {1, 10, 80}));
    EXPECT_TRUE(s.Hidden({12, 1, 30}, {2, 2, 2})) << "a shed behind the house";
    EXPECT_FALSE(s.Hidden({-6, 1, 30}, {2, 2, 2})) << "on the open side of the street";
    // Turned faces (a house at an angle) and mirrored placements occlude as well.
    Street t;
    t.buffer.AddBox(glm::rotate(BoxAt({0, 5, 20}, {-10, 10, 1}), glm::radians(20.0f), Vec3(0, 1, 0)));
    EXPECT_TRUE(t.Hidden({0, 1, 40}, {1, 1, 1}));
}

// A box that reaches back past the eye off to one side is judged by its part in view.
TEST(OcclusionBuffer, ABoxReachingPastTheEyeIsHiddenWhenItsPartInViewIs) {
    Street s;
    // A tall wall 10 m ahead across the right half of the view.
    s.buffer.AddBox(BoxAt({15, 10, 10}, {30, 20, 1}));
    EXPECT_TRUE(s.Hidden({16, 3, 12.5f}, {8, 6, 35})) << "to the right, in view only beyond the wall";
    EXPECT_FALSE(s.Hidden({-16, 3, 12.5f}, {8, 6, 35})) << "the same on the open left";
    EXPECT_FALSE(s.Hidden({4, 3, 12.5f}, {2, 6, 35})) << "in view before the wall";
}

TEST(OcclusionBuffer, OnlyHousesAndWallsAreWorthDrawing) {
    EXPECT_FLOAT_EQ(OcclusionBuffer::OccludingSize({20, 9, 24}), 20);
    EXPECT_FLOAT_EQ(OcclusionBuffer::OccludingSize({0.6f, 3, 12}), 3);
    EXPECT_EQ(OcclusionBuffer::OccludingSize({80, 0.16f, 4}), 0) << "a pavement";
    EXPECT_EQ(OcclusionBuffer::OccludingSize({0.18f, 6, 0.18f}), 0) << "a lamp post";
    EXPECT_EQ(OcclusionBuffer::OccludingSize({0.3f, 1.5f, 12}), 0) << "a sign";
}
