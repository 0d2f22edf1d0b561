// The city's life: traffic cars (the city's own cars with an AI driver on the character kit's car), the
// pedestrians, and the three managers that put them on the lanes, the long road and the walking paths, with
// their amounts for each quality level.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "CityBuilder.h"

namespace citygen {

namespace {

// Traffic cars are on their own physics layer, so that a spawn point's free-space test sees cars and not
// the road under them.
constexpr int kVehicleLayer = 8;

Json Ref(const std::string& path) {
    return {{"ref", path}};
}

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
    // Holds still for a player standing at the car: in front or behind it, or at a door to get in (the
    // box reaches a few metres beyond both ends and past the doors).
    car["components"].push_back({{"type", "CarSensor"},
                                 {"position", Vec({0, 1, 0})},
                                 {"boxSize", Vec({width + 2.6f, 2, length + 6})},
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
    // From the right-hand lane round the circle, swinging out first, to the other lane; the circle is
    // entered and left where it meets the lanes.
    const float lanes = std::min(lane, radius * 0.95f);
    const float start = 3.14159265f - std::asin(lanes / radius);
    const int steps = std::max(6, static_cast<int>(std::ceil(2 * start * radius / 2.5f)));
    std::vector<V3> out;
    for (int i = 0; i <= steps; ++i) {
        const float a = start - 2 * start * static_cast<float>(i) / static_cast<float>(steps);
        const V3 p = centre + f * (radius * std::cos(a)) + right * (radius * std::sin(a));
        out.push_back({p.x, y, p.z});
    }
    return out;
}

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
