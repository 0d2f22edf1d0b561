/*
 * Runs a TrafficManager in a small simulated world and checks where its cars appear, when they
 * return to the pool and which ones it gives up. Most tests build a manager, tick one frame so
 * that the pool exists, then move the player or place cars by hand and tick again. The player's
 * position and facing drive the results: waypoints are chosen by distance and direction from the
 * player, and cars are dropped the same way. Cars pass between vehiclePool and spawnedVehicles,
 * and both lists are compared after each step. Two tests stand apart, one on scene loading and one
 * on waypoint names.
 */
#include "traffic/TrafficManager.h"

#include <algorithm>
#include <cmath>

#include "platform/data/SceneLoader.h"
#include "traffic/TrafficFixture.h"
#include "traffic/WaypointMath.h"

using namespace platform;
using game::TrafficManager;

namespace {

// Adds a ready-made manager and two readers of its lists to the traffic world. The base SetUp
// resets the graphics level to -1 before each test, and MakeManager relies on that.
class TrafficManagerTest : public traffic_test::TrafficWorld {
protected:
    // Returns a manager whose pool is still empty, as it is filled during the first frame. A test
    // that wants the initial fill sets waypointPath before that frame. A test that places cars
    // itself leaves waypointPath unset, ticks once and then calls SpawnVehicle. The template count
    // decides the pool size, while maxSpawn caps the cars on the road.
    TrafficManager* MakeManager(int templates, int maxSpawn, int stride = 1, float minR = 20,
                                float maxR = 200) {
        GameObject* go = GameObject::Create("TrafficManager");
        auto* tm = go->AddComponent<TrafficManager>();
        tm->player = player;
        tm->carAIs = Templates(templates);
        // Level 3 applies while no level was chosen.
        tm->TrafficsSettings = {{"0", 1, 1}, {"1", 1, 1}, {"2", 1, 1}, {"3", maxSpawn, stride}};
        tm->MinSpawnRadius = minR;
        tm->MaxSpawnRadius = maxR;
        tm->maskRadius = 3;
        // The mask is 1 << 8 = 256, the layer of the car templates alone, so the ground under the
        // waypoints does not count as an obstacle to spawning.
        tm->SpawnLayerMask = 1 << traffic_test::kCarLayer;
        tm->VehicleSpeed = 7;
        return tm;
    }
    // Sorted, so that a comparison does not depend on the order in which the cars were placed.
    // Exact float comparison works because the still templates stay at the waypoint they were put
    // on.
    static std::vector<float> SpawnedZ(const TrafficManager& tm) {
        std::vector<float> z;
        for (const auto& car : tm.spawnedVehicles) z.push_back(car->transform()->position().z);
        std::sort(z.begin(), z.end());
        return z;
    }
    // The pool list keeps its cars while they are on the road, so its size says nothing about use;
    // the active flag does. Each true flag adds one to the sum.
    static int ActivePoolCars(const TrafficManager& tm) {
        int n = 0;
        for (const auto& car : tm.vehiclePool) n += car->gameObject()->activeSelf();
        return n;
    }
};

// Levels 0 to 3 index the table directly and -1 falls back to the fourth entry. Levels outside
// that, here 7 and -2, leave the manager's own values of 5 and 6 in place.
TEST_F(TrafficManagerTest, TheSettingsEntryFollowsTheQualityLevel) {
    const struct {
        int level;
        int maxSpawn, stride;
    } cases[] = {{-1, 14, 4}, {0, 2, 1}, {2, 9, 3}, {3, 14, 4}, {7, 5, 6}, {-2, 5, 6}};
    for (const auto& c : cases) {
        // A fresh manager for each case, since SetupTrafficValues overwrites the two fields that
        // serve as the fallback. A reused one would carry the previous level's numbers into the
        // out-of-range cases.
        TrafficManager tm;
        tm.TrafficsSettings = {{"low", 2, 1}, {"medium", 6, 2}, {"high", 9, 3}, {"ultra", 14, 4}};
        tm.maxSpawnCount = 5;
        tm.spaceBetweenVehicles = 6;
        game::Settings::GraphicsIndex = c.level;
        tm.SetupTrafficValues();
        EXPECT_EQ(tm.maxSpawnCount, c.maxSpawn) << "level " << c.level;
        EXPECT_EQ(tm.spaceBetweenVehicles, c.stride) << "level " << c.level;
    }
}

// The stride can be given in two places, on the manager and in each level's entry, and both are
// checked while the scene is built.
TEST_F(TrafficManagerTest, AWaypointStrideBelowOneIsALoadError) {
    // Wraps one component in the smallest scene that can be built: a single object holding only
    // that component.
    auto build = [](const nlohmann::json& component) {
        ParsedSceneFile f;
        f.relPath = "scenes/Traffic.json";
        f.json = {{"name", "Traffic"},
                  {"objects", {{{"name", "TrafficManager"}, {"components", {component}}}}}};
        return BuildScene(f);
    };
    nlohmann::json ok = {
        {"type", "TrafficManager"},
        {"spaceBetweenVehicles", 2},
        {"TrafficsSettings", {{{"graphics", "low"}, {"MaxSpawnCount", 4}, {"SpaceBetweenVehicles", 1}}}}};
    EXPECT_NO_THROW(build(ok));
    // Each round spoils one field of a copy of the valid scene, so the error can only come from
    // that field. Zero and a negative number cover both sides of the limit.
    for (const char* field : {"level", "manager"}) {
        nlohmann::json bad = ok;
        if (std::string(field) == "level") {
            bad["TrafficsSettings"][0]["SpaceBetweenVehicles"] = 0;
        } else {
            bad["spaceBetweenVehicles"] = -3;
        }
        // The message must name the component as well as the rule, so that whoever edits the scene
        // data can find the entry. ADD_FAILURE is reached only when the build did not throw.
        try {
            build(bad);
            ADD_FAILURE() << field << ": a stride below 1 was accepted";
        } catch (const DataError& e) {
            EXPECT_NE(std::string(e.what()).find("stride must be at least 1"), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("TrafficManager"), std::string::npos) << e.what();
        }
    }
}

// Ten candidates ahead with room for four cars: every third candidate, the last one never.
TEST_F(TrafficManagerTest, TheRefillTakesEveryStepthCandidateAheadAndNeverTheLast) {
    // Both points lie between the radii of 20 and 200, at 35 and 25 metres, so it is their
    // direction alone that rules them out.
    std::vector<Vec3> pts = {{0, 0, -35}, {0, 0, -25}};  // behind the player: not candidates
    for (int i = 0; i < 10; ++i) pts.push_back({0, 0, 25 + 10.0f * static_cast<float>(i)});
    pts.push_back({0, 0, 400});  // beyond the outer radius
    KitWaypointPath* path = MakePath("Lane", pts);
    PlacePlayer({0, 0, 5000});  // nothing near at the start
    // Ten candidates for four cars give a step of ceil(10 / 4) = 3, so indices 0, 3 and 6 are
    // used, at z 25, 55 and 85. Index 9 would be next but is the last candidate, which leaves
    // three cars although four are allowed.
    TrafficManager* tm = MakeManager(6, 4);
    tm->waypointPath = {path};
    // The initial fill is spent here with the player 5000 m away. Whatever appears after the move
    // back therefore comes from the refill, which has its own rules.
    Frames(1);
    EXPECT_TRUE(tm->spawnedVehicles.empty());
    EXPECT_EQ(tm->vehiclePool.size(), 6u);
    EXPECT_EQ(tm->reciprocalMaxSpawnCount, 0.25f);

    PlacePlayer({0, 0, 0});
    EXPECT_EQ(tm->GetNeareastWayPoints(*path, true).size(), 10u);
    Frames(1);
    EXPECT_EQ(SpawnedZ(*tm), (std::vector<float>{25, 55, 85}));
    // The next frames find those points taken and the others not on the stride: still three.
    Frames(3);
    EXPECT_EQ(tm->spawnedVehicles.size(), 3u);
    for (const auto& car : tm->spawnedVehicles) {
        EXPECT_EQ(car->WaypointPath.get(), path);
        EXPECT_EQ(car->VehicleSpeed, 7);
        // Placed at its waypoint, facing the next, told to drive from the waypoint its name carries.
        const int n = car->CurrentWaypoint;
        // The two points behind the player are waypoints 0 and 1, so the first candidate is
        // waypoint 2 and no driver may be heading for a lower number.
        EXPECT_NEAR(car->transform()->forward().z, 1, 1e-4f);
        EXPECT_GE(n, 2);
    }
}

TEST_F(TrafficManagerTest, TheInitialFillCoversTheWholeDiscWithTheStride) {
    std::vector<Vec3> pts;
    for (int i = 0; i < 20; ++i) pts.push_back({0, 0, -95 + 10.0f * static_cast<float>(i)});
    KitWaypointPath* path = MakePath("Lane", pts);
    PlacePlayer({0, 0, 0});
    // With stride 2 the disc holds waypoints 0, 2, .. 18: ten candidates, step ceil(10 / 4) * 2 = 6.
    TrafficManager* tm = MakeManager(6, 4, 2, 150, 200);
    tm->waypointPath = {path};
    Frames(1);
    EXPECT_EQ(SpawnedZ(*tm), (std::vector<float>{-95, 25})) << "behind and close to the player too";
}

TEST_F(TrafficManagerTest, CarsFarBehindAreRecycledAndCarsAheadOnlyBeyondTheOuterRadius) {
    PlacePlayer({0, 0, 0});
    TrafficManager* tm = MakeManager(4, 3, 1, 40, 100);
    // With no waypointPath set, this frame only builds the pool, and the three cars below are the
    // only ones on the road.
    Frames(1);
    // 0.75 of the inner radius behind, ahead and abeam.
    KitWaypointPath* behind = StraightPath("Behind", {0, 0, -30}, 2);
    KitWaypointPath* ahead = StraightPath("Ahead", {0, 0, 30}, 2);
    KitWaypointPath* abeam = StraightPath("Abeam", {30, 0, 0}, 2);
    for (KitWaypointPath* p : {behind, ahead, abeam}) tm->SpawnVehicle(p->GetWaypoint(0), p);
    ASSERT_EQ(tm->spawnedVehicles.size(), 3u);
    // Held by a Ref because the next frame takes the car off spawnedVehicles, and the test still
    // has to look at it afterwards.
    Ref<KitVehicleAI> gone = tm->spawnedVehicles[0];
    Frames(1);
    EXPECT_EQ(SpawnedZ(*tm), (std::vector<float>{0, 30}));
    EXPECT_FALSE(gone->gameObject()->activeSelf());
    EXPECT_EQ(tm->vehiclePool.size(), 4u) << "recycled, not destroyed";
    // The car ahead stays until it is beyond the outer radius.
    PlacePlayer({0, 0, -65});
    Frames(1);
    EXPECT_EQ(tm->spawnedVehicles.size(), 2u);
    PlacePlayer({0, 0, -75});
    Frames(1);
    EXPECT_EQ(SpawnedZ(*tm), (std::vector<float>{0}));
    EXPECT_EQ(ActivePoolCars(*tm), 1);
}

// A car held up for good by what is not another driver (a wall across its lane) goes back to the pool
// once it has stood stuck for 12 s, ahead of the player and in reach or not; one the player stands beside
// is left where it is.
TEST_F(TrafficManagerTest, ACarStuckForGoodIsRecycledUnlessThePlayerIsBesideIt) {
    const struct {
        const char* what;
        bool besideIt;  // the player walks up to it once it has stopped
        bool recycled;
    } cases[] = {{"the player 65 m behind it", false, true}, {"the player beside it", true, false}};
    float east = -300;  // each case on a lane of its own, out of the other's reach
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The increment comes first, so the lanes lie at x 0 and 300. That is more than the outer
        // radius of 200, which keeps the earlier case's manager from filling its lane again.
        east += 300;
        const Vec3 start(east, 0, 0);
        PlacePlayer(start + Vec3(0, 0, -40));
        KitWaypointPath* lane = StraightPath("Lane", start, 12);
        GameObject* wall = GameObject::Create("Wall");
        wall->transform()->SetPosition(start + Vec3(0, 1, 30));
        wall->AddComponent<BoxCollider>()->size = {10, 2, 1};
        // No still templates are asked for, because the next line supplies the one driving car.
        // With room for one car and twelve waypoints the step is 12, so the car starts on waypoint
        // 0, 30 m short of the wall.
        TrafficManager* tm = MakeManager(0, 1);
        tm->carAIs = {Ref<KitVehicleAI>(MakeDrivingTemplate("Car"))};
        tm->waypointPath = {Ref<KitWaypointPath>(lane)};
        Frames(1);
        ASSERT_EQ(tm->spawnedVehicles.size(), 1u);
        const Ref<KitVehicleAI> car = tm->spawnedVehicles[0];
        float stuckBefore = 0;
        bool recycled = false;
        // 1250 frames of 0.02 s are 25 s, enough to drive up to the wall and then stand there for
        // more than 12 s. The player steps up at frame 300, after 6 s.
        for (int i = 0; i < 1250 && !recycled; ++i) {
            if (i == 300 && c.besideIt) PlacePlayer(car->transform()->position() + Vec3(4, 0, 0));
            // Read before the tick that may recycle the car, so it holds the last value the car
            // had while still on the road.
            stuckBefore = car->stuckFor();
            Frames(1);
            recycled = !tm->IsSpawned(car.get());
        }
        EXPECT_EQ(recycled, c.recycled);
        if (c.recycled) {
            EXPECT_GT(stuckBefore, 11.9f) << "taken off once stuck for 12 s, not before";
            EXPECT_FALSE(car->gameObject()->activeSelf());
            EXPECT_EQ(tm->vehiclePool.size(), 1u) << "recycled, not destroyed";
        } else {
            EXPECT_GT(car->stuckFor(), 12.0f);
        }
    }
}

