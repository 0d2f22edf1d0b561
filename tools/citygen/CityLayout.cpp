// The layout of the city: a 4 x 4 grid of blocks between five roads each way, a railway loop round it,
// a winding road out of town to the east, the stunt park to the south and the checkpoint park to the west.
// Axes: +x east, +z north, y up; one unit is a metre.
#include <cmath>
#include <string>
#include <vector>

#include "Arenas.h"
#include "CityBuilder.h"
#include "Courses.h"
#include "Jobs.h"
#include "Shops.h"

namespace citygen {

namespace {

constexpr float kPi = 3.14159265f;
constexpr int kRoads = 5;
constexpr float kPitch = 90;          // road centre to road centre
constexpr float kFirstRoad = -180;    // the westmost / southmost road
constexpr float kRoadHalf = 5;        // two lanes of 5 m
constexpr float kLane = 2.5f;         // lane centre from the road centre
constexpr float kKerb = 9;            // road centre to the lot edge (4 m of pavement)
constexpr float kStubEnd = 196;       // where the grid roads end in turning circles
constexpr float kLongRoadTurn = 222;  // the long road's turning circle at its town end
constexpr float kTurnRadius = 8;      // turning circles
constexpr float kUTurnRadius =
    5;  // the traffic's turn round them: wider than any car turns, inside the circle
constexpr float kRailHalf = 240;   // the railway loop's straight sides
constexpr float kRailCorner = 30;  // its corner radius
constexpr float kTrainAt = -20;    // where the train stands at the platform (its middle)
// Ground layers that overlap stand far enough apart for the 24-bit depth buffer: the grass 3 cm under
// the physics ground (y 0), the roads and aprons 3 cm over it, paint 3 cm over what it is painted on.
// Seen from the street the gaps are invisible; from high up they keep distant layers from striping.
constexpr float kGrassTop = -0.03f;
constexpr float kRoadTop = 0.03f;  // road surface height
constexpr float kPaveTop = 0.08f;  // pavement height
// How far road markings and painted lines stand over what they are painted on. Their boxes are centred
// on that surface (twice as tall, half sunk into it), so that the written two-decimal heights stay exact.
constexpr float kPaint = 0.03f;
constexpr float kTownEdge = 189;  // the outer edge of the outer pavements

const Rgb kAsphalt{0.2f, 0.2f, 0.22f};
const Rgb kJunction{0.23f, 0.23f, 0.25f};
const Rgb kPavement{0.62f, 0.6f, 0.56f};
const Rgb kLot{0.5f, 0.49f, 0.46f};
const Rgb kGrass{0.3f, 0.5f, 0.25f};
const Rgb kMarking{0.95f, 0.85f, 0.25f};
const Rgb kWhite{0.92f, 0.92f, 0.9f};

float Road(int i) {
    return kFirstRoad + kPitch * static_cast<float>(i);
}
float Deg(float rad) {
    return rad * 180.0f / kPi;
}
float YawOf(V3 from, V3 to) {
    return Deg(std::atan2(to.x - from.x, to.z - from.z));
}
float Dist(V3 a, V3 b) {
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.z - b.z) * (a.z - b.z));
}

struct Rect {
    float x0, z0, x1, z1;
    bool Overlaps(const Rect& o) const { return x0 < o.x1 && o.x0 < x1 && z0 < o.z1 && o.z0 < z1; }
};

// Points from a to b, one every `step` metres or less, a included and b left out.
void Line(std::vector<V3>& out, V3 a, V3 b, float step) {
    const int n = std::max(1, static_cast<int>(std::ceil(Dist(a, b) / step)));
    for (int i = 0; i < n; ++i) out.push_back(a + (b - a) * (static_cast<float>(i) / static_cast<float>(n)));
}

// Arc round centre from angle a0 to a1 (radians, 0 = +x, pi/2 = +z), a0 included, a1 left out.
void Arc(std::vector<V3>& out, V3 centre, float radius, float a0, float a1, int steps, float y) {
    for (int i = 0; i < steps; ++i) {
        const float a = a0 + (a1 - a0) * static_cast<float>(i) / static_cast<float>(steps);
        out.push_back({centre.x + radius * std::cos(a), y, centre.z + radius * std::sin(a)});
    }
}

class Layout {
public:
    explicit Layout(std::uint64_t seed) : rng_(seed) {}

    CityData Build() {
        CityData d;
        CityBuilder& b = d.records;
        Group city = b.MakeGroup("City", {});
        Group env = b.MakeGroup("Environment", {});
        env.json["children"].push_back({{"name", "Sun"},
                                        {"rotation", Vec({52, -35, 0})},
                                        {"components", {{{"type", "Light"}, {"intensity", 1.05}}}}});
        env.json["children"].push_back({{"name", "RenderSettings"},
                                        {"components",
                                         {{{"type", "RenderSettings"},
                                           {"ambientLight", Color({0.42f, 0.44f, 0.5f})},
                                           {"fogColor", Color({0.62f, 0.72f, 0.85f})},
                                           {"fogStartDistance", 140},
                                           {"fogEndDistance", 400}}}}});
        // One collider for the whole ground. The grass is drawn only round the town, whose roads, pavements
        // and lots cover the middle: the software rasteriser pays for every layer of pixels.
        env.json["children"].push_back(
            {{"name", "Ground"},
             {"layer", kGroundLayer},
             {"position", Vec({(kWorldWest + kWorldEast) / 2, -0.5f, (kWorldSouth + kWorldNorth) / 2})},
             {"components",
              {{{"type", "BoxCollider"},
                {"size", Vec({kWorldEast - kWorldWest, 1, kWorldNorth - kWorldSouth})},
                {"sharedMaterial", GroundMaterial()}}}}});
        env.json["children"].push_back(SurfaceTerrain());
        const float in = kTownEdge;
        const struct {
            const char* name;
            float x0, z0, x1, z1;
        } grass[] = {{"GrassSouth", kWorldWest, kWorldSouth, kWorldEast, -in},
                     {"GrassNorth", kWorldWest, in, kWorldEast, kWorldNorth},
                     {"GrassWest", kWorldWest, -in, -in, in},
                     {"GrassEast", in, -in, kWorldEast, in}};
        for (const auto& g : grass) {
            b.Solid(env, g.name, Shape::Plane, {(g.x0 + g.x1) / 2, kGrassTop, (g.z0 + g.z1) / 2},
                    {(g.x1 - g.x0) / 10, 1, (g.z1 - g.z0) / 10}, kGrass, Solidity::None, MapKind::Ground);
        }
        CityBuilder::Add(city, std::move(env));

        Group roads = b.MakeGroup("Roads", {});
        Group paths = b.MakeGroup("TrafficPaths", {});
        StreetGrid(b, roads, paths);
        LongRoad(b, roads, paths);
        CityBuilder::Add(city, std::move(roads));
        CityBuilder::Add(city, std::move(paths));

        Group blocks = b.MakeGroup("Blocks", {});
        Group buildings = b.MakeGroup("Buildings", {});
        Group street = b.MakeGroup("StreetFurniture", {});
        Group walks = b.MakeGroup("WalkingPaths", {});
        Group sites = b.MakeGroup("Sites", {});
        Pavements(b, blocks, walks);
        Furniture(b, street);

        Special(b, blocks, buildings, sites);
        for (int i = 0; i < kRoads - 1; ++i)
            for (int j = 0; j < kRoads - 1; ++j) FillBlock(b, buildings, i, j);

        Railway(b, city, sites);
        Group vehicles = b.MakeGroup("Vehicles", {});
        ParkedVehicles(b, vehicles);
        StuntPark(b, sites);
        CheckpointPark(b, sites);
        WorldBounds(b, city);
        Sites(b, sites);
        PoliceObjects(city.json);

        CityBuilder::Add(city, std::move(blocks));
        CityBuilder::Add(city, std::move(buildings));
        CityBuilder::Add(city, std::move(street));
        CityBuilder::Add(city, std::move(walks));
        CityBuilder::Add(city, std::move(sites));
        CityBuilder::Add(city, std::move(vehicles));
        TrafficObjects(b, city.json);
        AddJobs(b, city, JobStreetLines());
        AddArenas(b, city);
        AddShops(b, city);

        d.playerStart = start_;
        d.playerYaw = 0;
        d.city = std::move(city.json);
        return d;
    }

private:
    Rng rng_;
    std::vector<Rect> reserved_;
    V3 start_{-7, kPaveTop, -40};
    std::vector<V3> policeYard_;

