// The generated city as the game loads it: MainGame.json read through the engine, then its paths,
// its solids and its named sites checked; and the committed files must be what the generator writes.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "frame/modes/ModeSpawn.h"
#include "frame/modes/ModesDataSo.h"
#include "frame/modes/ModesManager.h"
#include "frame/modes/VehicleSpawner.h"
#include "frame/singletons/DependenciesManager.h"
#include "platform/carkit/PhysicsCar.h"
#include "platform/carkit/PhysicsCarCamera.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/kit/ai/KitVehicleAI.h"
#include "platform/kit/ai/KitWaypointPath.h"
#include "platform/kit/character/KitCamera.h"
#include "platform/kit/character/KitCharacter.h"
#include "platform/kit/character/KitPose.h"
#include "platform/kit/vehicle/KitMotorcycle.h"
#include "platform/kit/vehicle/KitVehicle.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CameraBoom.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/railkit/Locomotive.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "support/TempDataDir.h"
#include "support/TempDir.h"
#include "traffic/TrafficManagement.h"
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
    // The city as a first run finds it: progress stored by anything else (a stunt won hides its start
    // marker) stays out of it.
    static inline testing_support::TempDataDir* data = nullptr;

    static void SetUpTestSuite() {
        data = new testing_support::TempDataDir();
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
        delete data;
        data = nullptr;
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
    // The car camera places that same camera: on the rig's pivot it would leave the orbit's offset under
    // it, and a driver would see the car from wherever they last looked on foot.
    auto* deps = engine->FindObjectOfType<game::DependenciesManager>();
    ASSERT_TRUE(deps && deps->carCamera);
    EXPECT_EQ(deps->carCamera->gameObject(), Camera::main()->gameObject());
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
            if (name.rfind("Lane_", 0) == 0 || name.rfind("Turn_", 0) == 0 || name == "LongRoadPath") {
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

// The town's traffic routes bend gently everywhere, into and out of the U-turns and the turns at the
// junctions included, so that a car following one comes out of each turn on the line it joins. Every
// junction offers a right and a left turn from each way in.
TEST_F(CityData, TrafficRoutesBendGentlyThroughTurnsAndJunctions) {
    const auto heading = [](Vec3 a, Vec3 b) { return glm::normalize(Vec2(b.x - a.x, b.z - a.z)); };
    // The turn at b from a to c, in degrees (none where two of the points coincide).
    const auto bend = [&](Vec3 a, Vec3 b, Vec3 c) {
        if (glm::length(Vec2(b.x - a.x, b.z - a.z)) < 0.05f ||
            glm::length(Vec2(c.x - b.x, c.z - b.z)) < 0.05f)
            return 0.0f;
        return std::acos(std::clamp(glm::dot(heading(a, b), heading(b, c)), -1.0f, 1.0f)) * kRad2Deg;
    };
    int turns = 0;
    for (KitWaypointPath* path : engine->FindObjectsOfType<KitWaypointPath>()) {
        const std::string& name = path->gameObject()->name;
        const bool turn = name.rfind("Turn_", 0) == 0;
        if (name.rfind("Lane_", 0) != 0 && !turn) continue;
        SCOPED_TRACE(name);
        const int n = path->WaypointCount();
        for (int i = 0; i < n; ++i) {
            const int prev = path->loop ? (i + n - 1) % n : i - 1, next = path->NextIndex(i);
            if (prev < 0 || next < 0) continue;
            EXPECT_LT(bend(path->GetWaypointPosition(prev), path->GetWaypointPosition(i),
                           path->GetWaypointPosition(next)),
                      35.0f)
                << "at waypoint " << i;
        }
        for (const KitWaypointBranch& b : path->branches) {
            SCOPED_TRACE(b.at);
            ASSERT_NE(b.path.get(), nullptr);
            ASSERT_GE(b.at, 0);
            ASSERT_LT(b.at, n);
            const int before = b.at > 0 ? b.at - 1 : n - 1;
            ASSERT_GE(b.to, 0);
            ASSERT_LT(b.to, b.path->WaypointCount());
            const int after = b.path->NextIndex(b.to);
            ASSERT_GE(after, 0);
            // The way on starts where the way in leaves off, heading on.
            const Vec3 last = path->GetWaypointPosition(b.at), first = b.path->GetWaypointPosition(b.to);
            if (turn) {
                EXPECT_EQ(b.at, n - 1) << "a turn leads on from its end";
            } else {
                ++turns;
                EXPECT_TRUE(b.path->giveWay);
            }
            EXPECT_LT(bend(path->GetWaypointPosition(before), last, first), 35.0f);
            EXPECT_LT(bend(last, first, b.path->GetWaypointPosition(after)), 35.0f);
        }
    }
    EXPECT_EQ(turns, 25 * 4 * 2) << "a right and a left turn from each way into the 25 junctions";
}

// The groups of cars of their own on the outer roads: every vehicle named in a group is there, with a
// lane to drive and facing along it from where it stands.
TEST_F(CityData, EachOuterRoadHasAGroupOfCarsOfItsOwnOnItsLane) {
    auto* groups = engine->FindObjectOfType<game::TrafficManagement>(true);
    ASSERT_NE(groups, nullptr);
    ASSERT_EQ(groups->vehicleAis.size(), 4u);
    for (const game::VehicleAis& group : groups->vehicleAis) {
        ASSERT_EQ(group.vehiclesAi.size(), 2u);
        for (const Ref<KitVehicleAI>& car : group.vehiclesAi) {
            ASSERT_NE(car.get(), nullptr);
            ASSERT_NE(car->WaypointPath.get(), nullptr);
            SCOPED_TRACE(car->gameObject()->name);
            const KitWaypointPath& lane = *car->WaypointPath;
            EXPECT_EQ(lane.gameObject()->name.rfind("Lane_", 0), 0u);
            const Vec3 to = lane.GetWaypointPosition(car->CurrentWaypoint) - car->transform()->position();
            EXPECT_GT(glm::dot(glm::normalize(Vec3(to.x, 0, to.z)), car->transform()->forward()), 0.99f);
        }
    }
}

// Flat ground layers that lie on one another (grass, aprons, roads, pavements, lots, paint, track bed) stand
// apart by more than one step of a 24-bit depth buffer at the main camera's far plane, unless they are the
// same colour, where it would not show which one wins; otherwise the farther one stripes through.
TEST_F(CityData, OverlappingGroundLayersStandApartForTheDepthBuffer) {
    const Camera* camera = Camera::main();
    ASSERT_NE(camera, nullptr);
    const double n = camera->nearClipPlane, f = camera->farClipPlane;
    const float step = static_cast<float>(f * f / (n * 16777216.0));
    struct Layer {
        Box2 box;
        float top;
        Vec3 colour;
    };
    std::vector<Layer> layers;
    for (MeshRenderer* r : engine->Find("City")->GetComponentsInChildren<MeshRenderer>()) {
        Transform* t = r->transform();
        if (t->gameObject()->GetComponent<Collider>()) continue;  // solids, not layers
        Vec3 size(1);
        switch (r->primitive) {
            case PrimitiveType::Box:
                break;
            case PrimitiveType::Cylinder:
                size = {1, 2, 1};
                break;
            case PrimitiveType::Plane:
                size = {10, 0, 10};
                break;
            default:
                continue;
        }
        const Box2 b = FootprintOf(t, Vec3(0), size);
        if (b.y1 > 0.3f || b.y1 - b.y0 > 0.2f) continue;  // not lying on the ground
        const Color c = r->material.color;
        layers.push_back({b, b.y1, {c.r, c.g, c.b}});
    }
    ASSERT_GT(layers.size(), 300u);
    int close = 0;
    for (std::size_t i = 0; i < layers.size(); ++i)
        for (std::size_t j = i + 1; j < layers.size(); ++j) {
            const Layer &a = layers[i], &b = layers[j];
            if (glm::length(a.colour - b.colour) < 1e-3f) continue;
            Box2 flatA = a.box, flatB = b.box;
            flatA.y0 = flatB.y0 = -1;
            flatA.y1 = flatB.y1 = 1;
            if (!Overlap(flatA, flatB)) continue;
            if (std::fabs(a.top - b.top) < step && ++close <= 20) {
                ADD_FAILURE() << a.box.name << " at " << a.top << " m and " << b.box.name << " at " << b.top
                              << " m, less than " << step << " m apart";
            }
        }
    EXPECT_EQ(close, 0);
}

// Clear height over roads and pavements: taller than any vehicle.
constexpr float kHeadroom = 5;

// What stands in the world: the city's buildings, street furniture, the activity sites' walls and props, the
// parked vehicles, and the vehicles subsystem's own objects (its cars and the crash wall). Each entry is one
// owner, whose parts may meet each other.
struct Owner {
    Transform* root;
    bool vehicle;     // may stand on roads and pavements
    bool onPavement;  // may stand on pavements (lamps and trees)
};

std::vector<Owner> Owners() {
    std::vector<Owner> out;
    const auto add = [&](const std::string& group, bool onPavement) {
        for (Transform* t : Children(group)) {
            const bool vehicle = t->gameObject()->GetComponent<Rigidbody>() != nullptr;
            out.push_back({t, vehicle, onPavement});
        }
    };
    add("City/Buildings", false);
    add("City/StreetFurniture", true);
    add("City/Sites", false);
    add("City/Vehicles", false);
    add("Vehicles", false);
    return out;
}

// The solid boxes of one owner.
std::vector<Box2> SolidsOf(Transform* root) {
    std::vector<Box2> out;
    std::vector<Transform*> stack{root};
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        for (Transform* c : t->children()) stack.push_back(c);
        auto* box = t->gameObject()->GetComponent<BoxCollider>();
        if (box && !box->isTrigger) out.push_back(FootprintOf(t, box->center, box->size));
    }
    return out;
}

TEST_F(CityData, NothingOverlapsAnythingElseAndNothingBuiltStandsOnARoadOrPavement) {
    std::vector<Box2> solids;
    std::vector<std::size_t> owner;
    const std::vector<Owner> owners = Owners();
    for (std::size_t k = 0; k < owners.size(); ++k) {
        for (const Box2& b : SolidsOf(owners[k].root)) {
            solids.push_back(b);
            owner.push_back(k);
        }
    }
    ASSERT_GT(solids.size(), 400u);
    ASSERT_NE(engine->Find("Vehicles/CrashWall"), nullptr);
    ASSERT_NE(engine->Find("City/Traffic"), nullptr);
    for (std::size_t i = 0; i < solids.size(); ++i)
        for (std::size_t j = i + 1; j < solids.size(); ++j)
            if (owner[i] != owner[j]) {
                EXPECT_FALSE(Overlap(solids[i], solids[j])) << solids[i].name << " and " << solids[j].name;
            }
    const auto check = [&](std::vector<Box2> surfaces, bool pavement) {
        for (Box2 surface : surfaces) {
            // Any height a vehicle needs counts; a lamp's head over the road leaves that headroom.
            surface.y0 = -1;
            surface.y1 = kHeadroom;
            for (std::size_t i = 0; i < solids.size(); ++i) {
                const Owner& o = owners[owner[i]];
                if (o.vehicle || (pavement && o.onPavement)) continue;
                EXPECT_FALSE(Overlap(surface, solids[i])) << solids[i].name << " on " << surface.name;
            }
        }
    };
    check(Surfaces("City/Roads", "*"), false);
    check(Surfaces("City/Blocks", "Pavement"), true);
}

// Whatever the city draws solid, above the kerb and thicker than paint, is solid to what moves: points
// through each drawn shape (its centre and six tenths of the way to each face) lie inside a collider, so a
// camera stops short of it and a car cannot pass through it. Vehicles are their own bodies and left out.
TEST_F(CityData, EverySolidThingDrawnInTheCityHasACollider) {
    std::vector<Transform*> stack = Children("City");
    int checked = 0;
    std::set<std::string> missing;
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        // Bodies are their own; what is switched off is not drawn (a course shows only its next checkpoint).
        if (t->gameObject()->GetComponent<Rigidbody>() || !t->gameObject()->activeInHierarchy()) continue;
        for (Transform* c : t->children()) stack.push_back(c);
        const auto* r = t->gameObject()->GetComponent<MeshRenderer>();
        if (!r || r->mesh) continue;
        // Passable by design: the sling shot's cradle that a car rolls into, the football ground's bar
        // that is solid only while a match runs, and the weapons shown on the shop's counter.
        if (t->gameObject()->Path().ends_with("SlingShot/Sling/Cradle") ||
            t->gameObject()->Path().ends_with("FootballGround/MatchGate/Bar") ||
            t->gameObject()->Path().find("WeaponShop/Display/") != std::string::npos)
            continue;
        Vec3 half(0.5f);
        switch (r->primitive) {
            case PrimitiveType::Box:
            case PrimitiveType::Sphere:
                break;
            case PrimitiveType::Cylinder:
            case PrimitiveType::Capsule:
                half.y = 1;
                break;
            default:
                continue;  // planes are ground; ramps are wedges, not round their centre
        }
        const Vec3 extent = glm::abs(t->lossyScale()) * half;
        const float top = t->position().y + extent.y;
        if (top < 0.3f || std::min({extent.x, extent.y, extent.z}) < 0.025f) continue;
        ++checked;
        for (const Vec3& p : {Vec3(0), Vec3(0.4f, 0, 0), Vec3(-0.4f, 0, 0), Vec3(0, 0.4f, 0),
                              Vec3(0, -0.4f, 0), Vec3(0, 0, 0.6f), Vec3(0, 0, -0.6f)}) {
            const Vec3 world = t->TransformPoint(p * half);
            if (!Physics::CheckSphere(world, 0.01f, Physics::kAllLayers, QueryTriggerInteraction::Ignore)) {
                missing.insert(t->gameObject()->Path());
                break;
            }
        }
    }
    EXPECT_GT(checked, 800);
    std::string names;
    for (const std::string& m : missing) names += (names.empty() ? "" : ", ") + m;
    EXPECT_TRUE(missing.empty()) << missing.size() << " without a collider: " << names.substr(0, 2000);
}