// The third lane finds both pool cars in use. GetPooledVehicle must then return null, and taking a
// car that is already driving would show as a changed position.
TEST_F(TrafficManagerTest, WithEveryPoolCarOnTheRoadNoneIsTaken) {
    PlacePlayer({0, 0, 0});
    TrafficManager* tm = MakeManager(2, 2);
    Frames(1);
    std::vector<KitWaypointPath*> paths;
    // The lanes are 20 m apart, well over the mask radius of 3, so the third car is refused for
    // lack of a pool car and not because its point is blocked.
    for (int i = 0; i < 3; ++i)
        paths.push_back(StraightPath("Lane" + std::to_string(i), {20.0f * i, 0, 50}, 3));
    for (KitWaypointPath* p : paths) tm->SpawnVehicle(p->GetWaypoint(0), p);
    ASSERT_EQ(tm->spawnedVehicles.size(), 2u);
    const Vec3 first = tm->spawnedVehicles[0]->transform()->position();
    EXPECT_EQ(tm->GetPooledVehicle({100, 0, 100}, Quat(1, 0, 0, 0)), nullptr);
    EXPECT_EQ(tm->spawnedVehicles[0]->transform()->position(), first) << "no car pulled off the road";
}

// currentVehicle moves on only when a car is really placed. The car at z 50 is 4.3 m long and
// reaches to about 52.2, so a check at 51 hits it, while one at 60 with a radius of 3 does not.
TEST_F(TrafficManagerTest, ABlockedPointPlacesNothingAndKeepsTheCursor) {
    PlacePlayer({0, 0, 0});
    TrafficManager* tm = MakeManager(3, 3);
    Frames(1);
    KitWaypointPath* p = StraightPath("Lane", {0, 0, 50}, 3);
    tm->SpawnVehicle(p->GetWaypoint(0), p);
    ASSERT_EQ(tm->spawnedVehicles.size(), 1u);
    EXPECT_EQ(tm->currentVehicle, 1);
    EXPECT_TRUE(tm->CheckSpawnnableOnPoint({0, 0, 51}));
    tm->SpawnVehicle(p->GetWaypoint(0), p);  // the first car stands there
    EXPECT_EQ(tm->spawnedVehicles.size(), 1u);
    EXPECT_EQ(tm->currentVehicle, 1);
    EXPECT_FALSE(tm->CheckSpawnnableOnPoint({0, 0, 60})) << "the ground is not on the spawn layers";
}