    static citygen::JobStreets JobStreetLines() {
        citygen::JobStreets g{{}, kRoadHalf, kKerb, kPaveTop};
        for (int i = 0; i < kRoads; ++i) g.roads.push_back(Road(i));
        return g;
    }

    // ----- the grid -----

    void StreetGrid(CityBuilder& b, Group& roads, Group& paths) {
        const float h = 0.12f, cy = kRoadTop - h / 2;
        for (int i = 0; i < kRoads; ++i) {
            for (int j = 0; j < kRoads; ++j) {
                b.Solid(roads, "Junction_" + std::to_string(i) + "_" + std::to_string(j), Shape::Box,
                        {Road(i), cy, Road(j)}, {2 * kRoadHalf, h, 2 * kRoadHalf}, kJunction, Solidity::None,
                        MapKind::Road);
            }
        }
        // Segments between junctions, along x (east-west roads at z = Road(j)) and along z.
        for (int axis = 0; axis < 2; ++axis) {
            for (int j = 0; j < kRoads; ++j) {
                const std::string line = (axis == 0 ? "EW" : "NS") + std::to_string(j);
                std::vector<float> ends;
                ends.push_back(-kStubEnd);
                for (int i = 0; i < kRoads; ++i) {
                    ends.push_back(Road(i) - kRoadHalf);
                    ends.push_back(Road(i) + kRoadHalf);
                }
                ends.push_back(kStubEnd);
                for (std::size_t s = 0; s + 1 < ends.size(); s += 2) {
                    const float a = ends[s], e = ends[s + 1], mid = (a + e) / 2, len = e - a;
                    const bool east =
                        axis == 0 && j == 2 && s + 2 == ends.size();  // continues as the long road
                    const V3 c = axis == 0 ? V3{mid, cy, Road(j)} : V3{Road(j), cy, mid};
                    const V3 size = axis == 0 ? V3{len, h, 2 * kRoadHalf} : V3{2 * kRoadHalf, h, len};
                    b.Solid(roads, "Road_" + line + "_" + std::to_string(s / 2), Shape::Box, c, size,
                            kAsphalt, Solidity::None, MapKind::Road);
                    // Centre line on the parts between junctions and on the stubs.
                    const V3 mc{c.x, kRoadTop, c.z};
                    const float ml = len - 2;
                    b.Solid(roads, "Marking_" + line + "_" + std::to_string(s / 2), Shape::Box, mc,
                            axis == 0 ? V3{ml, 2 * kPaint, 0.2f} : V3{0.2f, 2 * kPaint, ml}, kMarking,
                            Solidity::None, MapKind::Marking);
                    (void)east;
                }
                // Turning circles at both ends. Where the middle roads run on (east into the long road,
                // south to the stunt park) the circle sits a little way along, for the traffic to turn on;
                // the station forecourt is room enough.
                for (float sign : {-1.0f, 1.0f}) {
                    if (axis == 1 && j == 2 && sign > 0) continue;  // the station forecourt
                    const bool runsOn = j == 2 && (axis == 0 ? sign > 0 : sign < 0);
                    const float at = sign * (kStubEnd + (runsOn ? kTurnRadius : 0));
                    const V3 c = axis == 0 ? V3{at, cy, Road(j)} : V3{Road(j), cy, at};
                    b.Solid(roads, "TurningCircle_" + line + (sign < 0 ? "_A" : "_B"), Shape::Cylinder, c,
                            {2 * kTurnRadius, h / 2, 2 * kTurnRadius}, kAsphalt, Solidity::None,
                            MapKind::Road);
                }
                LanePath(b, paths, "Lane_" + line, axis, Road(j));
            }
        }
        // The north-south middle road runs on to the station forecourt and south to the stunt park.
        // The forecourt ends at a crash barrier in front of the platform; the access road ends where the
        // stunt park's apron begins.
        b.Solid(roads, "StationForecourt", Shape::Box, {0, cy, kStubEnd + 17}, {44, h, 34}, kJunction,
                Solidity::None, MapKind::Road);
        b.Solid(roads, "Road_StuntAccess", Shape::Box, {0, cy, -(kStubEnd + 47)}, {10, h, 94}, kAsphalt,
                Solidity::None, MapKind::Road);
    }

    // Both lanes of one grid road as a loop: out on the right-hand lane, round the far end, back on the
    // other lane and round the near end, each end round a turning circle (or on the station forecourt).
    void LanePath(CityBuilder& b, Group& paths, const std::string& name, int axis, float at) {
        const float y = kRoadTop;
        auto P = [&](float along, float across) {
            return axis == 0 ? V3{along, y, at + across} : V3{at + across, y, along};
        };
        const V3 up = axis == 0 ? V3{1, 0, 0} : V3{0, 0, 1};
        const bool middle = at == Road(2);
        const float farCentre = middle ? kStubEnd + kTurnRadius : kStubEnd;
        const float nearCentre = middle && axis == 1 ? -kStubEnd - kTurnRadius : -kStubEnd;
        const std::vector<V3> far = UTurn(P(farCentre, 0), up, kUTurnRadius, kLane, y);
        const std::vector<V3> near = UTurn(P(nearCentre, 0), up * -1, kUTurnRadius, kLane, y);
        std::vector<V3> pts;
        Line(pts, near.back(), far.front(), 10);
        pts.insert(pts.end(), far.begin(), far.end() - 1);
        Line(pts, far.back(), near.front(), 10);
        pts.insert(pts.end(), near.begin(), near.end() - 1);
        b.Path(paths, name, "lane", pts, true);
    }

