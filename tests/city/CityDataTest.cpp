// The generated city as the game loads it: MainGame.json read through the engine, then its paths,
// its solids and its named sites checked; and the committed files must be what the generator writes.
#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/carkit/PhysicsCar.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/kit/KitCamera.h"
#include "platform/kit/KitCharacter.h"
#include "platform/kit/KitMotorcycle.h"
#include "platform/kit/KitVehicle.h"
#include "platform/kit/KitWaypointPath.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/WheelCollider.h"
#include "platform/railkit/Locomotive.h"
#include "platform/render/Camera.h"
#include "vehicles/CarControllerSetupV2.h"
#include "vehicles/CarTransitionSetup.h"

namespace {

using namespace platform;
namespace fs = std::filesystem;

// A footprint on the ground: centre, half sizes along its own axes, its x axis, and its height range.
struct Box2 {
    std::string name;
    Vec2 c, half, ax;
    float y0 = 0, y1 = 0;
    Vec2 az() const { return {-ax.y, ax.x}; }
    bool Contains(Vec2 p, float slack = 0) const {
        const Vec2 d = p - c;
        return std::fabs(glm::dot(d, ax)) <= half.x + slack && std::fabs(glm::dot(d, az())) <= half.y + slack;
    }
};

Box2 FootprintOf(const Transform* t, Vec3 localCentre = Vec3(0), Vec3 localSize = Vec3(1)) {
    const Vec3 c = t->TransformPoint(localCentre);
    const Vec3 s = glm::abs(t->lossyScale() * localSize);
    const Vec3 x = t->rotation() * Vec3(1, 0, 0);
    Box2 b;
    b.name = t->gameObject()->name;
    b.c = {c.x, c.z};
    b.half = {s.x / 2, s.z / 2};
    b.ax = glm::normalize(Vec2(x.x, x.z));
    b.y0 = c.y - s.y / 2;
    b.y1 = c.y + s.y / 2;
    return b;
}

// Separating axes of two rectangles, shrunk by a centimetre so that touching faces do not count.
bool Overlap(const Box2& a, const Box2& b) {
    if (a.y1 <= b.y0 || b.y1 <= a.y0) return false;
    for (const Vec2 axis : {a.ax, a.az(), b.ax, b.az()}) {
        const auto reach = [&](const Box2& q) {
            return q.half.x * std::fabs(glm::dot(q.ax, axis)) + q.half.y * std::fabs(glm::dot(q.az(), axis));
        };
        if (std::fabs(glm::dot(b.c - a.c, axis)) >= reach(a) + reach(b) - 0.01f) return false;
    }
    return true;
}

int FirstNumber(const std::string& name) {
    std::size_t i = 0;
    while (i < name.size() && !std::isdigit(static_cast<unsigned char>(name[i]))) ++i;
    if (i == name.size()) return -1;
    return std::stoi(name.substr(i));
}

std::vector<Transform*> Children(const std::string& path) {
    GameObject* go = Engine::Get().Find(path);
    if (!go) return {};
    return go->transform()->children();
}

class CityData : public ::testing::Test {
protected:
    static inline Engine* engine = nullptr;
    static inline std::vector<Log::Line> loadLog;

    static void SetUpTestSuite() {
        Log::SetConsole(false);
        Log::ClearCaptured();
        engine = new Engine();
        engine->LoadSceneFileNow("scenes/MainGame.json", LoadSceneMode::Single);
        for (int i = 0; i < 50; ++i) engine->Tick(0.02f);
        loadLog = Log::Captured();
    }
    static void TearDownTestSuite() {
        delete engine;
        engine = nullptr;
        Log::SetConsole(true);
    }