TEST_F(TrafficManagerTest, ASpawnPointNeedsAFollowingWaypoint) {
    PlacePlayer({0, 0, 0});
    TrafficManager* tm = MakeManager(3, 3);
    Frames(1);
    KitWaypointPath* open = StraightPath("Open", {0, 0, 50}, 3);
    // Waypoint 2 ends an open path of three, so there is no next point to face and no car is
    // placed.
    tm->SpawnVehicle(open->GetWaypoint(2), open);
    EXPECT_TRUE(tm->spawnedVehicles.empty());
    // On a loop the last waypoint is followed by the first.
    KitWaypointPath* loop = MakePath("Loop", {{40, 0, 0}, {40, 0, 10}, {50, 0, 10}}, true);
    tm->SpawnVehicle(loop->GetWaypoint(2), loop);
    ASSERT_EQ(tm->spawnedVehicles.size(), 1u);
    const Vec3 f = tm->spawnedVehicles[0]->transform()->forward();
    // From (50, 0, 10) the next point is (40, 0, 0), a step of (-10, 0, -10) with length
    // sqrt(200), so both parts of the unit direction are about -0.707.
    EXPECT_NEAR(f.x, -10 / std::sqrt(200.0f), 1e-4f);
    EXPECT_NEAR(f.z, -10 / std::sqrt(200.0f), 1e-4f);
    // Standing at its waypoint, the driver heads on for the next one.
    EXPECT_EQ(tm->spawnedVehicles[0]->CurrentWaypoint, 0);
}