    // ----- the winding road east -----

    std::vector<V3> longRoad_;

    void LongRoad(CityBuilder& b, Group& roads, Group& paths) {
        Group g = b.MakeGroup("LongRoad", {});
        std::vector<V3> c;
        for (float x = kStubEnd; x < 272; x += 12) c.push_back({x, 0, 0});
        const int n = 44;
        for (int i = 0; i <= n; ++i) {
            const float t = static_cast<float>(i) / n;
            const float x = 272 + 500 * t;
            const float z = 120 * std::sin(2 * kPi * 1.25f * t) * std::min(1.0f, t * 4);
            c.push_back({x, 0, z});
        }
        longRoad_ = c;
        const float h = 0.12f, cy = kRoadTop - h / 2;
        for (std::size_t i = 0; i + 1 < c.size(); ++i) {
            const V3 a = c[i], e = c[i + 1];
            const V3 mid{(a.x + e.x) / 2, cy, (a.z + e.z) / 2};
            const float yaw = YawOf(a, e);
            b.Solid(g, "Segment_" + std::to_string(i), Shape::Box, mid, {2 * kRoadHalf, h, Dist(a, e)},
                    kAsphalt, Solidity::None, MapKind::Road, yaw);
            b.Solid(g, "Marking_" + std::to_string(i), Shape::Box, {mid.x, kRoadTop, mid.z},
                    {0.2f, 2 * kPaint, Dist(a, e) - 3}, kWhite, Solidity::None, MapKind::Marking, yaw);
            if (i > 0)  // fills the wedge between two segments
                b.Solid(g, "Bend_" + std::to_string(i), Shape::Cylinder, {a.x, cy, a.z},
                        {2 * kRoadHalf, h / 2, 2 * kRoadHalf}, kAsphalt, Solidity::None, MapKind::Road);
        }
        const V3 last = c.back();
        b.Solid(g, "TurningCircle", Shape::Cylinder, {last.x, cy, last.z},
                {2 * kTurnRadius, h / 2, 2 * kTurnRadius}, kAsphalt, Solidity::None, MapKind::Road);
        // Where the traffic out of town turns back, clear of the grid road's circle.
        b.Solid(g, "TurningCircleWest", Shape::Cylinder, {kLongRoadTurn, cy, 0},
                {2 * kTurnRadius, h / 2, 2 * kTurnRadius}, kAsphalt, Solidity::None, MapKind::Road);
        CityBuilder::Add(roads, std::move(g));

        // Out on the right-hand lane, round the far circle, back on the other lane, and round the circle a
        // little way out of town.
        std::vector<V3> pts;
        auto offset = [&](std::size_t i, float side) {
            const V3 a = c[i == 0 ? 0 : i - 1], e = c[i + 1 < c.size() ? i + 1 : i];
            const float len = Dist(a, e);
            const V3 dir{(e.x - a.x) / len, 0, (e.z - a.z) / len};
            const V3 right{dir.z, 0, -dir.x};
            return V3{c[i].x + right.x * side, kRoadTop, c[i].z + right.z * side};
        };
        std::size_t first = 0;
        while (first < c.size() && c[first].x < kLongRoadTurn + kUTurnRadius) ++first;
        const V3 end = c.back(), prev = c[c.size() - 2];
        const std::vector<V3> far = UTurn(end, end - prev, kUTurnRadius, kLane, kRoadTop);
        const std::vector<V3> west = UTurn({kLongRoadTurn, 0, 0}, {-1, 0, 0}, kUTurnRadius, kLane, kRoadTop);
        for (std::size_t i = first; i + 2 < c.size(); ++i) pts.push_back(offset(i, kLane));
        pts.insert(pts.end(), far.begin(), far.end());
        for (std::size_t i = c.size() - 2; i-- > first;) pts.push_back(offset(i, -kLane));
        pts.insert(pts.end(), west.begin(), west.end());
        b.Path(paths, "LongRoadPath", "longroad", pts, true);
    }

    // ----- pavements, lots and walking paths -----

    void Pavements(CityBuilder& b, Group& blocks, Group& walks) {
        for (int i = 0; i < kRoads - 1; ++i) {
            for (int j = 0; j < kRoads - 1; ++j) {
                const float x0 = Road(i), z0 = Road(j), cx = x0 + kPitch / 2, cz = z0 + kPitch / 2;
                const std::string id = std::to_string(i) + "_" + std::to_string(j);
                const float pave = kPitch - 2 * kRoadHalf, lot = kPitch - 2 * kKerb;
                // A ring round the lot (not a slab under it, which would only be drawn over).
                const float w = kKerb - kRoadHalf;
                const float sides[4][4] = {{cx, z0 + kRoadHalf + w / 2, pave, w},
                                           {cx, z0 + kPitch - kRoadHalf - w / 2, pave, w},
                                           {x0 + kRoadHalf + w / 2, cz, w, lot},
                                           {x0 + kPitch - kRoadHalf - w / 2, cz, w, lot}};
                for (int k = 0; k < 4; ++k) {
                    b.Solid(
                        blocks, "Pavement_" + id + "_" + "SNWE" [k], Shape::Box,
                        { sides[k][0], kPaveTop - 0.08f, sides[k][1] }, {sides[k][2], 0.16f, sides[k][3]},
                        kPavement, Solidity::None, MapKind::Pavement);
                }
                const bool park = i == 1 && j == 2;
                b.Solid(blocks, "Lot_" + id, Shape::Box, {cx, kPaveTop - 0.08f, cz}, {lot, 0.16f, lot},
                        park ? kGrass : kLot, Solidity::None, park ? MapKind::Ground : MapKind::Pavement);
                // Round the block on the middle of its pavement.
                std::vector<V3> pts;
                const float a0 = x0 + 7, a1 = x0 + kPitch - 7, b0 = z0 + 7, b1 = z0 + kPitch - 7;
                Line(pts, {a0, kPaveTop, b0}, {a1, kPaveTop, b0}, 12);
                Line(pts, {a1, kPaveTop, b0}, {a1, kPaveTop, b1}, 12);
                Line(pts, {a1, kPaveTop, b1}, {a0, kPaveTop, b1}, 12);
                Line(pts, {a0, kPaveTop, b1}, {a0, kPaveTop, b0}, 12);
                b.Path(walks, "Walk_" + id, "walk", pts, true);
            }
        }
        // The pavements on the far sides of the outer roads, broken where the roads run on to their ends.
        const float outer = -kFirstRoad + kRoadHalf + 2, edge = outer + 2;
        std::vector<float> cuts{-edge};
        for (int i = 0; i < kRoads; ++i) {
            cuts.push_back(Road(i) - kRoadHalf);
            cuts.push_back(Road(i) + kRoadHalf);
        }
        cuts.push_back(edge);
        for (float s : {-1.0f, 1.0f}) {
            for (std::size_t k = 0; k + 1 < cuts.size(); k += 2) {
                const float mid = (cuts[k] + cuts[k + 1]) / 2, len = cuts[k + 1] - cuts[k];
                const std::string n = "_" + std::to_string(k / 2);
                b.Solid(blocks, (s < 0 ? "Pavement_South" : "Pavement_North") + n, Shape::Box,
                        {mid, kPaveTop - 0.08f, s * outer}, {len, 0.16f, 4}, kPavement, Solidity::None,
                        MapKind::Pavement);
                b.Solid(blocks, (s < 0 ? "Pavement_West" : "Pavement_East") + n, Shape::Box,
                        {s * outer, kPaveTop - 0.08f, mid}, {4, 0.16f, len}, kPavement, Solidity::None,
                        MapKind::Pavement);
            }
        }
        // The park's own loop and a fountain in its middle.
        const float px = Road(1) + kPitch / 2, pz = Road(2) + kPitch / 2;
        std::vector<V3> loop;
        Arc(loop, {px, kPaveTop, pz}, 22, 0, 2 * kPi, 16, kPaveTop + 0.02f);
        b.Path(walks, "Walk_Park", "walk", loop, true);
        b.Solid(blocks, "Fountain", Shape::Cylinder, {px, 0.4f, pz}, {8, 0.4f, 8}, {0.75f, 0.75f, 0.78f},
                Solidity::Box, MapKind::Building);
        b.Solid(blocks, "FountainWater", Shape::Cylinder, {px, 0.82f, pz}, {7, 0.02f, 7}, {0.3f, 0.5f, 0.8f},
                Solidity::None, MapKind::Scenery);
        reserved_.push_back({Road(1) + kKerb, Road(2) + kKerb, Road(2) - kKerb, Road(3) - kKerb});
        for (int k = 0; k < 14; ++k) {
            const float a = static_cast<float>(k) / 14 * 2 * kPi + 0.2f;
            const float r = k % 2 ? 30 : 14;
            b.Prefab(blocks, "Tree.json", "ParkTree_" + std::to_string(k),
                     {px + r * std::cos(a), kPaveTop, pz + r * std::sin(a)}, 0, MapKind::Tree,
                     {3.2f, 0, 3.2f}, {0.22f, 0.52f, 0.22f});
        }
    }