// A follow camera pulled through a piece of street furniture stops in front of it.
TEST_F(CityData, TheCameraStopsInFrontOfStreetFurniture) {
    struct Case {
        const char* part;  // the drawn part the camera is pulled through, from its side
        float drawnHalf;   // its drawn half thickness along the line
    };
    const Case cases[] = {
        {"City/StreetFurniture/Tree_0/Trunk", 0.2f}, {"City/StreetFurniture/Tree_0/Crown", 1.6f},
        {"City/StreetFurniture/Lamp_0/Pole", 0.09f}, {"City/StreetFurniture/Lamp_0/Lamp", 0.25f},
        {"City/Buildings/ClothesShopSign", 0.15f},   {"City/Blocks/Fountain", 4.0f}};
    CameraBoom boom;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.part);
        GameObject* part = engine->Find(c.part);
        ASSERT_NE(part, nullptr);
        const Vec3 centre = part->transform()->position();
        // Along x, the way every one of these is thinnest or round; from 4 m short to 4 m beyond.
        const Vec3 anchor = centre - Vec3(c.drawnHalf + 4, 0, 0),
                   wanted = centre + Vec3(c.drawnHalf + 4, 0, 0);
        const Vec3 at = boom.Place(anchor, wanted);
        EXPECT_LE(glm::length(at - anchor), 4 - boom.radius + 0.05f);
        EXPECT_GT(glm::length(at - anchor), 1.0f) << "and not pulled in further than it has to be";
    }
}