    // The road (or pavement) surfaces, for checking where the paths run.
    static std::vector<Box2> Surfaces(const std::string& group, const std::string& prefix) {
        std::vector<Box2> out;
        std::vector<Transform*> stack = Children(group);
        while (!stack.empty()) {
            Transform* t = stack.back();
            stack.pop_back();
            for (Transform* c : t->children()) stack.push_back(c);
            const std::string& n = t->gameObject()->name;
            if (n.rfind(prefix, 0) != 0 && prefix != "*") continue;
            Box2 b = FootprintOf(t);
            if (n.rfind("TurningCircle", 0) == 0 || n.rfind("Bend", 0) == 0)
                b.half *= 0.7071f;  // inside the disc
            out.push_back(b);
        }
        return out;
    }
};

TEST_F(CityData, MainGameLoadsWithoutErrorsOrWarningsAndThePlayerStandsAtTheStart) {
    for (const Log::Line& l : loadLog) EXPECT_EQ(l.level, LogLevel::Info) << l.text;
    ASSERT_NE(engine->GetSceneByName("MainGame"), nullptr);

    GameObject* player = engine->Find("Player");
    GameObject* start = engine->Find("City/Sites/PlayerStart");
    ASSERT_NE(player, nullptr);
    ASSERT_NE(start, nullptr);
    auto* character = player->GetComponent<KitCharacter>();
    ASSERT_NE(character, nullptr);
    EXPECT_TRUE(character->UseInput);
    // After a second of physics the character has landed on the ground where it started.
    EXPECT_TRUE(character->IsGrounded);
    const Vec3 p = player->transform()->position(), s = start->transform()->position();
    EXPECT_LT(glm::length(Vec2(p.x - s.x, p.z - s.z)), 0.2f);
    EXPECT_NEAR(p.y, 0, 0.1f);
    // The camera follows the player and is the one the window shows.
    auto* rig = engine->FindObjectOfType<KitCamera>();
    ASSERT_NE(rig, nullptr);
    EXPECT_EQ(rig->target.get(), player->transform());
    ASSERT_NE(Camera::main(), nullptr);
    EXPECT_LT(glm::length(Camera::main()->transform()->position() - p), 8.0f);
}

TEST_F(CityData, EveryPathIsOrderedNumberedAndRunsOnItsSurface) {
    const std::vector<Box2> roads = Surfaces("City/Roads", "*");
    const std::vector<Box2> pavements = Surfaces("City/Blocks", "Pavement");
    const std::vector<Box2> lots = Surfaces("City/Blocks", "Lot_1_2");  // the park's own loop
    const auto on = [](const std::vector<Box2>& surfaces, Vec3 p) {
        for (const Box2& b : surfaces)
            if (b.Contains({p.x, p.z}, 0.05f)) return true;
        return false;
    };
    int lanes = 0, walks = 0, longRoads = 0, rails = 0;
    for (KitWaypointPath* path : engine->FindObjectsOfType<KitWaypointPath>()) {
        const std::string& name = path->gameObject()->name;
        SCOPED_TRACE(name);
        const int n = path->WaypointCount();
        ASSERT_GE(n, 2);
        ASSERT_EQ(static_cast<std::size_t>(n), path->transform()->childCount());
        for (int i = 0; i < n; ++i) {
            SCOPED_TRACE(i);
            Transform* wp = path->GetWaypoint(i);
            ASSERT_NE(wp, nullptr);
            EXPECT_EQ(FirstNumber(wp->gameObject()->name), i) << wp->gameObject()->name;
            if (i + 1 < n) {
                EXPECT_EQ(path->NextIndex(i), i + 1);
            }
            // Neighbours close enough to drive or walk straight between.
            const int next = path->NextIndex(i);
            if (next >= 0) {
                const float gap = glm::length(path->GetWaypointPosition(next) - path->GetWaypointPosition(i));
                EXPECT_GT(gap, 0.5f);
                EXPECT_LT(gap, 30.0f);
            }
            const Vec3 p = path->GetWaypointPosition(i);
            if (name.rfind("Lane_", 0) == 0 || name == "LongRoadPath") {
                EXPECT_TRUE(on(roads, p)) << "off the road at " << p.x << ", " << p.z;
            } else if (name == "Walk_Park") {
                EXPECT_TRUE(on(lots, p)) << "off the park at " << p.x << ", " << p.z;
            } else if (name.rfind("Walk_", 0) == 0) {
                EXPECT_TRUE(on(pavements, p)) << "off the pavement at " << p.x << ", " << p.z;
            }
        }
        if (name.rfind("Lane_", 0) == 0) ++lanes;
        if (name.rfind("Walk_", 0) == 0) ++walks;
        if (name == "LongRoadPath") ++longRoads;
        if (name == "RailPath") {
            ++rails;
            EXPECT_TRUE(path->loop);
        }
    }
    EXPECT_EQ(lanes, 10) << "both lanes of five roads each way";
    EXPECT_EQ(walks, 17) << "round each of the 16 blocks and the park";
    EXPECT_EQ(longRoads, 1);
    EXPECT_EQ(rails, 1);
}

TEST_F(CityData, NoBuildingOrVehicleOverlapsAnotherAndNoBuildingStandsOnARoad) {
    // The parts of one building (the garage's walls and roof) may meet; different buildings may not.
    std::vector<Box2> solids;
    std::vector<std::size_t> owner;
    std::vector<Transform*> buildings = Children("City/Buildings");
    const std::size_t buildingCount = buildings.size();
    for (Transform* v : Children("City/Vehicles")) buildings.push_back(v);
    for (std::size_t k = 0; k < buildings.size(); ++k) {
        std::vector<Transform*> stack{buildings[k]};
        while (!stack.empty()) {
            Transform* t = stack.back();
            stack.pop_back();
            for (Transform* c : t->children()) stack.push_back(c);
            auto* box = t->gameObject()->GetComponent<BoxCollider>();
            if (box && !box->isTrigger) {
                solids.push_back(FootprintOf(t, box->center, box->size));
                owner.push_back(k);
            }
        }
    }
    ASSERT_GT(solids.size(), 40u);
    for (std::size_t i = 0; i < solids.size(); ++i)
        for (std::size_t j = i + 1; j < solids.size(); ++j)
            if (owner[i] != owner[j]) {
                EXPECT_FALSE(Overlap(solids[i], solids[j])) << solids[i].name << " and " << solids[j].name;
            }
    for (Box2 road : Surfaces("City/Roads", "*")) {
        road.y0 = -1;
        road.y1 = 100;  // any height above the road counts
        for (std::size_t i = 0; i < solids.size(); ++i) {
            if (owner[i] < buildingCount) {
                EXPECT_FALSE(Overlap(road, solids[i])) << solids[i].name << " on " << road.name;
            }
        }
    }
}

TEST_F(CityData, EverySiteExists) {
    struct Site {
        const char* path;
        int children;  // -1: any
    };
    const Site sites[] = {
        {"City/Sites/PlayerStart", 0},
        {"City/Sites/PassengerPickUps", 4},
        {"City/Sites/PassengerDropOffs", 6},
        {"City/Sites/RepairPoint", 0},
        {"City/Sites/ClothesShopEntrance", 0},
        {"City/Sites/Wardrobe", 0},
        {"City/Sites/WeaponShopEntrance", 0},
        {"City/Sites/BusDepot/VehicleUnlockPoint", 0},
        {"City/Sites/BusDepot/BusBay_1", 0},
        {"City/Sites/PoliceCarSpawns", 7},
        {"City/Sites/FootballGround/Goal_1/GoalTrigger", 0},
        {"City/Sites/FootballGround/Goal_2/GoalTrigger", 0},
        {"City/Sites/FootballGround/BallSpawn", 0},
        {"City/Sites/FootballGround/PlayerSpawn", 0},
        {"City/Sites/FootballGround/ExitPoint", 0},
        {"City/Sites/ZombieArena/Gate", 0},
        {"City/Sites/ZombieArena/GateTrigger", 0},
        {"City/Sites/ZombieArena/InsidePoint", 0},
        {"City/Sites/ZombieArena/OutsidePoint", 0},
        {"City/Sites/StuntPark/Lift/PointA", 0},
        {"City/Sites/StuntPark/Lift/PointB", 0},
        {"City/Sites/StuntPark/Shuttle/PointA", 0},
        {"City/Sites/StuntPark/Shuttle/PointB", 0},
        {"City/Sites/CheckpointPark/RampStunt/Finish", 0},
        {"City/Sites/CheckpointPark/RampStunt_2/Finish", 0},
        {"City/Sites/Station/TrainSpawn", 0},
        {"City/Sites/LongRoadEnd", 0},
    };
    for (const Site& s : sites) {
        GameObject* go = engine->Find(s.path);
        ASSERT_NE(go, nullptr) << s.path;
        if (s.children >= 0) {
            EXPECT_EQ(go->transform()->childCount(), static_cast<std::size_t>(s.children)) << s.path;
        }
    }
    // Twelve zombie spawn points, all inside the arena's walls.
    const Vec3 arena = engine->Find("City/Sites/ZombieArena")->transform()->position();
    for (int k = 1; k <= 12; ++k) {
        GameObject* p = engine->Find("City/Sites/ZombieArena/ZombieSpawn_" + std::to_string(k));
        ASSERT_NE(p, nullptr) << k;
        const Vec3 d = p->transform()->position() - arena;
        EXPECT_LT(std::max(std::fabs(d.x), std::fabs(d.z)), 29.0f) << k;
    }
    // Each stunt course: start, spawn, ramps and a win gate ahead of the start; each checkpoint course
    // has its bike spawn, entry and checkpoints with ramps.
    for (int k = 1; k <= 4; ++k) {
        const std::string c = "City/Sites/StuntPark/Stunt_" + std::to_string(k);
        ASSERT_NE(engine->Find(c + "/StartMarker"), nullptr) << c;
        ASSERT_NE(engine->Find(c + "/SpawnPoint"), nullptr) << c;
        ASSERT_NE(engine->Find(c + "/Ramp_1"), nullptr) << c;
        GameObject* gate = engine->Find(c + "/WinGate/Trigger");
        ASSERT_NE(gate, nullptr) << c;
        EXPECT_GT(gate->transform()->position().x,
                  engine->Find(c + "/StartMarker")->transform()->position().x);
    }
    for (const char* c : {"City/Sites/CheckpointPark/RampStunt", "City/Sites/CheckpointPark/RampStunt_2"}) {
        for (const char* part : {"/BikeSpawn", "/EntryPoint", "/Checkpoint_1", "/Checkpoint_8", "/Ramp_1"})
            EXPECT_NE(engine->Find(std::string(c) + part), nullptr) << c << part;
    }
}

// Each parked vehicle is a whole kit vehicle: markers, door, seat, its enter volume and its wheels.
TEST_F(CityData, ParkedVehiclesAreCompleteKitVehicles) {
    enum Kind { Car, Bike, Train };
    struct Expect {
        const char* name;
        Kind kind;
        bool bus, autoRickshaw;
    };
    const Expect vehicles[] = {{"Hatchback", Car, false, false},   {"Sedan", Car, false, false},
                               {"StrangerCar", Car, false, false}, {"Taxi", Car, false, false},
                               {"PoliceCar", Car, false, false},   {"Bus", Car, true, false},
                               {"AutoRickshaw", Car, false, true}, {"HiddenCar", Car, false, false},
                               {"Motorbike", Bike, false, false},  {"HiddenBike", Bike, false, false},
                               {"Bicycle", Bike, false, false},    {"Train", Train, false, false}};
    for (const Expect& e : vehicles) {
        SCOPED_TRACE(e.name);
        GameObject* go = engine->Find(std::string("City/Vehicles/") + e.name);
        ASSERT_NE(go, nullptr);
        auto* v = go->GetComponent<KitVehicle>();
        ASSERT_NE(v, nullptr);
        for (Transform* marker :
             {v->startingLocation.get(), v->entryposition.get(), v->sitFeetOutCarPosition.get(),
              v->exitPosition.get(), v->InverseKinematicTargetPositions.PlayerLocation.get()}) {
            ASSERT_NE(marker, nullptr);
            EXPECT_TRUE(marker->IsChildOf(go->transform()));
        }
        // The seat is inside the body and the exit point outside it.
        const Vec3 seat = go->transform()->InverseTransformPoint(
            v->InverseKinematicTargetPositions.PlayerLocation->position());
        const Vec3 exit = go->transform()->InverseTransformPoint(v->exitPosition->position());
        auto* body = go->GetComponent<BoxCollider>();
        ASSERT_NE(body, nullptr);
        EXPECT_LT(std::fabs(seat.x), body->size.x / 2);
        EXPECT_GT(std::fabs(exit.x), body->size.x / 2);
        Transform* area = go->transform()->Find("VehicleArea");
        ASSERT_NE(area, nullptr);
        EXPECT_EQ(area->gameObject()->tag, "VehicleArea");
        auto* trigger = area->gameObject()->GetComponent<BoxCollider>();
        ASSERT_NE(trigger, nullptr);
        EXPECT_TRUE(trigger->isTrigger);
        EXPECT_EQ(v->isBus, e.bus);
        EXPECT_EQ(v->isAuto, e.autoRickshaw);
        if (e.kind == Car) {
            auto* phys = go->GetComponent<PhysicsCar>();
            ASSERT_NE(phys, nullptr);
            EXPECT_NE(go->GetComponent<game::CarControllerSetupV2>(), nullptr);
            auto* handOver = go->GetComponent<game::CarTransitionSetup>();
            ASSERT_NE(handOver, nullptr);
            EXPECT_EQ(handOver->vehicelEnterArea.get(), area->gameObject());
            EXPECT_NE(v->doorLeft.get(), nullptr);
            const auto wheels = phys->AllWheelColliders();
            EXPECT_EQ(wheels.size(), 4u);
            for (WheelCollider* w : wheels) EXPECT_NE(w, nullptr);
            // Parked: nobody drives it until the player has got in.
            EXPECT_FALSE(phys->canControl);
            // Standing on its wheels, not sunk into the ground or thrown about.
            EXPECT_NEAR(go->transform()->position().y, 0.08f, 0.3f);
            EXPECT_GT(go->transform()->up().y, 0.99f);
        } else if (e.kind == Bike) {
            auto* bike = go->GetComponent<KitMotorcycle>();
            ASSERT_NE(bike, nullptr);
            EXPECT_TRUE(v->isBikeRiding);
            EXPECT_NE(bike->FrontWheel.get(), nullptr);
            EXPECT_NE(bike->RearWheel.get(), nullptr);
        } else {
            EXPECT_TRUE(v->isTrain);
            auto* loco = go->GetComponent<Locomotive>();
            ASSERT_NE(loco, nullptr);
            ASSERT_NE(loco->rail.get(), nullptr);
            EXPECT_NE(v->doorLeft.get(), nullptr);
        }
    }
}

std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The committed scene, prefabs and map are what the generator makes now, and merging again keeps the
// objects it does not own.
TEST(CityGenerator, CommittedOutputIsCurrentAndTheMergeKeepsOtherObjects) {
    const fs::path source = CITYDRIVE_SOURCE_DIR;
    const fs::path tool = fs::path(CITYDRIVE_BINARY).parent_path() / "tools" / "citygen" / "citygen";
    ASSERT_TRUE(fs::exists(tool)) << tool;
    const fs::path dir = fs::temp_directory_path() / ("citygen_test_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "scenes");
    const std::string committed = ReadAll(source / "assets/scenes/MainGame.json");
    fs::copy_file(source / "assets/scenes/MainGame.json", dir / "scenes/MainGame.json");
    const std::string cmd =
        tool.string() + " --assets " + dir.string() + " --map " + (dir / "map.png").string() + " > /dev/null";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    EXPECT_TRUE(ReadAll(dir / "scenes/MainGame.json") == committed) << "run citygen and commit its output";
    for (const char* p :
         {"city/Ramp.json", "city/StreetLamp.json", "city/Tree.json", "city/WinGate.json",
          "city/vehicles/Hatchback.json", "city/vehicles/Sedan.json", "city/vehicles/Taxi.json",
          "city/vehicles/PoliceCar.json", "city/vehicles/Bus.json", "city/vehicles/AutoRickshaw.json",
          "city/vehicles/Motorbike.json", "city/vehicles/Bicycle.json", "city/vehicles/Train.json"})
        EXPECT_TRUE(ReadAll(dir / "prefabs" / p) == ReadAll(source / "assets/prefabs" / p)) << p;
    EXPECT_TRUE(ReadAll(dir / "map.png") == ReadAll(source / "docs/city_map.png"));

    // Someone else's object survives a run; the city is replaced, not added twice.
    std::string scene = ReadAll(dir / "scenes/MainGame.json");
    scene.replace(scene.find("\"objects\": ["), 12,
                  R"("objects": [{"name": "SomeoneElses", "position": [1, 2, 3]},)");
    std::ofstream(dir / "scenes/MainGame.json") << scene;
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    const std::string again = ReadAll(dir / "scenes/MainGame.json");
    EXPECT_NE(again.find("SomeoneElses"), std::string::npos);
    std::size_t cities = 0;
    for (std::size_t at = again.find("\"name\": \"City\""); at != std::string::npos;
         at = again.find("\"name\": \"City\"", at + 1))
        ++cities;
    EXPECT_EQ(cities, 1u);
    fs::remove_all(dir);
}

}  // namespace