    void Furniture(CityBuilder& b, Group& street) {
        int lamps = 0, trees = 0;
        for (int axis = 0; axis < 2; ++axis) {
            for (int j = 0; j < kRoads; ++j) {
                for (int i = 0; i < kRoads - 1; ++i) {
                    const float a = Road(i) + kRoadHalf;
                    for (int k = 0; k < 3; ++k) {
                        const float along = a + 15 + 25 * static_cast<float>(k);
                        const float side = (k % 2 ? 1.0f : -1.0f) * (kRoadHalf + 0.8f);
                        // The lamp's arm points along its +z: turn it towards the road.
                        const V3 at = axis == 0 ? V3{along, kPaveTop, Road(j) + side}
                                                : V3{Road(j) + side, kPaveTop, along};
                        const float yaw =
                            axis == 0 ? (side > 0 ? 180.0f : 0.0f) : (side > 0 ? -90.0f : 90.0f);
                        if (!Blocked(at)) {
                            b.Prefab(street, "StreetLamp.json", "Lamp_" + std::to_string(lamps++), at, yaw,
                                     MapKind::Lamp, {0.8f, 0, 0.8f}, {1, 0.95f, 0.6f});
                        }
                    }
                    for (int k = 0; k < 2; ++k) {
                        const float along = a + 27.5f + 25 * static_cast<float>(k);
                        for (float s : {-1.0f, 1.0f}) {
                            const float side = s * (kKerb - 1.3f);
                            const V3 at = axis == 0 ? V3{along, kPaveTop, Road(j) + side}
                                                    : V3{Road(j) + side, kPaveTop, along};
                            if (Blocked(at)) continue;
                            b.Prefab(street, "Tree.json", "Tree_" + std::to_string(trees++), at, 0,
                                     MapKind::Tree, {3.2f, 0, 3.2f}, {0.22f, 0.52f, 0.22f});
                        }
                    }
                }
            }
        }
    }

    // Outside the grid (beyond the outer pavements) nothing is planted.
    static bool Blocked(V3 p) {
        const float lim = -kFirstRoad + kRoadHalf + 4;
        return std::fabs(p.x) > lim || std::fabs(p.z) > lim;
    }

    // ----- buildings -----

    void Building(CityBuilder& b, Group& g, const std::string& name, V3 base, V3 size, Rgb color) {
        Json& o = b.Solid(g, name, Shape::Box, {base.x, base.y + size.y / 2, base.z}, size, color,
                          Solidity::Box, MapKind::Building);
        // A darker cornice, in the building's unit space.
        const Rgb cap{color.r * 0.7f, color.g * 0.7f, color.b * 0.7f};
        o["children"] = Json::array(
            {{{"name", "Cornice"},
              {"position", Vec({0, 0.5f, 0})},
              {"scale", Vec({1 + 0.6f / size.x, 0.5f / size.y, 1 + 0.6f / size.z})},
              {"components",
               {{{"type", "MeshRenderer"}, {"primitive", "Box"}, {"material", {{"color", Color(cap)}}}},
                {{"type", "BoxCollider"}}}}}});
    }

    void FillBlock(CityBuilder& b, Group& g, int i, int j) {
        static const Rgb palette[] = {{0.78f, 0.72f, 0.62f}, {0.65f, 0.45f, 0.38f}, {0.55f, 0.6f, 0.68f},
                                      {0.85f, 0.82f, 0.75f}, {0.45f, 0.5f, 0.55f},  {0.72f, 0.58f, 0.42f},
                                      {0.6f, 0.68f, 0.6f},   {0.8f, 0.65f, 0.6f},   {0.5f, 0.55f, 0.75f},
                                      {0.9f, 0.88f, 0.8f}};
        const float x0 = Road(i) + kKerb, z0 = Road(j) + kKerb, lot = kPitch - 2 * kKerb;
        const int nx = rng_.Int(2, 3), nz = rng_.Int(2, 3);
        const float cw = lot / static_cast<float>(nx), cd = lot / static_cast<float>(nz);
        // Taller towards the middle of town.
        const float centre = std::sqrt((x0 + lot / 2) * (x0 + lot / 2) + (z0 + lot / 2) * (z0 + lot / 2));
        const float maxH = centre < 100 ? 46 : 26;
        int n = 0;
        for (int a = 0; a < nx; ++a) {
            for (int c = 0; c < nz; ++c) {
                const bool inner = a > 0 && a < nx - 1 && c > 0 && c < nz - 1;
                if (inner) continue;  // a courtyard
                const float m = 2;
                const Rect r{x0 + cw * static_cast<float>(a) + m, z0 + cd * static_cast<float>(c) + m,
                             x0 + cw * static_cast<float>(a + 1) - m,
                             z0 + cd * static_cast<float>(c + 1) - m};
                bool clash = false;
                for (const Rect& q : reserved_) clash = clash || q.Overlaps(r);
                if (clash) continue;
                const float w = (r.x1 - r.x0) * rng_.Range(0.75f, 1.0f),
                            d = (r.z1 - r.z0) * rng_.Range(0.75f, 1.0f);
                // Pushed to the street side of the cell.
                const float bx = a == 0 ? r.x0 + w / 2 : (a == nx - 1 ? r.x1 - w / 2 : (r.x0 + r.x1) / 2);
                const float bz = c == 0 ? r.z0 + d / 2 : (c == nz - 1 ? r.z1 - d / 2 : (r.z0 + r.z1) / 2);
                Rgb col = palette[rng_.Int(0, 9)];
                const float jitter = rng_.Range(-0.05f, 0.05f);
                col = {col.r + jitter, col.g + jitter, col.b + jitter};
                Building(
                    b, g,
                    "Building_" + std::to_string(i) + "_" + std::to_string(j) + "_" + std::to_string(n++),
                    {bx, kPaveTop, bz}, {w, rng_.Range(8, maxH), d}, col);
            }
        }
    }

