// The police: the chasing police car (the city's police car with the chase driver, its crew points and a
// flashing light bar, not for the player to get into), the officer on foot (a character with the patrol
// brain and a pistol), and the wanted level's managers in the city with the police cars' spawn points,
// a ring round the player that leaves out the view ahead.
#include <cmath>
#include <string>
#include <vector>

#include "CityBuilder.h"
#include "SceneRef.h"

namespace citygen {

namespace {

constexpr float kPi = 3.14159265f;
// Vehicles are on their own layer (traffic spawn tests look for them there), the ground on another.
constexpr int kVehicleLayer = 8;
// What a spawn place must keep clear of: everything but "Ignore Raycast" and the ground.
constexpr int kSpawnBlockers = ~((1 << 2) | (1 << kGroundLayer));

Json Part(const std::string& name, const char* shape, V3 pos, V3 scale, Rgb c) {
    return {{"name", name},
            {"position", Vec(pos)},
            {"scale", Vec(scale)},
            {"components",
             {{{"type", "MeshRenderer"}, {"primitive", shape}, {"material", {{"color", Color(c)}}}}}}};
}

Json ChaseCar(const Json& policeCar) {
    Json car = {{"name", "PoliceChaseCar"}, {"tag", "PoliceCar"}, {"layer", kVehicleLayer}};
    // The player's parts of the car (getting in, the hand-over, repairs) stay behind.
    Json components = Json::array();
    for (const Json& c : policeCar["components"]) {
        const std::string type = c.value("type", "");
        if (type == "CarControllerSetupV2" || type == "CarTransitionSetup" || type == "Repair_Vehicle")
            continue;
        Json copy = c;
        if (type == "PhysicsCar") {
            copy["canControl"] = true;
            copy["engineRunning"] = true;
        }
        components.push_back(copy);
    }
    components.push_back({{"type", "PoliceCarAI"},
                          {"navigationMode", "ChaseTarget"},
                          {"detectorRadius", 250},
                          // Inside the arrest range (10) when it stops by a parked player.
                          {"stopFollowDistance", 7},
                          {"maximumSpeed", 130},
                          {"approachDeceleration", 5.5},
                          {"cornerGrip", 6},
                          {"policeSpawnPositions", {Ref("CrewLeft"), Ref("CrewRight")}}});
    components.push_back(PoliceSirenLights());
    car["components"] = components;
    Json children = PoliceCarBodyParts(policeCar);
    // The crew gets out beside the front doors.
    children.push_back({{"name", "CrewLeft"}, {"position", Vec({-1.7f, 0.1f, 0.4f})}});
    children.push_back({{"name", "CrewRight"}, {"position", Vec({1.7f, 0.1f, 0.4f})}});
    car["children"] = children;
    return car;
}

Json Officer() {
    const Rgb uniform{0.1f, 0.14f, 0.35f}, trousers{0.08f, 0.08f, 0.12f}, skin{0.85f, 0.66f, 0.5f};
    Json o = {{"name", "PoliceOfficer"}, {"tag", "PoliceOfficer"}};
    o["components"] = {{{"type", "Rigidbody"}, {"mass", 80}},
                       {{"type", "KitCapsule"}, {"height", 1.82}, {"radius", 0.3}},
                       {{"type", "KitHealth"}, {"MaxHealth", 100}, {"Health", 100}},
                       {{"type", "KitCharacter"}, {"WalkSpeed", 1.6}, {"RunSpeed", 4.6}},
                       {{"type", "KitRagdoll"}},
                       {{"type", "KitInventory"}},
                       {{"type", "PolicePatrolAI"},
                        {"StartRunningAtDistance", 10},
                        {"AttackAtDistance", 15},
                        {"FieldOfViewRadius", 80},
                        {"weapon", Ref("Pistol")}}};
    Json children = Json::array();
    children.push_back(Part("Legs", "Capsule", {0, 0.44f, 0}, {0.42f, 0.44f, 0.32f}, trousers));
    children.push_back(Part("Body", "Capsule", {0, 1.16f, 0}, {0.55f, 0.42f, 0.38f}, uniform));
    children.push_back(Part("Head", "Sphere", {0, 1.63f, 0}, {0.26f, 0.26f, 0.26f}, skin));
    children.push_back(Part("Cap", "Cylinder", {0, 1.77f, 0.02f}, {0.3f, 0.05f, 0.3f}, uniform));
    // A slow pistol: a player on foot can get away, one who stays gets hurt.
    children.push_back(
        {{"name", "Pistol"},
         {"position", Vec({0.3f, 1.2f, 0.35f})},
         {"components",
          {{{"type", "KitWeapon"},
            {"Type", "Pistol"},
            {"Damage", 6},
            {"Range", 60},
            {"FireRate", 1.2},
            {"Spread", 3}}}},
         {"children", {Part("Gun", "Box", {0, 0, 0.08f}, {0.06f, 0.1f, 0.22f}, {0.1f, 0.1f, 0.1f})}}});
    o["children"] = children;
    return o;
}

// A spawn point of the ring, at a bearing from the player's heading (0 ahead, 90 to the right).
Json RingPoint(const std::string& name, float bearing, float distance) {
    const float a = bearing * kPi / 180;
    return {{"name", name},
            {"position", Vec({std::round(distance * std::sin(a) * 10) / 10, 0,
                              std::round(distance * std::cos(a) * 10) / 10})}};
}

}  // namespace

Json PoliceSirenLights() {
    return {{"type", "PoliceSirenLights"},
            {"redLamp", Ref("Body/LightBarRed")},
            {"blueLamp", Ref("Body/LightBarBlue")}};
}

Json PoliceCarBodyParts(const Json& policeCar) {
    Json children = Json::array();
    for (const Json& ch : policeCar["children"]) {
        const std::string name = ch.value("name", "");
        if (name == "Body" || name == "Wheels" || name == "EngineSound") children.push_back(ch);
    }
    return children;
}

std::vector<std::pair<std::string, Json>> PolicePrefabs(const Json& policeCar) {
    return {{"PoliceChaseCar.json", ChaseCar(policeCar)}, {"PoliceOfficer.json", Officer()}};
}

void PoliceObjects(Json& city) {
    Json police = {{"name", "Police"}};
    police["components"] = {
        {{"type", "WantedLevelManager"},
         {"_carSpawner", Ref("City/Police")},
         {"_policeSpawner", Ref("City/Police")},
         {"missionManager", Ref("City/Jobs/MissionManager")}},
        {{"type", "PoliceSpawner"},
         {"PlayerPosition", Ref("Player")},
         {"PoliceNpc", {{"prefab", "prefabs/city/police/PoliceOfficer.json"}}},
         {"NotLayerSpawnOnLayer", kSpawnBlockers},
         {"spawnPositionRadius", 1.2},
         {"playerPoliceSpawnAreaSize", Vec({35, 0.3f, 35})},
         {"StartRunningAtDistance", 10},
         {"attackAtDistance", 15}},
        {{"type", "PoliceCarSpawner"},
         {"captureRange", 10},
         {"CharacterCheck",
          {{"center", Vec({0, 1, 0})}, {"size", Vec({2.6f, 1.6f, 5.4f})}, {"layers", kSpawnBlockers}}},
         {"playerPosition", Ref("Player")},
         {"spawnPositionOrigin", Ref("City/Police/PoliceCarSpawns")},
         {"carPrefab", {{"prefab", "prefabs/city/police/PoliceChaseCar.json"}}},
         {"valueSpawnY", 0.4},
         {"roads", Ref("City/TrafficPaths")},
         {"roadSnapDistance", 30}}};
    // Behind and beside the player, never straight ahead where it would be seen appearing.
    Json points = Json::array();
    Json refs = Json::array();
    const struct {
        float bearing, distance;
    } ring[] = {{180, 60}, {150, 60}, {-150, 60}, {120, 60}, {-120, 60}, {90, 60},  {-90, 60},
                {60, 65},  {-60, 65}, {180, 80},  {135, 80}, {-135, 80}, {100, 80}, {-100, 80}};
    for (std::size_t k = 0; k < std::size(ring); ++k) {
        const std::string name = "Spawn_" + std::to_string(k + 1);
        points.push_back(RingPoint(name, ring[k].bearing, ring[k].distance));
        refs.push_back(Ref("City/Police/PoliceCarSpawns/" + name));
    }
    police["components"][2]["spawnTransform"] = refs;
    police["children"] = {{{"name", "PoliceCarSpawns"}, {"children", points}}};
    city["children"].push_back(police);
}

}  // namespace citygen