// Raising OnPlayerEnterAiCar is all the test does to hand the car over. The manager listens to it,
// drops the car from both lists and adds an inactive clone, so the pool stays at three.
TEST_F(TrafficManagerTest, ATakenOverCarLeavesThePoolAndAFreshCloneTakesItsPlace) {
    PlacePlayer({0, 0, 0});
    TrafficManager* tm = MakeManager(3, 1);
    KitWaypointPath* p = StraightPath("Lane", {0, 0, 60}, 6);
    tm->waypointPath = {p};
    Frames(1);
    ASSERT_EQ(tm->spawnedVehicles.size(), 1u);
    KitVehicleAI* taken = tm->spawnedVehicles[0].get();
    auto* t = taken->GetComponent<game::CarTransitionSetup>();
    ASSERT_EQ(t->VehicleAI.get(), taken);
    t->OnPlayerEnterAiCar.Invoke(taken);
    EXPECT_TRUE(tm->spawnedVehicles.empty());
    ASSERT_EQ(tm->vehiclePool.size(), 3u);
    EXPECT_TRUE(std::none_of(tm->vehiclePool.begin(), tm->vehiclePool.end(),
                             [&](const Ref<KitVehicleAI>& c) { return c.get() == taken; }));
    KitVehicleAI* fresh = tm->vehiclePool.back().get();
    EXPECT_FALSE(fresh->gameObject()->activeSelf());
    EXPECT_EQ(fresh->transform()->parent(), tm->transform());
    // The clone's hand-over component must point at the clone's own driver; if it still named the
    // taken car, a later take-over would report the wrong one.
    EXPECT_EQ(fresh->GetComponent<game::CarTransitionSetup>()->VehicleAI.get(), fresh);
    // Raised again (a second entry), nothing more changes.
    t->OnPlayerEnterAiCar.Invoke(taken);
    EXPECT_EQ(tm->vehiclePool.size(), 3u);
    // The taken car is the player's: driven off, it is not recycled, and a new car fills the gap.
    EXPECT_TRUE(taken->gameObject()->activeSelf());
    // Moving it behind the player also clears waypoint 0 at z 60, where the replacement can then
    // be placed.
    taken->transform()->SetPosition({30, 0, -10});
    Frames(1);
    ASSERT_EQ(tm->spawnedVehicles.size(), 1u);
    EXPECT_NE(tm->spawnedVehicles[0].get(), taken);
    PlacePlayer({0, 0, 900});
    Frames(1);
    EXPECT_TRUE(taken->gameObject()->activeSelf());
}