    // ----- the named places in town -----

    void Wall(CityBuilder& b, Group& g, const std::string& name, V3 from, V3 to, float height, float thick,
              Rgb c) {
        const V3 mid{(from.x + to.x) / 2, kPaveTop + height / 2, (from.z + to.z) / 2};
        b.Solid(g, name, Shape::Box, mid, {thick, height, Dist(from, to) + thick}, c, Solidity::Box,
                MapKind::Wall, YawOf(from, to));
    }

    void Special(CityBuilder& b, Group& blocks, Group& buildings, Group& sites) {
        (void)blocks;
        FootballGround(b, sites);
        ZombieArena(b, sites);
        // Clothes shop on the corner north-east of the central junction, its door on the north-south road.
        const Rect shop{kKerb + 1, kKerb + 1, kKerb + 25, kKerb + 21};
        reserved_.push_back(shop);
        Building(b, buildings, "ClothesShop", {(shop.x0 + shop.x1) / 2, kPaveTop, (shop.z0 + shop.z1) / 2},
                 {shop.x1 - shop.x0, 9, shop.z1 - shop.z0}, {0.85f, 0.45f, 0.65f});
        b.Solid(buildings, "ClothesShopSign", Shape::Box, {shop.x0 - 0.3f, 6.5f, (shop.z0 + shop.z1) / 2},
                {0.3f, 1.5f, 12}, {1, 0.6f, 0.85f}, Solidity::Box, MapKind::Scenery, 0, {0.6f, 0.2f, 0.45f});
        // Weapon shop south-west of the junction.
        const Rect guns{-kKerb - 22, -kKerb - 20, -kKerb - 1, -kKerb - 1};
        reserved_.push_back(guns);
        Building(b, buildings, "WeaponShop", {(guns.x0 + guns.x1) / 2, kPaveTop, (guns.z0 + guns.z1) / 2},
                 {guns.x1 - guns.x0, 8, guns.z1 - guns.z0}, {0.35f, 0.37f, 0.3f});
        b.Solid(buildings, "WeaponShopSign", Shape::Box, {guns.x1 + 0.3f, 6, (guns.z0 + guns.z1) / 2},
                {0.3f, 1.5f, 10}, {0.9f, 0.2f, 0.15f}, Solidity::Box, MapKind::Scenery, 0,
                {0.5f, 0.08f, 0.05f});
        // A car park south of the weapon shop, on the player's way from the start.
        reserved_.push_back({-kKerb - 24, -kKerb - 56, -kKerb - 1, -kKerb - 24});
        // The garage south-east of the junction, open towards the east-west road.
        const float gx = 30, gz = -kKerb - 12;
        const Rect garage{gx - 12, gz - 11, gx + 12, -kKerb};
        reserved_.push_back(garage);
        Group gar = b.MakeGroup("RepairGarage", {gx, 0, gz});
        const Rgb gc{0.55f, 0.57f, 0.62f};
        Wall(b, gar, "BackWall", {gx - 10, 0, gz - 10}, {gx + 10, 0, gz - 10}, 6, 0.6f, gc);
        Wall(b, gar, "LeftWall", {gx - 10, 0, gz - 10}, {gx - 10, 0, gz + 8}, 6, 0.6f, gc);
        Wall(b, gar, "RightWall", {gx + 10, 0, gz - 10}, {gx + 10, 0, gz + 8}, 6, 0.6f, gc);
        b.Solid(gar, "Roof", Shape::Box, {gx, kPaveTop + 6.2f, gz - 1}, {21, 0.4f, 19}, {0.4f, 0.42f, 0.45f},
                Solidity::Box, MapKind::Building);
        CityBuilder::Add(buildings, std::move(gar));
        b.Site(sites, "RepairPoint", {gx, kPaveTop, gz - 2});
        // Police station in the block north of the football ground, with its yard.
        const float px = Road(3) + 30, pz = Road(2) + 30;
        reserved_.push_back({px - 21, pz - 21, px + 40, pz + 21});
        Building(b, buildings, "PoliceStation", {px, kPaveTop, pz + 8}, {40, 12, 22}, {0.3f, 0.38f, 0.6f});
        for (int k = 0; k < 3; ++k)
            policeYard_.push_back({px - 12 + 12 * static_cast<float>(k), kPaveTop, pz - 12});
        // Bus depot in the south-west block: a bay for the bus on offer, an office and the unlock point.
        const float dx = Road(0) + 45, dz = Road(0) + 30;
        reserved_.push_back({dx - 30, dz - 21, dx + 30, dz + 22});
        Group depot = b.MakeGroup("BusDepot", {dx, 0, dz});
        b.Solid(depot, "Office", Shape::Box, {dx - 20, kPaveTop + 3, dz + 12}, {16, 6, 10},
                {0.8f, 0.75f, 0.4f}, Solidity::Box, MapKind::Building);
        for (int k = 0; k < 3; ++k) {
            const float bx = dx - 4 + 9 * static_cast<float>(k);
            b.Solid(depot, "BayLine_" + std::to_string(k), Shape::Box, {bx - 4.5f, kPaveTop, dz},
                    {0.2f, 2 * kPaint, 16}, kWhite, Solidity::None, MapKind::Marking);
            b.Site(depot, "BusBay_" + std::to_string(k + 1), {bx, kPaveTop, dz}, 180);
        }
        b.Site(depot, "VehicleUnlockPoint", {dx - 10, kPaveTop, dz - 2});
        CityBuilder::Add(sites, std::move(depot));
    }

