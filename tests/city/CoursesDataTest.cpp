// The parks' courses and stunts as the main game loads them: each course's checkpoints numbered in the
// order they are ridden, each stunt's entry zone finding its stunt, its gate facing its start, the mission
// manager holding every stunt, and each mode's start point just short of its activity's entrance.
#include <gtest/gtest.h>

#include <string>

#include "arenas/BeginStunt.h"
#include "arenas/courses/CheckPointEndTrigger.h"
#include "arenas/courses/CheckPointTrigger.h"
#include "arenas/courses/CheckpointsSystem.h"
#include "arenas/props/MoveTo.h"
#include "arenas/props/MoveWithPlatform.h"
#include "arenas/stunts/PlayableStunt.h"
#include "arenas/stunts/StuntWinTrigger.h"
#include "frame/modes/ModeSpawn.h"
#include "missions/progress/MissionManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Instantiate.h"
#include "platform/core/Log.h"
#include "platform/data/SceneLoader.h"
#include "platform/input/Input.h"
#include "platform/kit/vehicle/KitVehicle.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "support/TempDataDir.h"
#include "vehicles/DriveVehicles.h"

using namespace platform;
using namespace game;

namespace {

// Loads the main scene afresh for each test, then checks the courses and stunts in it. Two tests
// read the wiring and positions as they stand after one tick; the third runs the simulation with a
// car on each moving platform. Objects are found by scene path, so renaming or moving one in the
// hierarchy fails the tests that look it up. The data directory is declared before the engine, so
// it is built first and outlives it.
class CoursesData : public ::testing::Test {
protected:
    testing_support::TempDataDir data;
    Engine engine;

    void SetUp() override {
        Log::SetConsole(false);
        Input::Reset();
        engine.Service<InputService>();
        engine.LoadSceneFileNow("scenes/MainGame.json", LoadSceneMode::Single);
        // One tick runs before any check, so the tests see the scene after its first frame.
        engine.Tick(0.02f);
    }
    void TearDown() override {
        // Input is static state shared between tests, so it is cleared here as well as in SetUp.
        Input::Reset();
        Log::SetConsole(true);
    }

    // A missing object fails the test but gives a far-off position instead of a null dereference,
    // so the caller can carry on.
    Vec3 At(const std::string& path) {
        GameObject* go = engine.Find(path);
        EXPECT_NE(go, nullptr) << path;
        return go ? go->transform()->position() : Vec3(1e9f);
    }
    Vec3 ModeStart(const std::string& mode) { return At("City/Sites/ModeSpawns/" + mode + "/VehicleSpawn"); }
};

}  // namespace

TEST_F(CoursesData, EachCourseRunsItsCheckpointsInOrderUpOnItsDecks) {
    for (const char* name : {"RampStunt", "RampStunt_2"}) {
        SCOPED_TRACE(name);
        GameObject* root = engine.Find(std::string("City/Sites/CheckpointPark/") + name);
        ASSERT_NE(root, nullptr);
        auto* course = root->GetComponent<CheckpointsSystem>();
        ASSERT_NE(course, nullptr);
        // The key is the course's name with the suffix joined straight on, which keeps the two
        // courses' keys apart.
        EXPECT_EQ(course->SaveKey(), std::string(name) + "currentCheckedPoint");
        // Fatal, because the loop below indexes four entries.
        ASSERT_EQ(course->checkPointsPositions.size(), 4u);
        ASSERT_EQ(course->vehicleSpawnCheckpointPositions.size(), 4u);
        EXPECT_TRUE(course->checkPointButton && course->TimerBar && course->OptionPopUp2 &&
                    course->MainCharacter && course->DefaultVehicleToSpawn && course->modesDataSo);
        // Starts far to the south so that the first checkpoint passes; after the loop it holds the
        // fourth one's z, which the finish must exceed.
        float lastZ = -1e9f;
        for (std::size_t i = 0; i < 4; ++i) {
            // Hidden but the start, at a fresh start: find them by path.
            const std::string path =
                std::string("City/Sites/CheckpointPark/") + name + "/Checkpoint_" + std::to_string(i + 1);
            // The checkpoint comes from the course's own list; the path only labels a failure.
            GameObject* cp = course->checkPointsPositions[i].get();
            ASSERT_NE(cp, nullptr) << path;
            EXPECT_EQ(cp->activeSelf(), i == 0);
            auto* trigger = cp->GetComponent<CheckPointTrigger>();
            ASSERT_NE(trigger, nullptr);
            // Ids count from 0 while the object names count from 1, so Checkpoint_3 has id 2.
            EXPECT_EQ(trigger->id, static_cast<int>(i));
            EXPECT_EQ(trigger->checkPointSystem.get(), course);
            EXPECT_TRUE(cp->GetComponent<BoxCollider>()->isTrigger);
            const Vec3 p = cp->transform()->position();
            EXPECT_GT(p.z, lastZ) << "ridden northwards";
            // The fall distance is added to the checkpoint's height. A checkpoint at height 8 with
            // a fall distance of -6 gives 2 and passes; -7.8 would give 0.2 and fail.
            EXPECT_GT(p.y + course->fallDistance, 0.5f) << "the apron below counts as a fall";
            lastZ = p.z;
        }
        GameObject* finish = course->EndPointTrigger.get();
        ASSERT_NE(finish, nullptr);
        EXPECT_FALSE(finish->activeSelf());
        EXPECT_GT(finish->GetComponent<CheckPointEndTrigger>()->price, 0);
        EXPECT_GT(finish->transform()->position().z, lastZ);
        // The mode starts at the foot of the way up, facing it.
        const Vec3 start = ModeStart(name),
                   up = At(std::string("City/Sites/CheckpointPark/") + name + "/WayUp");
        // The start lines up with the way up to within half a unit in x, and lies less than 60
        // units south of it.
        EXPECT_NEAR(start.x, up.x, 0.5f);
        EXPECT_LT(up.z - start.z, 60);
        EXPECT_GT(up.z, start.z);
    }
}

