#pragma once
// The pieces the city is made of, written as scene-file objects while the same shapes are kept as
// plain records for the map painter. Every group sits at a translation only, so a record's world
// footprint is its group's origin plus its local position.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace citygen {

using Json = nlohmann::ordered_json;

// The ground's extent: the world ends here, behind a wall.
constexpr float kWorldWest = -600, kWorldEast = 900, kWorldSouth = -750, kWorldNorth = 750;

struct V3 {
    float x = 0, y = 0, z = 0;
};
inline V3 operator+(V3 a, V3 b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
inline V3 operator-(V3 a, V3 b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
inline V3 operator*(V3 a, float s) {
    return {a.x * s, a.y * s, a.z * s};
}

struct Rgb {
    float r = 0, g = 0, b = 0;
};

enum class Shape { Box, Sphere, Cylinder, Capsule, Plane, Ramp };
enum class Solidity { None, Box, Ramp };

// What the map shows for a record.
enum class MapKind { Ground, Road, Pavement, Marking, Rail, Building, Scenery, Tree, Lamp, Wall };

// What a wheel rolls on (the ground's painted layers); Auto follows the map kind.
enum class Surface { Auto, Road, Pavement, Grass, Dirt };

struct Footprint {
    V3 center;  // world
    V3 size;    // world extent along the shape's own axes
    float yaw = 0;
    Rgb color;
    MapKind kind = MapKind::Scenery;
    bool round = false;
    Surface surface = Surface::Auto;

    // Whether the footprint covers a world point seen from above, each half size at least minHalf.
    bool Covers(float x, float z, float minHalf = 0) const;
    // Distance from the centre that holds the whole footprint.
    float Reach(float minHalf = 0) const;
};

struct PathRecord {
    std::string name;
    std::string kind;  // "lane", "walk", "longroad", "rail"
    std::vector<V3> points;
    bool loop = false;
};

struct SiteRecord {
    std::string name;
    V3 position;
};

// Deterministic uniform numbers (the standard distributions differ between libraries).
class Rng {
public:
    explicit Rng(std::uint64_t seed) : s_(seed * 6364136223846793005ull + 1442695040888963407ull) {}
    std::uint32_t Next();
    float Range(float lo, float hi);
    int Int(int lo, int hiInclusive);

private:
    std::uint64_t s_;
};

Json Vec(V3 v);
Json Color(Rgb c, float a = 1);

// A folder of objects at a world origin.
struct Group {
    Json json;
    V3 origin;
};

class CityBuilder {
public:
    Group MakeGroup(const std::string& name, V3 worldOrigin) const;
    // A primitive at a world position; size is the object's scale.
    Json& Solid(Group& g, const std::string& name, Shape shape, V3 center, V3 size, Rgb color, Solidity solid,
                MapKind kind, float yaw = 0, Rgb emission = {0, 0, 0});
    // An empty named point.
    Json& Point(Group& g, const std::string& name, V3 world, float yaw = 0);
    // A site: a named empty point that the map marks.
    Json& Site(Group& g, const std::string& name, V3 world, float yaw = 0);
    // A prefab instance from prefabs/city/<file>, or prefabs/<folder/file>.
    Json& Prefab(Group& g, const std::string& file, const std::string& name, V3 world, float yaw,
                 MapKind kind, V3 mapSize, Rgb mapColor, V3 scale = {1, 1, 1});
    // A waypoint path: children "Waypoint 0".."Waypoint n-1" at world positions.
    Json& Path(Group& g, const std::string& name, const std::string& kind, const std::vector<V3>& points,
               bool loop);
    // Puts a group inside another; its position becomes relative to the parent's, so that the child's
    // objects stay where their world coordinates say.
    static void Add(Group& parent, Group child) {
        const V3 local = child.origin - parent.origin;
        if (local.x != 0 || local.y != 0 || local.z != 0) {
            child.json["position"] = Vec(local);
        } else {
            child.json.erase("position");
        }
        parent.json["children"].push_back(std::move(child.json));
    }

    std::vector<Footprint> footprints;
    std::vector<PathRecord> paths;
    std::vector<SiteRecord> sites;

private:
    static Json& Push(Group& g, Json obj);
};

// The whole world: the "City" root object and the records it was made from.
struct CityData {
    Json city;
    V3 playerStart;
    float playerYaw = 0;
    CityBuilder records;
};

CityData BuildCity(std::uint64_t seed);

// Prefab files under prefabs/city/, by file name.
std::vector<std::pair<std::string, Json>> CityPrefabs();

// Adds colliders to the street furniture's parts that stand out from a trunk or pole.
void AddFurnitureColliders(std::vector<std::pair<std::string, Json>>& prefabs);
// The colliders of the cylinder primitive (radius 0.5, height 2): a sixteen-sided prism, so that a round
// solid is round and as tall as it is drawn to what bumps into it, and a solid core.
Json CylinderColliders();

// Vehicle prefab files under prefabs/city/vehicles/, by file name.
std::vector<std::pair<std::string, Json>> VehiclePrefabs();

// Adds to the vehicle prefabs what they carry beyond driving (bike wheels, engine sound, paint, the train's
// controls).
void AddVehicleExtras(std::vector<std::pair<std::string, Json>>& prefabs);
// The sling shot's lane, its ramp and its bands, in the stunt park's group.
void SlingShotLane(CityBuilder& b, Group& park);
// Two spike strips on a checkpoint course centred on courseX; insideSign mirrors its weave.
void SpikeStrips(CityBuilder& b, Group& course, float courseX, float insideSign);
// The scene's overrides of the train: its track and station stop, and the HUD controls it uses.
Json TrainOverrides(const std::string& railPath, const std::string& stopPoint);

// Traffic cars under prefabs/city/traffic/ and pedestrians under prefabs/city/pedestrians/, by file name.
std::vector<std::pair<std::string, Json>> TrafficPrefabs();
std::vector<std::pair<std::string, Json>> PedestrianPrefabs();

// The waypoints of a U-turn round a circle centred on a road's centre line, driving along `along` into it
// on the right-hand lane (`lane` from the centre) and leaving on the other lane, first and last points on
// the lanes. No car turns tighter than the radius.
std::vector<V3> UTurn(V3 centre, V3 along, float radius, float lane, float y);

// Adds the traffic, long-road traffic and pedestrian managers to the city, over the paths recorded.
void TrafficObjects(const CityBuilder& records, Json& city);

// The city's ground collider is on its own physics layer, so that free-space tests can leave it out.
constexpr int kGroundLayer = 9;

// The chasing police car (made from the city's police car) and the officer, under prefabs/city/police/.
std::vector<std::pair<std::string, Json>> PolicePrefabs(const Json& policeCar);

// The flashing light bar of a car made from the city's police car.
Json PoliceSirenLights();

// The parts of the city's police car that a driven copy keeps: its body, wheels and engine sound.
Json PoliceCarBodyParts(const Json& policeCar);

// Adds the wanted level's managers and the police cars' spawn points to the city.
void PoliceObjects(Json& city);

// The square of the world a map picture covers: its left edge, its top (north) edge and its side.
struct MapFrame {
    float minX = 0, maxZ = 0, size = 0;
};

// Top-down picture of the records; returns false when the file cannot be written. The sites are marked
// as dots unless markSites is false (the game's own map marks what it needs itself).
bool PaintMap(const CityBuilder& records, const std::string& pngPath, int pixels, bool markSites = true,
              MapFrame* frame = nullptr);

// The ground's painted surfaces, for the wheels: the picture of its layers, one pixel a metre over the
// whole world (returns false when it cannot be written), and the objects that use it.
bool PaintSurfaces(const CityBuilder& records, const std::string& pngPath);
// The physic material of the ground collider, which the wheels look up through the painted layers.
Json GroundMaterial();
// The ground's terrain: the painted layers laid over the world's ground.
Json SurfaceTerrain();

// Replaces the generated objects of a scene document and keeps all others.
void MergeIntoScene(Json& scene, const CityData& data);

// Writes JSON with short arrays and small objects on one line (the city has thousands of them).
std::string Format(const Json& j);

}  // namespace citygen