// Death takes the car out of the manager's hands at once, inside DoDamage, so the checks that
// follow need no frame in between.
TEST_F(TrafficManagerTest, ADestroyedCarIsLeftAsAnUncontrolledWreck) {
    PlacePlayer({0, 0, 0});
    TrafficManager* tm = MakeManager(2, 1);
    KitWaypointPath* p = StraightPath("Lane", {0, 0, 60}, 6);
    tm->waypointPath = {p};
    Frames(1);
    ASSERT_EQ(tm->spawnedVehicles.size(), 1u);
    KitVehicleAI* car = tm->spawnedVehicles[0].get();
    auto* physics = car->GetComponent<PhysicsCar>();
    // The template has its physics car switched off, so it is switched on here; otherwise the
    // check that death disables it would pass without anything happening.
    physics->SetEnabled(true);
    const Vec3 at = car->transform()->position();
    car->GetComponent<KitHealth>()->DoDamage(1000);
    EXPECT_TRUE(car->isStopped());
    EXPECT_FALSE(car->enabled());
    EXPECT_FALSE(physics->enabled());
    EXPECT_FALSE(physics->useDamage);
    EXPECT_TRUE(std::none_of(tm->spawnedVehicles.begin(), tm->spawnedVehicles.end(),
                             [&](const Ref<KitVehicleAI>& c) { return c.get() == car; }));
    EXPECT_EQ(tm->vehiclePool.size(), 2u);
    // Never recycled: it stays where it died even with the player far away.
    PlacePlayer({0, 0, -900});
    Frames(2);
    EXPECT_TRUE(car->gameObject()->activeSelf());
    EXPECT_EQ(car->transform()->position(), at);
}