    void FootballGround(CityBuilder& b, Group& sites) {
        const float cx = Road(3) + kPitch / 2, cz = Road(1) + kPitch / 2;
        const float hx = 33, hz = 25;  // half sizes inside the walls
        reserved_.push_back({cx - 36, cz - 36, cx + 36, cz + 36});
        Group g = b.MakeGroup("FootballGround", {cx, 0, cz});
        const float pitchTop = kPaveTop + 0.09f;
        b.Solid(g, "Pitch", Shape::Box, {cx, pitchTop - 0.08f, cz}, {2 * hx, 0.16f, 2 * hz},
                {0.25f, 0.6f, 0.25f}, Solidity::None, MapKind::Ground);
        b.Solid(g, "HalfwayLine", Shape::Box, {cx, pitchTop, cz}, {0.3f, 2 * kPaint, 2 * hz - 2}, kWhite,
                Solidity::None, MapKind::Marking);
        b.Solid(g, "CentreCircle", Shape::Cylinder, {cx, pitchTop, cz}, {4, kPaint, 4}, kWhite,
                Solidity::None, MapKind::Marking);
        const Rgb wc{0.75f, 0.75f, 0.8f};
        const float wh = 3;
        Wall(b, g, "WallSouth", {cx - hx, 0, cz - hz}, {cx + hx, 0, cz - hz}, wh, 1, wc);
        Wall(b, g, "WallWest", {cx - hx, 0, cz - hz}, {cx - hx, 0, cz + hz}, wh, 1, wc);
        Wall(b, g, "WallEast", {cx + hx, 0, cz - hz}, {cx + hx, 0, cz + hz}, wh, 1, wc);
        // The north wall has the entrance in its middle.
        Wall(b, g, "WallNorthWest", {cx - hx, 0, cz + hz}, {cx - 6, 0, cz + hz}, wh, 1, wc);
        Wall(b, g, "WallNorthEast", {cx + 6, 0, cz + hz}, {cx + hx, 0, cz + hz}, wh, 1, wc);
        for (int side = 0; side < 2; ++side) {
            const float s = side == 0 ? -1.0f : 1.0f;
            const float gx = cx + s * (hx - 2);
            Group goal = b.MakeGroup("Goal_" + std::to_string(side + 1), {gx, 0, cz});
            const Rgb post{1, 1, 1};
            b.Solid(goal, "PostLeft", Shape::Box, {gx, kPaveTop + 1.5f, cz - 4}, {0.3f, 3, 0.3f}, post,
                    Solidity::Box, MapKind::Wall);
            b.Solid(goal, "PostRight", Shape::Box, {gx, kPaveTop + 1.5f, cz + 4}, {0.3f, 3, 0.3f}, post,
                    Solidity::Box, MapKind::Wall);
            b.Solid(goal, "Crossbar", Shape::Box, {gx, kPaveTop + 3, cz}, {0.3f, 0.3f, 8.3f}, post,
                    Solidity::Box, MapKind::Wall);
            b.Solid(goal, "Net", Shape::Box, {gx + s * 1.6f, kPaveTop + 1.5f, cz}, {0.1f, 3, 8},
                    {0.85f, 0.85f, 0.9f}, Solidity::Box, MapKind::Wall);
            // Where a ball counts as in the goal.
            b.Site(goal, "GoalTrigger", {gx + s * 0.9f, kPaveTop + 1.5f, cz});
            CityBuilder::Add(g, std::move(goal));
        }
        b.Site(g, "BallSpawn", {cx, kPaveTop + 1, cz});
        b.Site(g, "PlayerSpawn", {cx - 12, kPaveTop, cz}, 90);
        b.Site(g, "PoliceSpawn_1", {cx + 12, kPaveTop, cz - 6}, -90);
        b.Site(g, "PoliceSpawn_2", {cx + 12, kPaveTop, cz + 6}, -90);
        b.Site(g, "ExitPoint", {cx, kPaveTop, cz + hz + 6});
        b.Site(g, "EntryPoint", {cx, kPaveTop, cz + hz + 3});
        CityBuilder::Add(sites, std::move(g));
    }

    void ZombieArena(CityBuilder& b, Group& sites) {
        const float cx = Road(0) + kPitch / 2, cz = Road(3) + kPitch / 2;
        const float h = 30;
        reserved_.push_back({cx - 36, cz - 36, cx + 36, cz + 36});
        Group g = b.MakeGroup("ZombieArena", {cx, 0, cz});
        const Rgb wc{0.42f, 0.36f, 0.32f};
        b.Solid(g, "Floor", Shape::Box, {cx, kPaveTop + 0.01f, cz}, {2 * h, 0.16f, 2 * h},
                {0.42f, 0.38f, 0.3f}, Solidity::None, MapKind::Ground);
        b.footprints.back().surface = Surface::Dirt;  // a beaten-earth floor
        Wall(b, g, "WallNorth", {cx - h, 0, cz + h}, {cx + h, 0, cz + h}, 5, 1, wc);
        Wall(b, g, "WallWest", {cx - h, 0, cz - h}, {cx - h, 0, cz + h}, 5, 1, wc);
        Wall(b, g, "WallEast", {cx + h, 0, cz - h}, {cx + h, 0, cz + h}, 5, 1, wc);
        Wall(b, g, "WallSouthWest", {cx - h, 0, cz - h}, {cx - 4, 0, cz - h}, 5, 1, wc);
        Wall(b, g, "WallSouthEast", {cx + 4, 0, cz - h}, {cx + h, 0, cz - h}, 5, 1, wc);
        // The gate stays shut: the arena puts the player inside when the offer is taken.
        b.Solid(g, "Gate", Shape::Box, {cx, kPaveTop + 2, cz - h}, {7, 4, 0.4f}, {0.25f, 0.25f, 0.25f},
                Solidity::Box, MapKind::Wall);
        b.Site(g, "GateTrigger", {cx, kPaveTop, cz - h - 4});
        b.Site(g, "InsidePoint", {cx, kPaveTop, cz - h + 6});
        b.Site(g, "OutsidePoint", {cx, kPaveTop, cz - h - 7}, 180);
        for (int k = 0; k < 12; ++k) {
            const float a = static_cast<float>(k) / 12 * 2 * kPi;
            b.Site(g, "ZombieSpawn_" + std::to_string(k + 1),
                   {cx + 24 * std::cos(a), kPaveTop, cz + 6 + 20 * std::sin(a)});
        }
        CityBuilder::Add(sites, std::move(g));
    }

    // ----- the railway -----