// Placed at its seat, the driver's seated figure is inside the car: under the roof, above the floor and
// within the body's sides, every vertex of it.
TEST_F(CityData, ASeatedDriverIsInsideEveryCar) {
    GameObject* player = engine->Find("Player");
    ASSERT_NE(player, nullptr);
    auto* pose = player->GetComponent<KitPose>();
    ASSERT_NE(pose, nullptr);
    EXPECT_EQ(pose->parameter, "Seated");
    // The figure's parts as they stand when seated, relative to the character's origin.
    // Pieces on the figure's parts (arms, the outfit worn) follow their part into the pose.
    struct Part {
        const MeshRenderer* renderer;
        glm::mat4 model;
        Vec3 At(const Vec3& v) const { return Vec3(model * glm::vec4(v, 1)); }
    };
    std::vector<Part> figure;
    for (MeshRenderer* r : player->GetComponentsInChildren<MeshRenderer>()) {
        glm::mat4 model(1);
        for (Transform* t = r->transform(); t != player->transform(); t = t->parent()) {
            ASSERT_NE(t, nullptr);
            Vec3 position = t->localPosition(), scale = t->localScale();
            for (const KitPosePart& posed : pose->parts) {
                if (posed.part.get() != t) continue;
                position = posed.localPosition;
                scale = posed.localScale;
            }
            model = glm::translate(glm::mat4(1), position) * glm::mat4_cast(t->localRotation()) *
                    glm::scale(glm::mat4(1), scale) * model;
        }
        figure.push_back({r, model});
    }
    ASSERT_GE(figure.size(), 2u);
    float seatedHeight = 0;
    for (const Part& p : figure)
        for (const auto& v : p.renderer->sharedMesh().vertices)
            seatedHeight = std::max(seatedHeight, p.At(v.position).y);
    EXPECT_LT(seatedHeight, 1.1f) << "the figure sits";
    EXPECT_GT(seatedHeight, 0.8f);

    int cars = 0;
    for (Transform* car : Children("City/Vehicles")) {
        if (!car->gameObject()->GetComponent<PhysicsCar>()) continue;
        ++cars;
        SCOPED_TRACE(car->gameObject()->name);
        auto* v = car->gameObject()->GetComponent<KitVehicle>();
        ASSERT_NE(v, nullptr);
        Transform* seat = v->InverseKinematicTargetPositions.PlayerLocation.get();
        ASSERT_NE(seat, nullptr);
        // The car's hollow: the chassis, and the cabin on top where there is one.
        std::vector<Transform*> hollow{car->Find("Body/Chassis")};
        ASSERT_NE(hollow[0], nullptr);
        if (Transform* cabin = car->Find("Body/Cabin")) hollow.push_back(cabin);
        float top = -1e9f;
        int outside = 0;
        for (const Part& p : figure) {
            for (const auto& vertex : p.renderer->sharedMesh().vertices) {
                const Vec3 world = seat->TransformPoint(p.At(vertex.position));
                top = std::max(top, car->InverseTransformPoint(world).y);
                bool in = false;
                for (Transform* box : hollow) {
                    const Vec3 q = box->InverseTransformPoint(world);
                    in = in ||
                         (std::fabs(q.x) <= 0.501f && std::fabs(q.y) <= 0.501f && std::fabs(q.z) <= 0.501f);
                }
                if (!in) ++outside;
            }
        }
        const Transform* roofPart = hollow.back();
        const float roof = car->InverseTransformPoint(roofPart->TransformPoint(Vec3(0, 0.5f, 0))).y;
        EXPECT_EQ(outside, 0) << "the figure's top at " << top << " m, the roof at " << roof << " m";
        EXPECT_LT(top, roof);
    }
    EXPECT_EQ(cars, 8) << "hatchback, sedan, StrangerCar, taxi, police car, bus, auto-rickshaw, HiddenCar";
}