TEST_F(CoursesData, EachStuntIsOfferedFromItsStartAndWonThroughAGateFacingIt) {
    auto* manager = engine.Find("City/Jobs/MissionManager")->GetComponent<MissionManager>();
    ASSERT_NE(manager, nullptr);
    ASSERT_EQ(manager->playableStunts.size(), 4u);
    for (int k = 1; k <= 4; ++k) {
        SCOPED_TRACE(k);
        const std::string root = "City/Sites/StuntPark/Stunt_" + std::to_string(k);
        GameObject* go = engine.Find(root);
        ASSERT_NE(go, nullptr);
        // The manager's list must follow the stunt numbers: slot 0 holds Stunt_1.
        EXPECT_EQ(manager->playableStunts[static_cast<std::size_t>(k - 1)].get(), go);
        auto* stunt = go->GetComponent<PlayableStunt>();
        ASSERT_NE(stunt, nullptr);
        EXPECT_EQ(stunt->stunt, k);
        EXPECT_TRUE(stunt->barriers && stunt->StartingPoint && stunt->spawnPosition && stunt->stuntsUI &&
                    stunt->missionManager && stunt->onWinEffect);
        EXPECT_TRUE(stunt->barriers->activeSelf() && stunt->StartingPoint->activeSelf());
        BeginStunt* zone = engine.Find(root + "/StartMarker/Zone")->GetComponent<BeginStunt>();
        ASSERT_NE(zone, nullptr);
        // The component is cast to the interface first, since a base class pointer can hold a
        // different address from the whole object.
        EXPECT_EQ(zone->playableStunt(), static_cast<IBeginStunt*>(stunt));
        auto* gate = engine.Find(root + "/WinGate")->GetComponent<StuntWinTrigger>();
        ASSERT_NE(gate, nullptr);
        EXPECT_EQ(gate->playableStunt.get(), stunt);
        const Vec3 marker = stunt->StartingPoint->transform()->position();
        const Vec3 toStart = marker - gate->transform()->position();
        // Both vectors have unit length, so a dot product above 0.99 means the gate points within
        // about 8 degrees of the marker.
        EXPECT_GT(glm::dot(glm::normalize(toStart), gate->transform()->forward()), 0.99f)
            << "front faces the start";
        // The whole lane lies within the fail distance; the mode's vehicle stands on the entrance's pad.
        EXPECT_LT(glm::distance(go->transform()->position(), marker), stunt->FailThreshold - 10);
        // Distances run from the stunt's root. With a threshold of 100, the gate must be nearer
        // than 100 but the marker nearer than 90.
        EXPECT_LT(glm::distance(go->transform()->position(), gate->transform()->position()),
                  stunt->FailThreshold);
        const Vec3 start = ModeStart("Stunt_" + std::to_string(k));
        // The start takes the marker's height, so only the distance over the ground counts.
        EXPECT_LT(glm::distance(Vec3(start.x, marker.y, start.z), marker), 1);
        // The boom stands between the entrance and the spawn point.
        const float boom = engine.Find(root + "/Barriers/Boom")->transform()->position().x;
        // The order runs along positive x. With the marker at -200, the boom must lie beyond -196
        // and the spawn point beyond the boom.
        EXPECT_GT(boom, marker.x + 4);
        EXPECT_LT(boom, stunt->spawnPosition->position().x);
    }
    // The shuttle and the lift move kinematic platforms between their points.
    auto* shuttle = engine.Find("City/Sites/StuntPark/Stunt_3/Shuttle/Platform")->GetComponent<MoveTo>();
    ASSERT_TRUE(shuttle && shuttle->pointA && shuttle->pointB);
    EXPECT_TRUE(shuttle->GetComponent<Rigidbody>()->isKinematic);
    auto* lift = engine.Find("City/Sites/StuntPark/Stunt_4/Lift/Shaft")->GetComponent<MoveWithPlatform>();
    ASSERT_TRUE(lift && lift->lift && lift->pointA && lift->pointB);
    EXPECT_GT(lift->speed, 0);
    EXPECT_GT(lift->pointB->position().y - lift->pointA->position().y, 9);
}