    void Railway(CityBuilder& b, Group& city, Group& sites) {
        Group g = b.MakeGroup("Railway", {});
        // The centre line, anticlockwise from the middle of the south side.
        std::vector<V3> c;
        const float s = kRailHalf - kRailCorner, y = 0.18f;
        const V3 corners[4] = {{s, y, -s}, {s, y, s}, {-s, y, s}, {-s, y, -s}};
        const V3 straights[4][2] = {{{-s, y, -kRailHalf}, {s, y, -kRailHalf}},
                                    {{kRailHalf, y, -s}, {kRailHalf, y, s}},
                                    {{s, y, kRailHalf}, {-s, y, kRailHalf}},
                                    {{-kRailHalf, y, s}, {-kRailHalf, y, -s}}};
        std::vector<V3> pts;
        for (int k = 0; k < 4; ++k) {
            Line(pts, straights[k][0], straights[k][1], 12);
            Arc(pts, corners[k], kRailCorner, -kPi / 2 + static_cast<float>(k) * kPi / 2,
                static_cast<float>(k) * kPi / 2, 6, y);
        }
        // Track pieces between turn points (straights whole, curves in short chords).
        std::vector<V3> knots;
        for (int k = 0; k < 4; ++k) {
            knots.push_back(straights[k][0]);
            for (int q = 0; q <= 6; ++q) {
                const float a =
                    -kPi / 2 + static_cast<float>(k) * kPi / 2 + static_cast<float>(q) / 6 * kPi / 2;
                knots.push_back(
                    {corners[k].x + kRailCorner * std::cos(a), y, corners[k].z + kRailCorner * std::sin(a)});
            }
        }
        const Rgb ballast{0.45f, 0.42f, 0.38f}, rail{0.55f, 0.55f, 0.58f};
        for (std::size_t i = 0; i < knots.size(); ++i) {
            const V3 a = knots[i], e = knots[(i + 1) % knots.size()];
            const float len = Dist(a, e);
            if (len < 0.5f) continue;
            const float yaw = YawOf(a, e);
            const V3 mid{(a.x + e.x) / 2, 0, (a.z + e.z) / 2};
            const V3 right{(e.z - a.z) / len, 0, -(e.x - a.x) / len};
            const std::string n = std::to_string(i);
            // The bed's top (0.1 m) stays clear of the long road's paint where the road crosses the line.
            b.Solid(g, "Ballast_" + n, Shape::Box, {mid.x, 0.04f, mid.z}, {3.4f, 0.12f, len + 0.6f}, ballast,
                    Solidity::None, MapKind::Rail, yaw);
            for (float side : {-0.75f, 0.75f}) {
                b.Solid(g, (side < 0 ? "RailL_" : "RailR_") + n, Shape::Box,
                        {mid.x + right.x * side, 0.13f, mid.z + right.z * side}, {0.12f, 0.1f, len + 0.15f},
                        rail, Solidity::None, MapKind::Rail, yaw);
            }
        }
        // The railway kit's track and the waypoint path over the same points.
        Json& railPath = b.Path(g, "RailPath", "rail", pts, true);
        Json railPoints = Json::array();
        for (const V3& p : pts) railPoints.push_back(Vec(p));
        railPath["components"].push_back({{"type", "RailPath"}, {"points", railPoints}, {"loop", true}});
        // The station on the north side, its platform south of the track.
        Group st = b.MakeGroup("Station", {0, 0, kRailHalf - 6});
        const Rgb stone{0.7f, 0.68f, 0.64f};
        b.Solid(st, "Platform", Shape::Box, {0, 0.5f, kRailHalf - 5}, {70, 1, 5}, stone, Solidity::Box,
                MapKind::Building);
        b.Solid(st, "PlatformRamp", Shape::Ramp, {38, 0.5f, kRailHalf - 5}, {5, 1, 6}, stone, Solidity::Ramp,
                MapKind::Building, -90);
        b.Solid(st, "Shelter", Shape::Box, {0, 4.3f, kRailHalf - 5.5f}, {40, 0.3f, 4.5f},
                {0.55f, 0.2f, 0.18f}, Solidity::Box, MapKind::Scenery);
        for (int k = 0; k < 5; ++k)
            b.Solid(st, "Pillar_" + std::to_string(k), Shape::Box,
                    {-18 + 9 * static_cast<float>(k), 2.6f, kRailHalf - 7}, {0.3f, 3.2f, 0.3f},
                    {0.3f, 0.3f, 0.32f}, Solidity::Box, MapKind::Wall);
        // Beside the forecourt, not on it.
        b.Solid(st, "StationHouse", Shape::Box, {-34, 4, kRailHalf - 14}, {24, 8, 10}, {0.75f, 0.55f, 0.4f},
                Solidity::Box, MapKind::Building);
        b.Site(st, "TrainSpawn", {kTrainAt, 0.18f, kRailHalf}, -90);
        b.Site(st, "StopPoint", {0, 0.18f, kRailHalf}, 90);
        b.Site(st, "BoardingPoint", {0, 1, kRailHalf - 4});
        CityBuilder::Add(sites, std::move(st));
        CityBuilder::Add(city, std::move(g));
    }

    // ----- parked vehicles -----

    void ParkedVehicles(CityBuilder& b, Group& g) {
        struct Parked {
            const char* prefab;
            const char* name;
            V3 at;
            float yaw;
            V3 size;  // width, height, length for the map
            Rgb colour;
        };
        const Rgb blue{0.2f, 0.45f, 0.8f}, red{0.55f, 0.1f, 0.12f}, yellow{0.95f, 0.78f, 0.1f},
            white{0.92f, 0.92f, 0.95f};
        const float y = kPaveTop;
        const Parked parked[] = {
            // The car park by the start.
            {"Hatchback.json", "Hatchback", {-16, y, -36}, 90, {1.7f, 1.6f, 3.8f}, blue},
            {"Sedan.json", "Sedan", {-16, y, -42}, 90, {1.8f, 1.6f, 4.5f}, red},
            {"Sedan.json", "StrangerCar", {-16, y, -48}, 90, {1.8f, 1.6f, 4.5f}, red},
            {"Motorbike.json", "Motorbike", {-15, y, -54}, 90, {0.4f, 1, 2.1f}, {0.1f, 0.1f, 0.12f}},
            // The station forecourt.
            {"Taxi.json", "Taxi", {10, kRoadTop, 206}, 180, {1.8f, 1.6f, 4.5f}, yellow},
            {"AutoRickshaw.json",
             "AutoRickshaw",
             {-10, kRoadTop, 206},
             180,
             {1.4f, 1.8f, 2.7f},
             {0.15f, 0.55f, 0.2f}},
            {"Motorbike.json", "HiddenBike", {-52, kRoadTop, 224}, 0, {0.4f, 1, 2.1f}, {0.1f, 0.1f, 0.12f}},
            // Beside the police station, and the bus on offer at the depot.
            {"PoliceCar.json", "PoliceCar", {Road(3) + 58, y, Road(2) + 18}, 180, {1.8f, 1.6f, 4.6f}, white},
            {"Bus.json", "Bus", {Road(0) + 41, y, Road(0) + 30}, 180, {2.5f, 3, 11}, {0.2f, 0.55f, 0.3f}},
            // In the park.
            {"Hatchback.json", "HiddenCar", {Road(1) + 15, y, Road(2) + 75}, 45, {1.7f, 1.6f, 3.8f}, blue},
            {"Bicycle.json",
             "Bicycle",
             {Road(1) + 70, y, Road(2) + 15},
             0,
             {0.4f, 1, 1.75f},
             {0.2f, 0.6f, 0.85f}},
        };
        for (const Parked& p : parked) {
            Json& o = b.Prefab(g, "city/vehicles/" + std::string(p.prefab), p.name, p.at, p.yaw,
                               MapKind::Building, {p.size.x, 0, p.size.z}, p.colour);
            (void)o;
        }
        // The train waits at the platform, facing west along the track's run; the locomotive follows the
        // railway's track and stops at the station.
        Json& train = b.Prefab(g, "city/vehicles/Train.json", "Train", {kTrainAt, 0.18f, kRailHalf}, -90,
                               MapKind::Building, {3, 0, 14}, {0.75f, 0.15f, 0.12f});
        train["overrides"] = TrainOverrides("City/Railway/RailPath", "City/Sites/Station/StopPoint");
    }