// Each vehicle's enter volume reaches two and a half to three metres out from its body, neither into another
// vehicle's body nor into another vehicle's volume. A vehicle with a door (a car, the train) has it on its
// left, and the volume reaches out on that side only: its entry walks the character straight to the door,
// which from the other side would be through the body.
TEST_F(CityData, EnterVolumesReachBesideEachVehicleAndStayClearOfTheNeighbours) {
    struct Area {
        std::string vehicle;
        Box2 box;
    };
    std::vector<Area> areas;
    for (Transform* v : Children("City/Vehicles")) {
        SCOPED_TRACE(v->gameObject()->name);
        Transform* area = v->Find("VehicleArea");
        ASSERT_NE(area, nullptr);
        auto* trigger = area->gameObject()->GetComponent<BoxCollider>();
        auto* body = v->gameObject()->GetComponent<BoxCollider>();
        auto* kit = v->gameObject()->GetComponent<KitVehicle>();
        ASSERT_TRUE(trigger && body && kit);
        const Box2 a = FootprintOf(area, trigger->center, trigger->size);
        const Box2 b = FootprintOf(v, body->center, body->size);
        const float offset = glm::dot(a.c - b.c, b.ax);  // along the body's right
        const float left = -(offset - a.half.x) - b.half.x, right = offset + a.half.x - b.half.x;
        EXPECT_GE(left, 2.5f);
        EXPECT_LE(left, 3.0f);
        if (Transform* door = kit->doorLeft.get()) {
            EXPECT_LT(v->InverseTransformPoint(door->position()).x, 0) << "the door is on the left";
            // Its right edge between the seat (the character stays inside while it climbs in) and the
            // middle of the body.
            const Vec3 seat = kit->InverseKinematicTargetPositions.PlayerLocation->position();
            EXPECT_TRUE(a.Contains({seat.x, seat.z})) << "the seat is in the volume";
            EXPECT_LE(right, -b.half.x + 0.01f) << "the volume reaches out on the door's side only";
            EXPECT_LT(v->InverseTransformPoint(kit->startingLocation->position()).x, 0)
                << "the walk in starts beside the door";
        } else {
            EXPECT_GE(right, 2.5f);
            EXPECT_LE(right, 3.0f);
        }
        EXPECT_GE(a.half.y, b.half.y) << "and the length of the body";
        areas.push_back({v->gameObject()->name, a});
    }
    ASSERT_EQ(areas.size(), 12u);
    for (const Owner& o : Owners()) {
        if (!o.vehicle) continue;
        for (const Box2& body : SolidsOf(o.root))
            for (const Area& a : areas)
                if (a.vehicle != o.root->gameObject()->name) {
                    EXPECT_FALSE(Overlap(a.box, body)) << a.vehicle << "'s volume reaches into " << body.name;
                }
    }
    for (std::size_t i = 0; i < areas.size(); ++i)
        for (std::size_t j = i + 1; j < areas.size(); ++j)
            EXPECT_FALSE(Overlap(areas[i].box, areas[j].box))
                << areas[i].vehicle << " and " << areas[j].vehicle;
}