// A car driven onto the shuttle while it waits at the near edge is carried over the chasm, its brakes held;
// one driven onto the lift is taken up the tower with its driver.
TEST_F(CoursesData, TheShuttleCarriesACarOverTheChasmAndTheLiftTakesOneUpTheTower) {
    struct Case {
        const char* platform;
        const char* to;  // the point it carries the car to
        float seconds;
    } cases[] = {
        {"City/Sites/StuntPark/Stunt_3/Shuttle/Platform", "City/Sites/StuntPark/Stunt_3/Shuttle/PointB", 12},
        {"City/Sites/StuntPark/Stunt_4/Lift/Platform", "City/Sites/StuntPark/Stunt_4/Lift/PointB", 10}};
    GameObject* original = PrefabStore::Get().Load("prefabs/city/vehicles/Hatchback.json");
    ASSERT_NE(original, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.platform);
        // Reloading puts the platform back at its start and the player on foot for each case.
        // Objects must be looked up again afterwards, as the old scene's are gone.
        engine.LoadSceneFileNow("scenes/MainGame.json", LoadSceneMode::Single);
        engine.Tick(0.02f);
        auto* drive = engine.Find("Player")->GetComponent<DriveVehicles>();
        GameObject* platform = engine.Find(c.platform);
        ASSERT_NE(platform, nullptr);
        // The car appears 0.8 above the platform's origin and drops onto the deck.
        GameObject* car = Instantiate(original, platform->transform()->position() + Vec3(0, 0.8f, 0),
                                      QuatFromEuler({0, 90, 0}));
        // Set before DriveVehicle, which takes no argument to say which car is meant.
        drive->VehicleToDrive = car->GetComponent<KitVehicle>();
        drive->DriveVehicle();
        // Getting in takes several frames, so up to 300 ticks, or 6 seconds, are allowed; the
        // assertion below catches a timeout.
        for (int i = 0; i < 300 && !drive->IsDriving; ++i) engine.Tick(0.02f);
        ASSERT_TRUE(drive->IsDriving);
        // The brakes held, as a driver waits on a moving platform.
        Input::QueueKey(KeyCode::Space, true);
        // At 0.02 seconds a tick, 50 ticks make a second: 600 for the shuttle, 500 for the lift.
        for (int i = 0; i < static_cast<int>(c.seconds * 50); ++i) engine.Tick(0.02f);
        Input::QueueKey(KeyCode::Space, false);
        const Vec3 to = At(c.to), deck = platform->transform()->position(), at = car->transform()->position();
        // Arrival is checked at one moment only, so a change to a platform's speed or travel may
        // need a new ride time in the table.
        EXPECT_LT(glm::distance(deck, to), 0.6f) << "the platform has arrived";
        // Height is zeroed, leaving only the car's drift across the deck.
        EXPECT_LT(glm::length(Vec3(at.x - deck.x, 0, at.z - deck.z)), 2.5f) << "the car still on it";
        EXPECT_NEAR(at.y - deck.y, 0.25f, 0.3f) << "standing on its deck";
        // An upward component above 0.9 allows a tilt of about 25 degrees.
        EXPECT_GT(car->transform()->up().y, 0.9f) << "on its wheels";
    }
}
