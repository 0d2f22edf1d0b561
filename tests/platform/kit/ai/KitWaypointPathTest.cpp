/*
 * Checks a waypoint path as a plain data structure: child order, world positions, nearest-point
 * lookup and index stepping. A local engine is set up before objects are created, and no ticks are
 * run, so results come straight from the calls.
 */
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/kit/ai/KitWaypointPath.h"

using namespace platform;

namespace {

// Points are local to the root, so origin shifts the whole path: (5, 0, 10) under (100, 0, 0)
// becomes (105, 0, 10).
KitWaypointPath* MakePath(const std::vector<Vec3>& points, Vec3 origin = Vec3(0)) {
    GameObject* root = GameObject::Create("Path");
    root->transform()->SetPosition(origin);
    for (std::size_t i = 0; i < points.size(); ++i) {
        GameObject* wp = GameObject::Create("WP" + std::to_string(i));
        wp->transform()->SetParent(root->transform(), false);
        wp->transform()->SetLocalPosition(points[i]);
    }
    auto* path = root->AddComponent<KitWaypointPath>();
    return path;
}

}  // namespace

TEST(KitWaypointPathTest, WaypointsFollowSiblingOrderWithWorldPositions) {
    Engine engine;
    KitWaypointPath* path = MakePath({{0, 0, 0}, {0, 0, 10}, {5, 0, 10}}, Vec3(100, 0, 0));
    ASSERT_EQ(path->WaypointCount(), 3);
    EXPECT_EQ(path->GetWaypointPosition(2), Vec3(105, 0, 10));

    // Reordering the children reorders the path once it is refreshed.
    path->transform()->GetChild(2)->SetAsFirstSibling();
    path->RefreshWaypoints();
    EXPECT_EQ(path->GetWaypoint(0)->gameObject()->name, "WP2");
    EXPECT_EQ(path->GetWaypointPosition(0), Vec3(105, 0, 10));
    // The old first waypoint has moved back one place.
    EXPECT_EQ(path->GetWaypointPosition(1), Vec3(100, 0, 0));
}

TEST(KitWaypointPathTest, ClosestWaypointPicksTheFirstOfEquallyNearOnes) {
    Engine engine;
    KitWaypointPath* path = MakePath({{0, 0, 0}, {10, 0, 0}, {20, 0, 0}, {10, 0, 0}});
    struct Case {
        Vec3 at;
        int expected;
    };
    const Case cases[] = {
        {{5, 0, 0}, 0},   // halfway between 0 and 1
        {{15, 0, 0}, 1},  // halfway between 1 and 2
        {{10, 0, 3}, 1},  // 1 and 3 coincide: the first wins
        {{19, 0, 0}, 2}, {{-50, 0, 0}, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(path->GetClosestWaypoint(c.at), c.expected) << c.at.x << "," << c.at.z;
    }
}

TEST(KitWaypointPathTest, EmptyPathsAndBadIndicesAreSafe) {
    Engine engine;
    // Emptied so that the warning looked for below can only come from this test.
    Log::ClearCaptured();
    KitWaypointPath* empty = MakePath({});
    EXPECT_EQ(empty->GetClosestWaypoint(Vec3(1)), -1);
    EXPECT_EQ(empty->NextIndex(0), -1);
    EXPECT_EQ(empty->GetWaypointPosition(0), Vec3(0));

    KitWaypointPath* path = MakePath({{0, 0, 0}, {0, 0, 4}});
    // An index past the end yields the last waypoint's position, while GetWaypoint returns null
    // for one.
    EXPECT_EQ(path->GetWaypointPosition(7), Vec3(0, 0, 4));
    EXPECT_TRUE(Log::Contains("outside 0..1", LogLevel::Warning));
    EXPECT_EQ(path->GetWaypoint(9), nullptr);
    EXPECT_EQ(path->NextIndex(0), 1);
    // An open path ends with -1; setting loop makes the same call wrap to 0, with no refresh
    // needed.
    EXPECT_EQ(path->NextIndex(1), -1);
    path->loop = true;
    EXPECT_EQ(path->NextIndex(1), 0);
}
