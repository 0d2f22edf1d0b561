/*
 * Checks two map helpers in small scenes of their own: one that shows and hides groups of markers,
 * and one that measures how far tracked objects spread around their centre. The marker test reads
 * active flags; the radar test compares computed values with the captured log.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "missions/map/MapIconManager.h"
#include "missions/map/Radar.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/minimap/MinimapItem.h"

using namespace platform;
using namespace game;

namespace {
MinimapItem* Marker(const char* name) {
    return GameObject::Create(name)->AddComponent<MinimapItem>();
}
}  // namespace

// Clearing the map for an arena and restoring it shows every marker again, also one that was hidden
// for another reason before.
TEST(MapIconManagerTest, SwitchingAllMarkersOffAndOnShowsEveryOneAgain) {
    Engine engine;
    auto* icons = GameObject::Create("MapIcons")->AddComponent<MapIconManager>();
    MinimapItem* house = Marker("House");
    MinimapItem* stunt = Marker("Stunt");
    MinimapItem* hidden = Marker("Hidden");
    hidden->gameObject()->SetActive(false);
    icons->FindIconsInScene();
    EXPECT_EQ(icons->mapItems.size(), 3u) << "inactive markers are found too";
    icons->stuntMapItems = {stunt};
    icons->PlayerHouseIcon = house;
    icons->SetStuntMapItems(false);
    EXPECT_FALSE(stunt->gameObject()->activeSelf());
    icons->SetHouseIcon(false);
    EXPECT_FALSE(house->gameObject()->activeSelf());
    icons->SetAllMapItems(false);
    // Switching on does not look at the earlier state, so the marker hidden by hand at the start
    // comes up too.
    icons->SetAllMapItems(true);
    for (MinimapItem* m : {house, stunt, hidden}) EXPECT_TRUE(m->gameObject()->activeSelf());
}

TEST(RadarTest, CentreAndSpreadOfTheTrackedObjectsGoToTheDebugLogOnly) {
    Engine engine;
    // Captured lines are shared by the process, so those of earlier tests must go first.
    Log::ClearCaptured();
    auto* radar = GameObject::Create("Radar")->AddComponent<Radar>();
    engine.Tick(0.02f);
    EXPECT_TRUE(std::isnan(radar->centerPosition.x)) << "no objects: 0 / 0";
    EXPECT_EQ(radar->maxDistance, 0);
    EXPECT_FALSE(Log::Contains("Center position", LogLevel::Debug)) << "debug lines are off by default";
    // The centre is the mean: x = (0 + 4 + 2) / 3 = 2 and z = (0 + 0 + 6) / 3 = 2. The first two
    // points lie about 2.83 from it and the third exactly 4, which is the maximum.
    for (Vec3 p : {Vec3(0, 0, 0), Vec3(4, 0, 0), Vec3(2, 0, 6)}) {
        GameObject* o = GameObject::Create("Tracked");
        o->transform()->SetPosition(p);
        radar->objectsToTrack.emplace_back(o);
    }
    Log::SetDebug(true);
    engine.Tick(0.02f);
    // The switch is global, so it is turned back off for later tests.
    Log::SetDebug(false);
    EXPECT_NEAR(glm::distance(radar->centerPosition, Vec3(2, 0, 2)), 0, 1e-5f);
    EXPECT_NEAR(radar->maxDistance, 4, 1e-5f);
    EXPECT_TRUE(Log::Contains("Center position: (2.00, 0.00, 2.00)", LogLevel::Debug));
    EXPECT_TRUE(Log::Contains("Max Distance: 4", LogLevel::Debug));
}
