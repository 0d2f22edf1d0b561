// The city's life: traffic cars (the city's own cars with an AI driver on the character kit's car), the
// pedestrians, and the three managers that put them on the lanes, the long road and the walking paths, with
// their amounts for each quality level.
#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "CityBuilder.h"
#include "SceneRef.h"

namespace citygen {

namespace {

// Traffic cars are on their own physics layer, so that a spawn point's free-space test sees cars and not
// the road under them.
constexpr int kVehicleLayer = 8;
constexpr float kPi = 3.14159265f;

Json Prefab(const std::string& path) {
    return {{"prefab", path}};
}

Json* Component(Json& object, const std::string& type) {
    for (Json& c : object["components"])
        if (c.value("type", "") == type) return &c;
    return nullptr;
}

Json* Child(Json& object, const std::string& name) {
    for (Json& c : object["children"])
        if (c.value("name", "") == name) return &c;
    return nullptr;
}

void Paint(Json& car, Rgb colour) {
    Json* body = Child(car, "Body");
    if (!body) return;
    for (const char* part : {"Chassis", "Cabin"}) {
        if (Json* p = Child(*body, part))
            if (Json* r = Component(*p, "MeshRenderer")) r->at("material")["color"] = Color(colour);
    }
}

// A parked city car made into traffic: its kit vehicle becomes the kit's car controller driving a second
// set of the same wheel colliders under an AI driver, and the physics car waits, switched off with its own
// wheels put away, until the player takes the car over.
Json TrafficCar(const Json& parked, const std::string& name, Rgb colour, float width, float length) {
    Json car = parked;
    car["name"] = name;
    car["layer"] = kVehicleLayer;
    Json* kit = Component(car, "CarControllerSetupV2");
    Json* wheels = Child(car, "Wheels");
    Json* physics = Component(car, "PhysicsCar");
    if (!kit || !wheels || !physics) return {};
    Json driver = *kit;
    driver.erase("ActiveRagdoolOnDamage");
    driver.erase("carTransitionSetup");
    driver["type"] = "KitVehicleCar";
    driver["IsOn"] = true;
    driver["VehicleAi"] = Ref(".");
    const char* corners[4][3] = {{"FL", "FrontLeftWheel", "FrontLeftMesh"},
                                 {"FR", "FrontRightWheel", "FrontRightMesh"},
                                 {"RL", "RearLeftWheel", "RearLeftMesh"},
                                 {"RR", "RearRightWheel", "RearRightMesh"}};
    for (const auto& c : corners) {
        driver[c[1]] = Ref(std::string("WheelsAi/") + c[0]);
        driver[c[2]] = Ref(std::string("Body/Wheel") + c[0]);
    }
    // Both controllers put the mass where the physics car's tuning has it, from one marker: the kit car
    // needs it too, and the physics car, enabled later, must not shift it a second time.
    Json* box = Component(car, "BoxCollider");
    const Json centre = box && box->contains("center") ? (*box)["center"] : Json::array({0, 0, 0});
    const Json offset =
        physics->contains("centerOfMassOffset") ? (*physics)["centerOfMassOffset"] : Json::array({0, 0, 0});
    const V3 com{centre[0].get<float>() + offset[0].get<float>(),
                 centre[1].get<float>() + offset[1].get<float>(),
                 centre[2].get<float>() + offset[2].get<float>()};
    // Copied before the children grow: a push may move them, and `wheels` with them.
    Json aiWheels = *wheels;
    aiWheels["name"] = "WheelsAi";
    (*wheels)["active"] = false;
    car["children"].push_back({{"name", "CenterOfMass"}, {"position", Vec(com)}});
    wheels = Child(car, "Wheels");  // the children may have moved
    driver["CenterOfMass"] = Ref("CenterOfMass");
    physics->erase("centerOfMassOffset");
    (*physics)["COM"] = Ref("CenterOfMass");
    *kit = driver;
    (*physics)["enabled"] = false;
    car["children"].push_back(aiWheels);
    car["components"].push_back({{"type", "KitVehicleAI"},
                                 {"VehicleSpeed", 9},
                                 {"ObstacleDetectDistance", 14},
                                 {"SafeGap", 3.5},
                                 {"SensorHeight", 0.7}});
    car["components"].push_back(
        {{"type", "CarAiSetup"}, {"wheelColliders", Ref("Wheels")}, {"wheelCollidersOld", Ref("WheelsAi")}});
    // Holds still for a player standing at the car (at a door to get in, or against it): the box reaches
    // past the doors and half a metre beyond either end. A player further ahead is the driver's to stop
    // for, on the way it is about to drive; a box reaching out ahead would also hold the car for a player
    // beside the way it turns, and one behind for a player queued behind it.
    car["components"].push_back({{"type", "CarSensor"},
                                 {"position", Vec({0, 1, 0})},
                                 {"boxSize", Vec({width + 2.6f, 2, length + 1})},
                                 {"detectionLayer", -1}});
    Paint(car, colour);
    return car;
}

struct TrafficKind {
    const char* file;
    const char* parked;
    Rgb colour;
    float width, length;
};

const TrafficKind kTraffic[] = {
    {"TrafficHatchbackBlue.json", "Hatchback.json", {0.2f, 0.45f, 0.8f}, 1.7f, 3.8f},
    {"TrafficHatchbackGreen.json", "Hatchback.json", {0.25f, 0.55f, 0.3f}, 1.7f, 3.8f},
    {"TrafficHatchbackWhite.json", "Hatchback.json", {0.88f, 0.88f, 0.86f}, 1.7f, 3.8f},
    {"TrafficSedanRed.json", "Sedan.json", {0.55f, 0.1f, 0.12f}, 1.8f, 4.5f},
    {"TrafficSedanSilver.json", "Sedan.json", {0.62f, 0.64f, 0.67f}, 1.8f, 4.5f},
    {"TrafficSedanBlack.json", "Sedan.json", {0.1f, 0.1f, 0.12f}, 1.8f, 4.5f},
    {"TrafficTaxi.json", "Taxi.json", {0.95f, 0.78f, 0.1f}, 1.8f, 4.5f},
    {"TrafficAutoRickshaw.json", "AutoRickshaw.json", {0.15f, 0.55f, 0.2f}, 1.4f, 2.7f},
};

struct Walker {
    const char* file;
    Rgb shirt, legs, skin;
    float height;  // metres
    float build;   // width of the body relative to a 1.8 m walker's
};

const Walker kWalkers[] = {
    {"PedestrianA.json", {0.2f, 0.35f, 0.7f}, {0.15f, 0.15f, 0.2f}, {0.95f, 0.78f, 0.62f}, 1.8f, 1.0f},
    {"PedestrianB.json", {0.75f, 0.2f, 0.2f}, {0.3f, 0.25f, 0.2f}, {0.55f, 0.38f, 0.26f}, 1.7f, 0.95f},
    {"PedestrianC.json", {0.9f, 0.8f, 0.25f}, {0.2f, 0.25f, 0.4f}, {0.8f, 0.6f, 0.45f}, 1.65f, 0.9f},
    {"PedestrianD.json", {0.25f, 0.6f, 0.35f}, {0.25f, 0.25f, 0.25f}, {0.36f, 0.24f, 0.17f}, 1.85f, 1.1f},
    {"PedestrianE.json", {0.85f, 0.85f, 0.85f}, {0.1f, 0.1f, 0.3f}, {0.98f, 0.84f, 0.7f}, 1.75f, 1.05f},
    {"PedestrianF.json", {0.55f, 0.3f, 0.6f}, {0.35f, 0.3f, 0.25f}, {0.7f, 0.5f, 0.35f}, 1.6f, 0.9f},
};

Json Part(const std::string& name, const char* shape, V3 at, V3 scale, Rgb c) {
    return {{"name", name},
            {"position", Vec(at)},
            {"scale", Vec(scale)},
            {"components",
             {{{"type", "MeshRenderer"}, {"primitive", shape}, {"material", {{"color", Color(c)}}}}}}};
}

// A walker of capsule and sphere, its size and colours its own.
Json Pedestrian(const Walker& w) {
    const float k = w.height / 1.8f;
    const float legs = 0.85f * k, torso = 0.6f * k, head = 0.26f * k;
    Json o = {{"name", std::string(w.file).substr(0, std::string(w.file).size() - 5)},
              {"tag", "NPC"},
              {"components",
               {{{"type", "Rigidbody"}, {"mass", 70 * k * w.build}},
                {{"type", "KitCapsule"}, {"height", w.height}, {"radius", 0.28f * w.build}},
                {{"type", "KitHealth"}, {"MaxHealth", 100}, {"Health", 100}},
                {{"type", "KitCharacter"}, {"WalkSpeed", 1.2f + 0.3f * (w.height - 1.6f) / 0.25f}},
                {{"type", "KitRagdoll"}},
                {{"type", "KitCharacterAI"}, {"FleeWhenAttacked", false}}}}};
    o["children"] = Json::array({
        Part("Legs", "Capsule", {0, legs / 2, 0}, {0.4f * w.build, legs / 2, 0.3f * w.build}, w.legs),
        Part("Body", "Capsule", {0, legs + torso / 2, 0},
             {0.52f * w.build, torso / 2 + 0.1f, 0.36f * w.build}, w.shirt),
        Part("Head", "Sphere", {0, legs + torso + head / 2 + 0.04f, 0}, {head, head, head}, w.skin),
    });
    return o;
}

Json SettingsEntries(const char* countField, const int counts[4], const int* strides) {
    static const char* labels[4] = {"Low", "Medium", "High", "Ultra"};
    Json list = Json::array();
    for (int i = 0; i < 4; ++i) {
        Json e = {{"graphics", labels[i]}, {countField, counts[i]}};
        if (strides) e["SpaceBetweenVehicles"] = strides[i];
        list.push_back(e);
    }
    return list;
}

}  // namespace

std::vector<V3> UTurn(V3 centre, V3 along, float radius, float lane, float y) {
    const float len = std::sqrt(along.x * along.x + along.z * along.z);
    const V3 f{along.x / len, 0, along.z / len};
    const V3 right{f.z, 0, -f.x};
    // A bend out to the right off the lane, round the circle to the left, and a bend back into the other
    // lane: each piece meets the next at a tangent, so a car comes out of the turn on its lane's line
    // instead of across it. In (along, across) from the centre, across to the right.
    const float lanes = std::min(lane, radius * 0.95f);
    const float bend = radius;  // the swing out and back: as tight as the circle itself
    const float start = -std::sqrt((radius + bend) * (radius + bend) - (lanes + bend) * (lanes + bend));
    const float touch = std::atan2(lanes + bend, start);  // where the bends meet the circle, on it
    const float swing = touch - kPi / 2;                  // the angle each bend turns through
    std::vector<V3> out;
    const auto put = [&](float a, float c) {
        const V3 p = centre + f * a + right * c;
        out.push_back({p.x, y, p.z});
    };
    const auto steps = [](float arc) { return std::max(2, static_cast<int>(std::ceil(arc / 2.5f))); };
    const int nb = steps(bend * swing), nc = steps(radius * 2 * touch);
    for (int i = 0; i < nb; ++i) {  // out: round (start, lanes + bend) from straight below it
        const float a = -kPi / 2 + swing * static_cast<float>(i) / static_cast<float>(nb);
        put(start + bend * std::cos(a), lanes + bend + bend * std::sin(a));
    }
    for (int i = 0; i < nc; ++i) {  // round the circle, from touch down to -touch
        const float a = touch - 2 * touch * static_cast<float>(i) / static_cast<float>(nc);
        put(radius * std::cos(a), radius * std::sin(a));
    }
    for (int i = 0; i <= nb; ++i) {  // back in: round (start, -(lanes + bend)) to straight above it
        const float a = kPi / 2 - swing + swing * static_cast<float>(i) / static_cast<float>(nb);
        put(start + bend * std::cos(a), -(lanes + bend) + bend * std::sin(a));
    }
    return out;
}

namespace {

// ----- turns at the junctions -----

constexpr float kLaneOffset = 2.5f;  // a lane's centre from its road's centre
// Turns leave and join the lanes this far from a junction's centre: 3 m short of its edge.
constexpr float kTurnFrom = 8;

struct LaneRoad {
    const PathRecord* path;
    int axis;      // 0: along x, 1: along z
    float centre;  // the road's centre line, across
    float lo, hi;  // the lane's reach along
};

float Dot(V3 a, V3 b) {
    return a.x * b.x + a.z * b.z;
}

// The waypoint starting the stretch of a lane that runs on the line through `on` along `dir` and holds
// the point `at`; -1 when the lane has none.
int StretchHolding(const PathRecord& lane, V3 on, V3 dir, V3 at) {
    const std::size_t n = lane.points.size();
    const auto off = [&](V3 p) {
        const V3 d = p - on;
        return std::abs(d.x * dir.z - d.z * dir.x);
    };
    for (std::size_t i = 0; i < n; ++i) {
        if (!lane.loop && i + 1 == n) break;
        const V3 a = lane.points[i], b = lane.points[(i + 1) % n];
        if (off(a) > 0.05f || off(b) > 0.05f) continue;
        if (Dot(a - at, dir) <= 0 && Dot(b - at, dir) > 0) return static_cast<int>(i);
    }
    return -1;
}

// Where two lanes' roads cross, a right and a left turn from each of the four ways in: a quarter circle
// from the lane in to the lane out, as a path of its own whose drivers give way, entered from the lane
// in and leading on into the lane out.
Json JunctionTurns(const std::vector<const PathRecord*>& lanes, Json& lanesGroup) {
    std::vector<LaneRoad> roads;
    for (const PathRecord* p : lanes) {
        V3 lo = p->points.front(), hi = lo;
        for (const V3& q : p->points) {
            lo = {std::min(lo.x, q.x), 0, std::min(lo.z, q.z)};
            hi = {std::max(hi.x, q.x), 0, std::max(hi.z, q.z)};
        }
        const int axis = hi.x - lo.x > hi.z - lo.z ? 0 : 1;
        roads.push_back({p, axis, axis == 0 ? (lo.z + hi.z) / 2 : (lo.x + hi.x) / 2, axis == 0 ? lo.x : lo.z,
                         axis == 0 ? hi.x : hi.z});
    }
    const auto component = [&](const PathRecord& p) -> Json& {
        Json* o = Child(lanesGroup, p.name);
        Json* c = o ? Component(*o, "KitWaypointPath") : nullptr;
        if (!c) throw std::runtime_error("no lane path object " + p.name);
        return *c;
    };
    Json turns = Json::array();
    for (const LaneRoad& ew : roads) {
        if (ew.axis != 0) continue;
        for (const LaneRoad& ns : roads) {
            if (ns.axis != 1) continue;
            const float y = ew.path->points.front().y;
            const V3 j{ns.centre, y, ew.centre};
            if (!(j.x > ew.lo && j.x < ew.hi && j.z > ns.lo && j.z < ns.hi)) continue;
            for (const V3 d : {V3{1, 0, 0}, V3{-1, 0, 0}, V3{0, 0, 1}, V3{0, 0, -1}}) {
                const LaneRoad& in = d.x != 0 ? ew : ns;
                const LaneRoad& out = d.x != 0 ? ns : ew;
                const V3 right{d.z, 0, -d.x};
                const int from = StretchHolding(*in.path, j + right * kLaneOffset, d,
                                                j + right * kLaneOffset - d * kTurnFrom);
                if (from < 0) continue;
                for (const float side : {1.0f, -1.0f}) {  // right, then left
                    const V3 outDir = right * side, outRight{outDir.z, 0, -outDir.x};
                    const V3 exitLine = j + outRight * kLaneOffset;
                    const int k = StretchHolding(*out.path, exitLine, outDir, exitLine + outDir * kTurnFrom);
                    if (k < 0) continue;
                    const int to =
                        static_cast<int>((static_cast<std::size_t>(k) + 1) % out.path->points.size());
                    const float radius = kTurnFrom - side * kLaneOffset;
                    const V3 centre = j + right * (kTurnFrom * side) - d * kTurnFrom;
                    const int steps = std::max(3, static_cast<int>(std::ceil(radius * kPi / 2 / 2.5f)));
                    Json waypoints = Json::array();
                    for (int i = 0; i <= steps; ++i) {
                        const float t = kPi / 2 * static_cast<float>(i) / static_cast<float>(steps);
                        V3 p = centre - right * (side * radius * std::cos(t)) + d * (radius * std::sin(t));
                        p.y = y;
                        waypoints.push_back(
                            {{"name", "Waypoint " + std::to_string(i)}, {"position", Vec(p)}});
                    }
                    const std::string name = "Turn_" + in.path->name + "_" + std::to_string(from) +
                                             (side > 0 ? "_Right" : "_Left");
                    // Json::array: a braced list of one element is the element itself with some compilers.
                    Json onward = Json::array();
                    onward.push_back(
                        {{"at", steps}, {"path", Ref("City/TrafficPaths/" + out.path->name)}, {"to", to}});
                    Json path = {{"type", "KitWaypointPath"}, {"giveWay", true}, {"branches", onward}};
                    turns.push_back({{"name", name},
                                     {"components", Json::array({std::move(path)})},
                                     {"children", waypoints}});
                    component(*in.path)["branches"].push_back(
                        {{"at", from}, {"path", Ref("City/TrafficTurns/" + name)}, {"to", 0}});
                }
            }
        }
    }
    return turns;
}

// ----- groups of cars of their own -----

// Besides the pool, a pair of cars on each of the town's outer roads, placed once and driven only while
// the player is near one of them: the outer ring has its own traffic however the pool happens to be
// spread.
Json GroupTraffic(const CityBuilder& records) {
    const char* lanes[] = {"Lane_EW0", "Lane_NS4", "Lane_EW4", "Lane_NS0"};
    Json groups = Json::array(), children = Json::array();
    std::size_t kind = 0;
    for (const char* lane : lanes) {
        const PathRecord* path = nullptr;
        for (const PathRecord& p : records.paths)
            if (p.name == lane) path = &p;
        if (!path) continue;
        const std::string group = std::string("Group_") + lane;
        Json cars = Json::array(), members = Json::array();
        // A quarter of the way round the loop, on its first straight, and three waypoints on.
        const std::size_t n = path->points.size();
        for (const std::size_t at : {n / 4, n / 4 + 3}) {
            const V3 a = path->points[at], b = path->points[(at + 1) % n];
            const float yaw = std::atan2(b.x - a.x, b.z - a.z) * 180 / kPi;
            const std::string name = "Car_" + std::to_string(cars.size());
            Json ai = {{"WaypointPath", Ref("City/TrafficPaths/" + path->name)},
                       {"CurrentWaypoint", static_cast<int>((at + 1) % n)},
                       {"VehicleSpeed", 9}};
            Json car = {{"prefab",
                         "prefabs/city/traffic/" + std::string(kTraffic[kind++ % std::size(kTraffic)].file)},
                        {"name", name},
                        {"position", Vec(a)},
                        {"rotation", Vec(V3{0, yaw, 0})}};
            car["overrides"]["."]["components"]["KitVehicleAI"] = ai;
            // Off until the player comes near: a car woken with the scene would take its paint from the
            // game's random source before the modes do, and the group would switch it off at once anyway.
            car["overrides"]["."]["active"] = false;
            cars.push_back(car);
            members.push_back(Ref("City/GroupTraffic/" + group + "/" + name));
        }
        children.push_back({{"name", group}, {"children", cars}});
        groups.push_back({{"vehiclesAi", members}});
    }
    Json management = {{"type", "TrafficManagement"},
                       {"player", Ref("Player")},
                       {"vehicleAis", groups},
                       {"thresHold", 150},
                       {"timeStep", 0.01f}};
    return {{"name", "GroupTraffic"},
            {"components", Json::array({std::move(management)})},
            {"children", children}};
}

}  // namespace

std::vector<std::pair<std::string, Json>> TrafficPrefabs() {
    std::vector<std::pair<std::string, Json>> parked = VehiclePrefabs();
    std::vector<std::pair<std::string, Json>> out;
    for (const TrafficKind& t : kTraffic) {
        for (const auto& [file, json] : parked) {
            if (file != t.parked) continue;
            std::string name = t.file;
            name.resize(name.size() - 5);
            Json car = TrafficCar(json, name, t.colour, t.width, t.length);
            if (!car.is_null()) out.push_back({t.file, car});
        }
    }
    return out;
}

std::vector<std::pair<std::string, Json>> PedestrianPrefabs() {
    std::vector<std::pair<std::string, Json>> out;
    for (const Walker& w : kWalkers) out.push_back({w.file, Pedestrian(w)});
    return out;
}

void TrafficObjects(const CityBuilder& records, Json& city) {
    // The manager fills the paths in the order it is given them, so the lanes nearest the player's start
    // come first: the traffic the player sees first is round the player.
    V3 start{};
    for (const SiteRecord& s : records.sites)
        if (s.name == "PlayerStart") start = s.position;
    std::vector<std::pair<float, std::string>> lanePaths;
    Json walks = Json::array();
    const PathRecord* longRoad = nullptr;
    for (const PathRecord& p : records.paths) {
        if (p.kind == "lane") {
            float nearest = 1e9f;
            for (const V3& q : p.points)
                nearest =
                    std::min(nearest, (q.x - start.x) * (q.x - start.x) + (q.z - start.z) * (q.z - start.z));
            lanePaths.push_back({nearest, p.name});
        }
        if (p.kind == "walk") walks.push_back(Ref("City/WalkingPaths/" + p.name));
        if (p.kind == "longroad") longRoad = &p;
    }
    std::stable_sort(lanePaths.begin(), lanePaths.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<const PathRecord*> laneRecords;
    for (const PathRecord& p : records.paths)
        if (p.kind == "lane") laneRecords.push_back(&p);
    if (Json* group = Child(city, "TrafficPaths"))
        city["children"].push_back(
            {{"name", "TrafficTurns"}, {"children", JunctionTurns(laneRecords, *group)}});
    Json lanes = Json::array();
    for (const auto& [d, name] : lanePaths) lanes.push_back(Ref("City/TrafficPaths/" + name));
    // Each quality level's share of the pool; the pool is as large as the highest level needs.
    const int cars[4] = {6, 10, 14, 18};
    // Candidate waypoints 40 m or more apart: each lane offers a few places at a time, so the cars spread
    // over the lanes near the player instead of queueing on the first one.
    const int strides[4] = {6, 5, 4, 4};
    Json pool = Json::array();
    for (int i = 0; i < cars[3]; ++i)
        pool.push_back(Prefab("prefabs/city/traffic/" + std::string(kTraffic[i % std::size(kTraffic)].file)));
    Json traffic = {{"name", "Traffic"},
                    {"components",
                     {{{"type", "TrafficManager"},
                       {"player", Ref("Player")},
                       {"TrafficsSettings", SettingsEntries("MaxSpawnCount", cars, strides)},
                       {"maxSpawnCount", cars[3]},
                       {"MaxSpawnRadius", 160},
                       {"MinSpawnRadius", 60},
                       {"carAIs", pool},
                       {"waypointPath", lanes},
                       {"spaceBetweenVehicles", strides[3]},
                       {"maskRadius", 6},
                       {"SpawnLayerMask", 1 << kVehicleLayer},
                       {"VehicleSpeed", 9}}}}};
    city["children"].push_back(traffic);

    if (longRoad) {
        Json points = Json::array();
        const std::string path = "City/TrafficPaths/" + longRoad->name;
        for (std::size_t i = 0; i < longRoad->points.size(); ++i)
            points.push_back(Ref(path + "/Waypoint " + std::to_string(i)));
        Json templates = Json::array();
        for (const TrafficKind& t : kTraffic)
            templates.push_back(Prefab("prefabs/city/traffic/" + std::string(t.file)));
        city["children"].push_back({{"name", "LongRoadTraffic"},
                                    {"components",
                                     {{{"type", "GenerateVehicleAi"},
                                       {"player", Ref("Player")},
                                       {"mountainWaypoints", Ref(path)},
                                       {"generateVehicleAis", points},
                                       {"carAIs", templates},
                                       {"range", 100},
                                       {"DontSpawnOn", 1 << kVehicleLayer}}}}});
    }

    city["children"].push_back(GroupTraffic(records));

    const int walkers[4] = {2, 3, 4, 6};
    Json people = Json::array();
    for (const Walker& w : kWalkers)
        people.push_back(Prefab("prefabs/city/pedestrians/" + std::string(w.file)));
    city["children"].push_back(
        {{"name", "Pedestrians"},
         {"components",
          {{{"type", "PopulationManager"},
            {"npcAi", people},
            {"waypointPaths", walks},
            {"PopulationSettings", SettingsEntries("CountPerWayPath", walkers, nullptr)},
            {"countPerWayPath", walkers[3]},
            {"playerPosition", Ref("Player")}}}}});
}

}  // namespace citygen