TEST_F(TrafficManagerTest, ARecycledDamagedCarComesBackRepaired) {
    PlacePlayer({0, 0, 0});
    // A pool of one means that the car coming back can only be the one that was damaged.
    TrafficManager* tm = MakeManager(1, 1);
    KitWaypointPath* p = StraightPath("Lane", {0, 0, 60}, 6);
    tm->waypointPath = {p};
    Frames(1);
    ASSERT_EQ(tm->spawnedVehicles.size(), 1u);
    Ref<KitVehicleAI> car = tm->spawnedVehicles[0];
    auto* health = car->GetComponent<KitHealth>();
    health->DoDamage(40);
    PlacePlayer({0, 0, 1000});  // out of range: recycled
    Frames(1);
    EXPECT_TRUE(tm->spawnedVehicles.empty());
    // Recycling leaves the damage as it is, 100 - 40 = 60. The repair comes when the car is taken
    // from the pool again.
    EXPECT_EQ(health->Health, 60);
    PlacePlayer({0, 0, 0});
    Frames(1);
    ASSERT_EQ(tm->spawnedVehicles.size(), 1u);
    EXPECT_EQ(tm->spawnedVehicles[0].get(), car.get());
    EXPECT_EQ(health->Health, health->MaxHealth);
}

// A result of -1 means no usable number, which is why the name "0" is tested too: zero is a valid
// waypoint. Digits after the first run are ignored, and a number as large as 40000 is refused.
TEST(WaypointNumber, TheFirstRunOfDigitsInTheName) {
    const struct {
        const char* name;
        int number;
    } cases[] = {{"Waypoint 12", 12}, {"WP7b3", 7}, {"Waypoint", -1}, {"Waypoint 40000", -1}, {"0", 0}};
    for (const auto& c : cases) EXPECT_EQ(game::WaypointNumberOf(c.name), c.number) << c.name;
}

}  // namespace