    // ----- the parks outside town -----

    // ----- the world's bounds -----

    // Nothing drives or walks off the world: a wall round the ground's edge, and a crash barrier round
    // the far side of the long road's turning circle, where the road ends in the open.
    void WorldBounds(CityBuilder& b, Group& city) {
        Group g = b.MakeGroup("Bounds", {});
        const float in = 2, h = 3, thick = 1;
        const Rgb edge{0.55f, 0.53f, 0.5f};
        const float w = kWorldWest + in, e = kWorldEast - in, so = kWorldSouth + in, no = kWorldNorth - in;
        Wall(b, g, "EdgeNorth", {w, 0, no}, {e, 0, no}, h, thick, edge);
        Wall(b, g, "EdgeSouth", {w, 0, so}, {e, 0, so}, h, thick, edge);
        Wall(b, g, "EdgeWest", {w, 0, so}, {w, 0, no}, h, thick, edge);
        Wall(b, g, "EdgeEast", {e, 0, so}, {e, 0, no}, h, thick, edge);

        const V3 end = longRoad_.back(), prev = longRoad_[longRoad_.size() - 2];
        const float len = Dist(prev, end);
        const V3 ahead{(end.x - prev.x) / len, 0, (end.z - prev.z) / len};
        const V3 side{ahead.z, 0, -ahead.x};
        const float r = kTurnRadius + 3;  // clear of the circle's edge
        // Five segments of a half ring in front of the circle, from one side round the far end to the other.
        const int pieces = 5;
        for (int k = 0; k < pieces; ++k) {
            auto at = [&](int i) {
                const float a = kPi * static_cast<float>(i) / pieces;  // 0: one side, pi: the other
                return end + side * (r * std::cos(a)) + ahead * (r * std::sin(a));
            };
            Wall(b, g, "LongRoadBarrier_" + std::to_string(k), at(k), at(k + 1), 1.2f, 0.6f,
                 {0.85f, 0.2f, 0.2f});
        }
        CityBuilder::Add(city, std::move(g));
    }

    // ----- points for the jobs, the police and the start -----

    void Sites(CityBuilder& b, Group& sites) {
        b.Site(sites, "PlayerStart", start_);
        Group pick = b.MakeGroup("PassengerPickUps", {});
        const V3 pickups[] = {{Road(2) + 7.5f, kPaveTop, Road(3) - 30},
                              {Road(1) - 30, kPaveTop, Road(1) + 7.5f},
                              {Road(3) + 30, kPaveTop, Road(3) - 7.5f},
                              {Road(4) - 7.5f, kPaveTop, Road(1) + 40}};
        for (std::size_t k = 0; k < std::size(pickups); ++k)
            b.Site(pick, "PickUp_" + std::to_string(k + 1), pickups[k]);
        CityBuilder::Add(sites, std::move(pick));
        Group drop = b.MakeGroup("PassengerDropOffs", {});
        const V3 drops[] = {
            {Road(0) + 7.5f, kPaveTop, Road(2) + 40}, {Road(3) - 40, kPaveTop, Road(0) + 7.5f},
            {Road(2) - 7.5f, kPaveTop, Road(4) - 20}, {Road(4) - 7.5f, kPaveTop, Road(3) + 40},
            {Road(1) + 40, kPaveTop, Road(4) - 7.5f}, {Road(2) + 20, kPaveTop, Road(0) - 7.5f}};
        for (std::size_t k = 0; k < std::size(drops); ++k)
            b.Site(drop, "DropOff_" + std::to_string(k + 1), drops[k]);
        CityBuilder::Add(sites, std::move(drop));
        // On the pavement outside each shop door.
        b.Site(sites, "ClothesShopEntrance", {kKerb - 2, kPaveTop, kKerb + 11}, -90);
        b.Site(sites, "Wardrobe", {kKerb - 2, kPaveTop, kKerb + 17}, -90);
        b.Site(sites, "WeaponShopEntrance", {-kKerb + 2, kPaveTop, -kKerb - 10.5f}, 90);
        // Police cars come in from the ends of the town.
        Group police = b.MakeGroup("PoliceCarSpawns", {});
        for (std::size_t k = 0; k < policeYard_.size(); ++k)
            b.Site(police, "PoliceCarSpawn_" + std::to_string(k + 1), policeYard_[k], 180);
        const V3 spawns[] = {{-kStubEnd + 6, kRoadTop, Road(1) - kLane},
                             {Road(3) + kLane, kRoadTop, -kStubEnd + 6},
                             {Road(1) - kLane, kRoadTop, kStubEnd - 6},
                             {kStubEnd - 6, kRoadTop, Road(3) + kLane}};
        for (std::size_t k = 0; k < std::size(spawns); ++k)
            b.Site(police, "PoliceCarSpawn_" + std::to_string(policeYard_.size() + k + 1), spawns[k]);
        CityBuilder::Add(sites, std::move(police));
        b.Site(sites, "LongRoadEnd", longRoad_.back());
        ModeSpawns(b, sites);
    }

    // Where each game mode puts the player (and the vehicle it is given): on open road, pavement or apron
    // just short of the activity's entrance, the player beside the vehicle's driver door.
    void ModeSpawns(CityBuilder& b, Group& sites) {
        Group g = b.MakeGroup("ModeSpawns", {});
        struct Spawn {
            std::string mode;
            V3 player;
            float playerYaw;
            bool vehicle;
            V3 at;
            float yaw;
        };
        std::vector<Spawn> spawns = {
            // On foot on the pavement in front of the arena's gate.
            {"ZombieArena", {Road(0) + 50, kPaveTop, Road(3) + 7}, 0, false, {}, 0},
            // A car in the westbound lane north of the football ground, its entrance ahead on the left; the
            // player in the road at its driver's door, facing it.
            {"FootballArena",
             {Road(3) + 65, kRoadTop, kLane - 2},
             0,
             true,
             {Road(3) + 65, kRoadTop, kLane},
             -90},
            // On the station platform's west end, facing the train.
            {"RailRush", {-31, 1, kRailHalf - 5}, -90, false, {}, 0},
        };
        for (const ParkSpawn& p : ParkSpawns())
            spawns.push_back({p.mode, p.player, p.playerYaw, true, p.vehicle, p.vehicleYaw});
        for (const Spawn& s : spawns) {
            Group m = b.MakeGroup(s.mode, {});
            b.Site(m, "PlayerSpawn", s.player, s.playerYaw);
            if (s.vehicle) b.Site(m, "VehicleSpawn", s.at, s.yaw);
            CityBuilder::Add(g, std::move(m));
        }
        CityBuilder::Add(sites, std::move(g));
    }
};

}  // namespace

CityData BuildCity(std::uint64_t seed) {
    return Layout(seed).Build();
}

}  // namespace citygen