// Every mode of the modes list has a start point; it lies on open ground of the city (a road, pavement,
// lot, apron or the station platform) with room for the character, and a mode that gives a vehicle puts
// it on a road or apron beside the player with room for the largest vehicle it may draw.
TEST_F(CityData, EveryModeStartsOnOpenGroundBesideItsVehicle) {
    std::vector<Box2> open, drivable;
    for (const auto& [group, prefix] : {std::pair{"City/Roads", "*"},
                                        {"City/Sites/StuntPark", "Apron"},
                                        {"City/Sites/CheckpointPark", "Apron"},
                                        {"City/Blocks", "Pavement"},
                                        {"City/Blocks", "Lot"},
                                        {"City/Sites/Station", "Platform"}}) {
        const std::vector<Box2> found = Surfaces(group, prefix);
        ASSERT_FALSE(found.empty()) << group << "/" << prefix;
        open.insert(open.end(), found.begin(), found.end());
        if (std::string(prefix) == "*" || std::string(prefix) == "Apron")
            drivable.insert(drivable.end(), found.begin(), found.end());
    }
    const auto standsOn = [](const std::vector<Box2>& surfaces, Vec3 p) {
        for (const Box2& b : surfaces)
            if (b.Contains({p.x, p.z}) && std::fabs(p.y - b.y1) < 0.12f) return true;
        return false;
    };
    // Nothing solid in a box standing on the point (the ground and the surface under it stay below it).
    const auto clear = [](Vec3 p, Vec3 size, Quat rotation) {
        std::string hits;
        for (Collider* c : Physics::OverlapBox(p + Vec3(0, 0.1f + size.y / 2, 0), size / 2.0f, rotation,
                                               Physics::kAllLayers, QueryTriggerInteraction::Ignore))
            hits += " " + c->gameObject()->name;
        return hits;
    };
    auto* spawner = game::VehicleSpawner::instance();
    ASSERT_NE(spawner, nullptr);
    auto* manager = engine->FindObjectOfType<game::ModesManager>();
    ASSERT_TRUE(manager && manager->modes);
    ASSERT_EQ(manager->modes->modesData.size(), 9u);
    for (const game::ModesData& entry : manager->modes->modesData) {
        SCOPED_TRACE(std::string(EnumName(entry.SelectModeType)));
        manager->modes->currentModeData = entry.SelectModeType;
        game::ModeSpawn* spawn = manager->CheckAvailableMode();
        manager->modes->currentModeData = game::ModeType::Nothing;
        ASSERT_NE(spawn, nullptr) << "the mode has a start point";
        ASSERT_NE(spawn->PlayerSpawnPosition.get(), nullptr);
        const Vec3 p = spawn->PlayerSpawnPosition->position();
        EXPECT_TRUE(standsOn(open, p)) << "the player at " << p.x << ", " << p.y << ", " << p.z;
        EXPECT_EQ(clear(p, {0.8f, 1.8f, 0.8f}, Quat(1, 0, 0, 0)), "");
        if (!spawn->spawnVehicle) continue;
        ASSERT_NE(spawn->VehicleSpawnPosition.get(), nullptr);
        const Transform* at = spawn->VehicleSpawnPosition.get();
        const Vec3 v = at->position();
        EXPECT_TRUE(standsOn(drivable, v)) << "the vehicle at " << v.x << ", " << v.y << ", " << v.z;
        EXPECT_LT(glm::length(Vec2(p.x - v.x, p.z - v.z)), 4.0f) << "the player starts beside the vehicle";
        std::vector<Ref<GameObject>> templates;
        if (spawn->vehicleType != game::VehicleType::FourWheelers)
            templates.insert(templates.end(), spawner->TwoWheelers.begin(), spawner->TwoWheelers.end());
        if (spawn->vehicleType != game::VehicleType::TwoWheelers)
            templates.insert(templates.end(), spawner->FourWheelers.begin(), spawner->FourWheelers.end());
        ASSERT_FALSE(templates.empty());
        for (const Ref<GameObject>& t : templates) {
            ASSERT_TRUE(t);
            auto* body = t->GetComponent<BoxCollider>();
            ASSERT_NE(body, nullptr) << t->name;
            EXPECT_EQ(clear(v + at->rotation() * Vec3(body->center.x, 0, body->center.z), body->size,
                            at->rotation()),
                      "")
                << t->name;
            // The player is not standing in the vehicle's body.
            const Vec3 local = glm::inverse(at->rotation()) * (p - v);
            EXPECT_TRUE(std::fabs(local.x) > body->size.x / 2 + 0.3f ||
                        std::fabs(local.z) > body->size.z / 2 + 0.3f)
                << t->name;
            // F takes the vehicle from where the player starts: the player stands in its get-in area.
            bool inArea = false;
            for (BoxCollider* area : t->GetComponentsInChildren<BoxCollider>(true)) {
                if (!area->CompareTag("VehicleArea")) continue;
                const Transform* root = t->transform();
                const Vec3 centre =
                    glm::inverse(root->rotation()) * (area->transform()->position() - root->position()) +
                    area->center;
                inArea = inArea || (std::fabs(local.x - centre.x) < area->size.x / 2 &&
                                    std::fabs(local.z - centre.z) < area->size.z / 2);
            }
            EXPECT_TRUE(inArea) << t->name << ": the player at " << local.x << ", " << local.z
                                << " from the vehicle";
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
        {"City/Sites/StuntPark/Stunt_4/Lift/PointA", 0},
        {"City/Sites/StuntPark/Stunt_4/Lift/PointB", 0},
        {"City/Sites/StuntPark/Stunt_3/Shuttle/PointA", 0},
        {"City/Sites/StuntPark/Stunt_3/Shuttle/PointB", 0},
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
    // Each stunt course: start, spawn, barriers and a win gate ahead of the start; each checkpoint course
    // has its bike spawn, entry and checkpoints with its way up.
    for (int k = 1; k <= 4; ++k) {
        const std::string c = "City/Sites/StuntPark/Stunt_" + std::to_string(k);
        ASSERT_NE(engine->Find(c + "/StartMarker"), nullptr) << c;
        ASSERT_NE(engine->Find(c + "/SpawnPoint"), nullptr) << c;
        ASSERT_NE(engine->Find(c + "/Barriers"), nullptr) << c;
        GameObject* gate = engine->Find(c + "/WinGate");
        ASSERT_NE(gate, nullptr) << c;
        EXPECT_GT(gate->transform()->position().x,
                  engine->Find(c + "/StartMarker")->transform()->position().x);
    }
    for (const char* c : {"City/Sites/CheckpointPark/RampStunt", "City/Sites/CheckpointPark/RampStunt_2"}) {
        for (const char* part : {"/BikeSpawn", "/EntryPoint", "/Checkpoint_1", "/WayUp"})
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
            ASSERT_NE(v->doorLeft.get(), nullptr);
            // Its door is on the side of the platform, where the town is.
            const Vec3 centre = go->transform()->position(), side = go->transform()->right();
            const Vec3 platform = engine->Find("City/Sites/Station/Platform")->transform()->position();
            EXPECT_GT(glm::dot(v->doorLeft->position() - centre, side) * glm::dot(platform - centre, side),
                      0);
        }
    }
}

// Choosing each mode from the list starts the main game with the player at the mode's start point and, for
// a mode that gives a vehicle, one city vehicle of its kind standing on its wheels there.
TEST(CityModes, EachModeStartsThePlayerAtItsPointWithACityVehicleOfItsKind) {
    const testing_support::TempDataDir data;
    Engine engine;
    const auto modes = LoadAsset<game::ModesDataSo>("data/Modes.json");
    ASSERT_NE(modes, nullptr);
    for (const game::ModesData& entry : modes->modesData) {
        SCOPED_TRACE(std::string(EnumName(entry.SelectModeType)));
        Log::ClearCaptured();
        modes->currentModeData = entry.SelectModeType;
        engine.LoadSceneFileNow("scenes/MainGame.json", LoadSceneMode::Single);
        for (int i = 0; i < 75; ++i) engine.Tick(0.02f);
        for (const Log::Line& l : Log::Captured()) EXPECT_EQ(l.level, LogLevel::Info) << l.text;
        EXPECT_EQ(modes->currentModeData, game::ModeType::Nothing) << "consumed";
        game::ModeSpawn* spawn = nullptr;
        for (game::ModeSpawn* s : engine.FindObjectsOfType<game::ModeSpawn>())
            if (!spawn && s->modeType == entry.SelectModeType) spawn = s;
        ASSERT_NE(spawn, nullptr);
        const Vec3 start = spawn->PlayerSpawnPosition->position();
        const Vec3 p = engine.Find("Player")->transform()->position();
        EXPECT_LT(glm::length(Vec2(p.x - start.x, p.z - start.z)), 0.3f);
        EXPECT_NEAR(p.y, start.y, 0.15f) << "standing on the ground there";
        const Transform* clones = engine.Find("VehicleSpawner")->transform();
        if (!spawn->spawnVehicle) {
            EXPECT_EQ(clones->childCount(), 0u);
            continue;
        }
        ASSERT_EQ(clones->childCount(), 1u);
        GameObject* vehicle = clones->GetChild(0)->gameObject();
        auto* kit = vehicle->GetComponent<KitVehicle>();
        ASSERT_NE(kit, nullptr) << vehicle->name;
        if (spawn->vehicleType == game::VehicleType::TwoWheelers) {
            EXPECT_TRUE(kit->isBikeRiding) << vehicle->name;
        } else if (spawn->vehicleType == game::VehicleType::FourWheelers) {
            EXPECT_NE(vehicle->GetComponent<PhysicsCar>(), nullptr) << vehicle->name;
        }
        const Vec3 at = spawn->VehicleSpawnPosition->position(), v = vehicle->transform()->position();
        EXPECT_LT(glm::length(Vec2(v.x - at.x, v.z - at.z)), 0.3f) << vehicle->name;
        EXPECT_NEAR(v.y, at.y, 0.3f) << vehicle->name;
        if (!kit->isBikeRiding) {
            EXPECT_GT(vehicle->transform()->up().y, 0.99f) << vehicle->name << " stands on its wheels";
        }
    }
    Log::SetConsole(true);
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
    const testing_support::TempDir tmp("citygen");
    const fs::path dir = tmp.path();
    tmp.Dir("scenes");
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
          "city/vehicles/Motorbike.json", "city/vehicles/Bicycle.json", "city/vehicles/Train.json",
          "city/people/Passenger_Man.json", "city/people/Passenger_Woman.json",
          "city/people/Passenger_Man2.json"})
        EXPECT_TRUE(ReadAll(dir / "prefabs" / p) == ReadAll(source / "assets/prefabs" / p)) << p;
    EXPECT_TRUE(ReadAll(dir / "map.png") == ReadAll(source / "docs/city_map.png"));
    EXPECT_TRUE(ReadAll(dir / "data/physics/city_surfaces.png") ==
                ReadAll(source / "assets/data/physics/city_surfaces.png"));
    for (const char* p : {"ui/city_map.png", "data/CityMap.json"})
        EXPECT_TRUE(ReadAll(dir / p) == ReadAll(source / "assets" / p)) << p;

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
}

}  // namespace
