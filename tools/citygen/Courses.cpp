// The parks outside town. Each course is built along a straight track of decks raised off the apron:
// ramps up and down, kickers before gaps, humps, narrowings and blocks to ride round, so that a rider who
// takes it carefully gets through and one who does not ends up on the apron below.
//
// West park, heading north: "RampStunt" (decks 5 m up, 6 m wide, gaps of 6 and 8 m) and the harder
// "RampStunt_2" (7 m up, 5 m then 3.5 m wide, gaps of 8 and 10 m, blocks to ride round). Falling to the
// apron is well below `fallDistance` of the checkpoint last taken.
//
// South park, heading east between side walls, each closed by a boom until it is started: Stunt_1 (car)
// jumps one wide gap, Stunt_2 (bike) two smaller ones and a row of humps, Stunt_3 (car) crosses a chasm
// on the shuttle, Stunt_4 (car) rides the lift up a tower and comes down over a gap. The pits under the
// gaps open to the apron through a gap in the north wall, so a car that falls in can drive out.
#include <cmath>
#include <string>
#include <vector>

#include "Courses.h"
#include "SceneRef.h"

namespace citygen {

namespace {

constexpr float kApronTop = 0.03f;
constexpr float kTile = 30;  // largest side of an apron tile or a deck piece
const Rgb kDeck{0.55f, 0.45f, 0.35f};
const Rgb kRampColour{0.85f, 0.55f, 0.15f};
const Rgb kWallColour{0.85f, 0.2f, 0.2f};
const Rgb kBlockColour{0.9f, 0.85f, 0.2f};

Json Trigger(V3 size, V3 center) {
    return {{"type", "BoxCollider"}, {"isTrigger", true}, {"size", Vec(size)}, {"center", Vec(center)}};
}

Rgb operator*(Rgb c, float s) {
    return {c.r * s, c.g * s, c.b * s};
}

// A box of scenery at a position in its parent's frame.
Json LocalBox(const std::string& name, V3 at, V3 scale, Rgb colour) {
    return {{"name", name},
            {"position", Vec(at)},
            {"scale", Vec(scale)},
            {"components",
             {{{"type", "MeshRenderer"},
               {"primitive", "Box"},
               {"material", {{"color", Color(colour)}, {"emission", Color(colour * 0.4f)}}}},
              {{"type", "BoxCollider"}}}}};
}

Json MapIcon(Rgb colour) {
    return {{"name", "MapIcon"},
            {"components",
             {{{"type", "MinimapItem"},
               {"icon", "star"},
               {"color", Color(colour)},
               {"highlightColor", Color({1, 0.85f, 0.1f})},
               {"size", 1.0f},
               {"clampToBorder", false},
               {"order", 3}}}}};
}

// A straight track from `start` (on the apron) along a compass heading: `along` metres ahead, `across`
// metres to the right, `up` metres over the apron.
struct Track {
    CityBuilder& b;
    Group& g;
    V3 start;
    float yaw;  // 0: north, 90: east

    V3 Ahead() const {
        const float a = yaw * 3.14159265f / 180.0f;
        return {std::sin(a), 0, std::cos(a)};
    }
    V3 Right() const {
        const V3 f = Ahead();
        return {f.z, 0, -f.x};
    }
    V3 At(float along, float across = 0, float up = 0) const {
        return start + Ahead() * along + Right() * across + V3{0, up, 0};
    }

    // A solid deck from `from` to `to` ahead, `width` across, its top `height` over the apron, in pieces of
    // at most kTile (the quality levels that fog by corner would haze one long box whole).
    void Deck(const std::string& name, float from, float to, float width, float height, float across = 0) {
        const int n = static_cast<int>(std::ceil((to - from) / kTile));
        const float piece = (to - from) / static_cast<float>(n);
        for (int i = 0; i < n; ++i) {
            const float a = from + piece * static_cast<float>(i);
            b.Solid(g, n == 1 ? name : name + "_" + std::to_string(i + 1), Shape::Box,
                    At(a + piece / 2, across, height / 2), {width, height, piece}, kDeck, Solidity::Box,
                    MapKind::Road, yaw);
        }
    }
    // A wedge from `from` to `to`, rising by `rise` from `base` (falling when `down`).
    Json& Ramp(const std::string& name, float from, float to, float width, float base, float rise,
               bool down = false, float across = 0) {
        return b.Solid(g, name, Shape::Ramp, At((from + to) / 2, across, base + rise / 2),
                       {width, rise, to - from}, kRampColour, Solidity::Ramp, MapKind::Building,
                       down ? yaw + 180 : yaw);
    }
    // A hump on a deck: up over `length` / 2 and down again.
    void Hump(const std::string& name, float at, float length, float width, float base, float rise) {
        Ramp(name + "_Up", at, at + length / 2, width, base, rise);
        Ramp(name + "_Down", at + length / 2, at + length, width, base, rise, true);
    }
    // A block standing on a deck, to be ridden round.
    void Block(const std::string& name, float at, float across, float base, V3 size) {
        b.Solid(g, name, Shape::Box, At(at, across, base + size.y / 2), size, kBlockColour, Solidity::Box,
                MapKind::Wall, yaw);
    }
    // A wall along the track's side from `from` to `to`.
    void Wall(const std::string& name, float from, float to, float across, float height) {
        b.Solid(g, name, Shape::Box, At((from + to) / 2, across, height / 2), {0.6f, height, to - from},
                kWallColour, Solidity::Box, MapKind::Wall, yaw);
    }
    // A gate of two posts and a banner across the track, solid like any other street furniture (the
    // posts stand beside the deck, the banner over the rider's head).
    void Arch(Group& into, const std::string& name, float at, float up, float width, Rgb colour) const {
        for (int s : {-1, 1})
            b.Solid(into, name + (s < 0 ? "_PostLeft" : "_PostRight"), Shape::Box,
                    At(at, s * (width / 2 + 0.3f), up + 2), {0.3f, 4, 0.3f}, colour, Solidity::Box,
                    MapKind::Scenery, yaw, colour * 0.5f);
        b.Solid(into, name + "_Banner", Shape::Box, At(at, 0, up + 4.2f), {width + 0.9f, 0.6f, 0.2f}, colour,
                Solidity::Box, MapKind::Scenery, yaw, colour * 0.5f);
    }
};

// A park's apron, drawn as tiles of at most kTile a side: the quality levels that fog by corner would fog
// one box hundreds of metres across whole, even where the player stands on it.
void Apron(CityBuilder& b, Group& g, V3 centre, float sizeX, float sizeZ, Rgb color, Surface surface) {
    const int nx = static_cast<int>(std::ceil(sizeX / kTile));
    const int nz = static_cast<int>(std::ceil(sizeZ / kTile));
    const float tx = sizeX / static_cast<float>(nx), tz = sizeZ / static_cast<float>(nz);
    for (int i = 0; i < nx; ++i)
        for (int j = 0; j < nz; ++j) {
            const V3 at{centre.x - sizeX / 2 + tx * (static_cast<float>(i) + 0.5f), centre.y,
                        centre.z - sizeZ / 2 + tz * (static_cast<float>(j) + 0.5f)};
            b.Solid(g, "Apron_" + std::to_string(i) + "_" + std::to_string(j), Shape::Box, at,
                    {tx, 0.12f, tz}, color, Solidity::None, MapKind::Road);
            if (surface != Surface::Auto) b.footprints.back().surface = surface;
        }
}

// ----- the checkpoint courses -----

struct CourseDesign {
    const char* name;
    float x;
    float height;       // of the decks
    float width;        // of the first decks
    float narrowWidth;  // of the last deck
    float rampLength;   // the way up
    float firstGap, secondGap;
    float kick1, kick2;  // kicker heights
    bool blocks;         // blocks to ride round on the second deck
    int price;
};

constexpr float kCourseStartZ = -175;

void Course(CityBuilder& b, Group& park, const CourseDesign& d) {
    const std::string root = std::string("City/Sites/CheckpointPark/") + d.name + "/";
    Group g = b.MakeGroup(d.name, {d.x, 0, 0});
    b.Site(g, "BikeSpawn", {d.x, kApronTop, -190});
    // The minimap's mark and the mission entry point stand at the foot of the way up.
    b.Site(g, "EntryPoint", {d.x + 5, kApronTop, kCourseStartZ - 4});
    Track t{b, g, {d.x, 0, kCourseStartZ}, 0};
    const float h = d.height, w = d.width;
    // Stations along the track.
    const float deckA = d.rampLength, kickA = deckA + 70, gapA = kickA + 6, deckB = gapA + d.firstGap;
    const float kickB = deckB + 78, gapB = kickB + 4, deckC = gapB + d.secondGap, deckEnd = deckC + 112;
    t.Ramp("WayUp", 0, deckA, w, 0, h);
    t.Deck("DeckA", deckA, gapA, w, h);
    t.Ramp("KickerA", kickA, gapA, w, h, d.kick1);
    t.Deck("DeckB", deckB, gapB, w, h);
    t.Hump("HumpB", deckB + 26, 20, w, h, 0.5f);
    if (d.blocks) {
        t.Block("BlockB_1", deckB + 50, -0.7f, h, {w - 2.2f, 1.2f, 1.5f});
        t.Block("BlockB_2", deckB + 64, 0.7f, h, {w - 2.2f, 1.2f, 1.5f});
    }
    t.Ramp("KickerB", kickB, gapB, w, h, d.kick2);
    t.Deck("DeckC", deckC, deckEnd, d.narrowWidth, h);
    t.Hump("HumpC", deckC + 30, 24, d.narrowWidth, h, 0.6f);
    t.Ramp("WayDown", deckEnd, deckEnd + d.rampLength, d.narrowWidth, 0, h, true);

    // Checkpoints on the decks, each with its bike point a little behind it.
    const float stations[] = {deckA + 6, deckB + 18, deckC + 20, deckC + 62};
    Json checkpoints = Json::array(), bikePoints = Json::array();
    for (int i = 0; i < 4; ++i) {
        const std::string name = "Checkpoint_" + std::to_string(i + 1);
        const float across = i < 2 ? w : d.narrowWidth;
        Group cp = b.MakeGroup(name, t.At(stations[i], 0, h));
        cp.json["components"] = {Trigger({across + 1, 4, 3}, {0, 2, 0}),
                                 {{"type", "CheckPointTrigger"}, {"id", i}, {"checkPointSystem", Ref(root)}}};
        t.Arch(cp, "Arch", stations[i], h, across, {0.2f, 0.6f, 1});
        CityBuilder::Add(g, std::move(cp));
        b.Point(g, "BikePoint_" + std::to_string(i + 1), t.At(stations[i] - 4, 0, h));
        checkpoints.push_back(Ref(root + name));
        bikePoints.push_back(Ref(root + "BikePoint_" + std::to_string(i + 1)));
    }
    Group finish = b.MakeGroup("Finish", t.At(deckEnd - 6, 0, h));
    finish.json["components"] = {
        Trigger({d.narrowWidth + 1, 4, 3}, {0, 2, 0}),
        {{"type", "CheckPointEndTrigger"}, {"checkPointSystem", Ref(root)}, {"price", d.price}}};
    t.Arch(finish, "Arch", deckEnd - 6, h, d.narrowWidth, {0.95f, 0.95f, 0.95f});
    CityBuilder::Add(g, std::move(finish));

    g.json["components"] = {{{"type", "CheckpointsSystem"},
                             {"mode", d.name},
                             {"checkpointIcon", {{"asset", "ui/icon_tick.png"}}},
                             {"TimerBar", Ref("CourseHUD/CheckpointButton/Bar/Fill")},
                             {"checkPointButton", Ref("CourseHUD/CheckpointButton")},
                             {"ModesUI", Ref("Menus/Screens/ModesPanel")},
                             {"OptionPopUp2", Ref("PopupCanvas/NoInternetPopUp")},
                             {"checkPointsPositions", checkpoints},
                             {"vehicleSpawnCheckpointPositions", bikePoints},
                             {"fallDistance", -(h - 2)},
                             {"MainCharacter", Ref("Player")},
                             {"EndPointTrigger", Ref(root + "Finish")},
                             {"ModesDataSo", {{"asset", "data/Modes.json"}}},
                             {"DefaultVehicleToSpawn", {{"prefab", "prefabs/city/vehicles/Motorbike.json"}}},
                             {"RampStuntStartEventName", std::string(d.name) + "_Start"},
                             {"RampStuntEndEventName", std::string(d.name) + "_End"}}};
    SpikeStrips(b, g, d.x, d.x > -400 ? 1.0f : -1.0f);
    CityBuilder::Add(park, std::move(g));
}

// ----- the stunts -----

constexpr float kStuntStartX = -200;  // the start markers
constexpr float kBoomX = -186;        // the boom that shuts the lane
constexpr float kLaneHalf = 9;        // side walls from the lane's middle
constexpr float kGateX = 150;
constexpr float kLaneEndX = 250;

float StuntZ(int k) {
    return -330 - 55 * static_cast<float>(k);
}

struct StuntDesign {
    int number;
    bool bike;
    int price;
};

// The parts every stunt has: start marker with its entry zone, spawn point, boom, side walls, end wall and
// win gate; the pits at `pitExits` (metres along the lane) open through the north wall.
void StuntFrame(CityBuilder& b, Group& g, const StuntDesign& s, float z, const std::vector<float>& pitExits) {
    // Start marker: a pad with the entry zone under it, two levels below the stunt.
    Group marker = b.MakeGroup("StartMarker", {kStuntStartX, kApronTop, z});
    b.Solid(marker, "Pad", Shape::Cylinder, {kStuntStartX, kApronTop + 0.02f, z}, {7, 0.02f, 7},
            {0.95f, 0.75f, 0.1f}, Solidity::None, MapKind::Scenery, 0, {0.4f, 0.3f, 0.02f});
    marker.json["children"].push_back(
        {{"name", "Zone"},
         {"components",
          {Trigger({8, 3, 8}, {0, 1.5f, 0}), {{"type", "BeginStunt"}, {"twoWheeler", s.bike}}}}});
    marker.json["children"].push_back(MapIcon({1, 0.35f, 0.1f}));
    b.sites.push_back({"Stunt_" + std::to_string(s.number) + "/StartMarker", {kStuntStartX, 0, z}});
    CityBuilder::Add(g, std::move(marker));
    // A bike is put a little to the south, so that a rider turning back has room to turn.
    b.Point(g, "SpawnPoint", {kBoomX + 6, kApronTop + 0.3f, s.bike ? z - 2 : z}, 90);

    Track t{b, g, {kStuntStartX, 0, z}, 90};
    // Side walls, broken where a pit opens to the apron on the north side.
    std::vector<float> cuts = {-10};
    for (float x : pitExits) {
        cuts.push_back(x);
        cuts.push_back(x + 12);
    }
    cuts.push_back(kLaneEndX - kStuntStartX);
    for (std::size_t i = 0; i + 1 < cuts.size(); i += 2)
        t.Wall("WallNorth_" + std::to_string(i / 2 + 1), cuts[i], cuts[i + 1], -kLaneHalf, 1.4f);
    t.Wall("WallSouth", -10, kLaneEndX - kStuntStartX, kLaneHalf, 1.4f);
    b.Solid(g, "WallEnd", Shape::Box, {kLaneEndX, 0.7f, z}, {0.6f, 1.4f, 2 * kLaneHalf}, kWallColour,
            Solidity::Box, MapKind::Wall);
    // The boom that keeps the course shut until the stunt is started.
    Group barriers = b.MakeGroup("Barriers", {kBoomX, 0, z});
    b.Solid(barriers, "Boom", Shape::Box, {kBoomX, 1.0f, z}, {0.5f, 0.5f, 2 * kLaneHalf},
            {0.95f, 0.95f, 0.95f}, Solidity::Box, MapKind::Wall, 0, {0.3f, 0.05f, 0.05f});
    for (int side : {-1, 1})
        b.Solid(barriers, side < 0 ? "PostNorth" : "PostSouth", Shape::Box,
                {kBoomX, 0.75f, z + side * (kLaneHalf - 0.5f)}, {0.5f, 1.5f, 0.5f}, kWallColour,
                Solidity::Box, MapKind::Wall);
    CityBuilder::Add(g, std::move(barriers));

    // The win gate: it faces back down the lane, so a run comes in on its front and leaves behind it.
    Group gate = b.MakeGroup("WinGate", {kGateX, kApronTop, z});
    gate.json["rotation"] = Vec({0, -90, 0});
    // Deep enough that a car at full speed is seen coming in well before the middle.
    gate.json["components"] = {Trigger({2 * kLaneHalf, 5, 6}, {0, 2.5f, 0}), {{"type", "StuntWinTrigger"}}};
    const Rgb green{0.1f, 0.8f, 0.25f};
    gate.json["children"] = {LocalBox("PostLeft", {-(kLaneHalf - 1), 2.5f, 0}, {0.4f, 5, 0.4f}, green),
                             LocalBox("PostRight", {kLaneHalf - 1, 2.5f, 0}, {0.4f, 5, 0.4f}, green),
                             LocalBox("Banner", {0, 5.2f, 0}, {2 * kLaneHalf - 1.6f, 0.8f, 0.2f}, green)};
    b.footprints.push_back({{kGateX, 0, z}, {0.6f, 0, 2 * kLaneHalf}, 0, green, MapKind::Wall});
    CityBuilder::Add(g, std::move(gate));
}

}  // namespace

void CheckpointPark(CityBuilder& b, Group& sites) {
    Group g = b.MakeGroup("CheckpointPark", {-420, 0, 0});
    // The bike courses run on dirt.
    Apron(b, g, {-420, kApronTop - 0.06f, 0}, 240, 420, {0.36f, 0.34f, 0.3f}, Surface::Dirt);
    Course(b, g, {"RampStunt", -360, 5, 6, 6, 40, 3, 4, 0.3f, 0.4f, false, 250});
    Course(b, g, {"RampStunt_2", -480, 7, 5, 3.5f, 50, 4, 5, 0.4f, 0.5f, true, 500});
    CityBuilder::Add(sites, std::move(g));
}

namespace {

constexpr float kLaneFloor = 2 * kLaneHalf - 0.6f;  // a deck from wall to wall

Group StuntGroup(CityBuilder& b, const StuntDesign& s, float z, const std::vector<float>& pitExits) {
    // The stunt sits in the middle of its lane, so that its fail distance reaches past both ends.
    Group g = b.MakeGroup("Stunt_" + std::to_string(s.number), {(kStuntStartX + kLaneEndX) / 2, 0, z});
    const std::string root = "City/Sites/StuntPark/Stunt_" + std::to_string(s.number) + "/";
    g.json["components"] = {{{"type", "PlayableStunt"},
                             {"StuntStartEventName", "Stunt_" + std::to_string(s.number) + "_Start"},
                             {"StuntEndEventName", "Stunt_" + std::to_string(s.number) + "_End"},
                             {"stunt", s.number},
                             {"price", s.price},
                             {"FailThreshold", 250},
                             {"onWinEffect", Ref("PopupCanvas/WinEffect")},
                             {"barriers", Ref(root + "Barriers")},
                             {"StartingPoint", Ref(root + "StartMarker")},
                             {"spawnPosition", Ref(root + "SpawnPoint")},
                             {"stuntsUI", Ref("StuntsHUD")},
                             {"missionManager", Ref("City/Jobs/MissionManager")}}};
    StuntFrame(b, g, s, z, pitExits);
    return g;
}

// A slalom of crates on both sides, the middle left clear.
void Slalom(Track& t, float from, float to) {
    int n = 0;
    for (float at = from; at < to; at += 24, ++n) {
        const float side = n % 2 ? 1.0f : -1.0f;
        t.Block("Crate_" + std::to_string(n + 1), at, side * 5.5f, 0, {5, 1.2f, 2});
    }
}

// Stunt 1, a car: up onto a deck, one long jump over a pit, down and through the crates.
void Stunt1(CityBuilder& b, Group& park) {
    const float z = StuntZ(0);
    Group g = StuntGroup(b, {1, false, 300}, z, {141});
    Track t{b, g, {kStuntStartX, 0, z}, 90};
    t.Ramp("WayUp", 40, 70, kLaneFloor, 0, 3);
    t.Deck("DeckA", 70, 140, kLaneFloor, 3);
    t.Ramp("Kicker", 134, 140, kLaneFloor, 3, 1.0f);
    t.Deck("DeckB", 155, 215, kLaneFloor, 3);
    // The landing slopes away from the kicker's height, as the car comes down.
    t.Ramp("Landing", 155, 175, kLaneFloor, 3, 1.0f, true);
    t.Ramp("WayDown", 215, 245, kLaneFloor, 0, 3, true);
    Slalom(t, 265, 330);
    CityBuilder::Add(park, std::move(g));
}

// Stunt 2, a bike: two jumps, then a row of humps.
void Stunt2(CityBuilder& b, Group& park) {
    const float z = StuntZ(1);
    Group g = StuntGroup(b, {2, true, 400}, z, {131, 199});
    Track t{b, g, {kStuntStartX, 0, z}, 90};
    t.Ramp("WayUp", 40, 70, kLaneFloor, 0, 3);
    t.Deck("DeckA", 70, 130, kLaneFloor, 3);
    t.Ramp("KickerA", 124, 130, kLaneFloor, 3, 0.8f);
    t.Deck("DeckB", 138, 200, kLaneFloor, 3);
    t.Ramp("KickerB", 194, 200, kLaneFloor, 3, 1.0f);
    // A clear landing after the second jump, then the humps.
    t.Deck("DeckC", 210, 300, kLaneFloor, 3);
    for (int i = 0; i < 3; ++i)
        t.Hump("Hump_" + std::to_string(i + 1), 244 + 16 * i, 10, kLaneFloor, 3, 0.8f);
    t.Ramp("WayDown", 300, 330, kLaneFloor, 0, 3, true);
    CityBuilder::Add(park, std::move(g));
}

// A platform that carries vehicles: a kinematic body, so what stands on it rides along.
Json& Platform(CityBuilder& b, Group& g, const std::string& name, V3 top, V3 size, Rgb colour) {
    Json& p = b.Solid(g, name, Shape::Box, {top.x, top.y - size.y / 2, top.z}, size, colour, Solidity::Box,
                      MapKind::Scenery, 0, colour * 0.3f);
    p["components"].push_back({{"type", "Rigidbody"}, {"isKinematic", true}, {"mass", 2000}});
    return p;
}

// Stunt 3, a car: the chasm is too wide to jump; the shuttle waits at the near edge, crosses and waits at
// the far one.
void Stunt3(CityBuilder& b, Group& park) {
    const float z = StuntZ(2), h = 4;
    const std::string root = "City/Sites/StuntPark/Stunt_3/";
    Group g = StuntGroup(b, {3, false, 500}, z, {156});
    Track t{b, g, {kStuntStartX, 0, z}, 90};
    t.Ramp("WayUp", 40, 70, kLaneFloor, 0, h);
    t.Deck("DeckA", 70, 130, kLaneFloor, h);
    t.Deck("Approach", 130, 150, 8, h);
    t.Deck("DeckB", 190, 240, kLaneFloor, h);
    t.Ramp("WayDown", 240, 270, kLaneFloor, 0, h, true);
    Slalom(t, 290, 330);
    Group shuttle = b.MakeGroup("Shuttle", t.At(154.5f, 0, h));
    Json& deck = Platform(b, shuttle, "Platform", t.At(154.5f, 0, h), {8, 0.5f, 8}, {0.2f, 0.6f, 0.9f});
    deck["components"].push_back({{"type", "MoveTo"},
                                  {"pointA", Ref(root + "Shuttle/PointA")},
                                  {"pointB", Ref(root + "Shuttle/PointB")},
                                  {"OutSpeed", 3},
                                  {"InSpeed", 5},
                                  {"InDelay", 3},
                                  {"OutDelay", 4}});
    b.Point(shuttle, "PointA", t.At(154.5f, 0, h - 0.25f));
    b.Point(shuttle, "PointB", t.At(185.5f, 0, h - 0.25f));
    CityBuilder::Add(g, std::move(shuttle));
    CityBuilder::Add(park, std::move(g));
}

// Stunt 4, a car: the lift takes it up the tower while it stands on the platform, then down over a gap.
void Stunt4(CityBuilder& b, Group& park) {
    const float z = StuntZ(3), high = 10, mid = 8;
    const std::string root = "City/Sites/StuntPark/Stunt_4/";
    Group g = StuntGroup(b, {4, false, 600}, z, {151});
    Track t{b, g, {kStuntStartX, 0, z}, 90};
    t.Ramp("Step", 52, 60, 8, 0, 0.3f);
    t.Deck("Tower", 68, 150, kLaneFloor, high);
    t.Ramp("Kicker", 144, 150, kLaneFloor, high, 1.0f);
    t.Deck("DeckMid", 162, 200, kLaneFloor, mid);
    t.Ramp("WayDown", 200, 250, kLaneFloor, 0, mid, true);
    Slalom(t, 280, 330);
    Group lift = b.MakeGroup("Lift", t.At(64, 0, 0));
    Platform(b, lift, "Platform", t.At(64, 0, 0.3f), {8, 0.5f, 8}, {0.9f, 0.75f, 0.2f});
    b.Point(lift, "PointA", t.At(64, 0, 0.05f));
    b.Point(lift, "PointB", t.At(64, 0, high - 0.25f));
    // The shaft: whoever is on the platform is inside it at every height; stepping off leaves it.
    Json& shaft = b.Point(lift, "Shaft", t.At(64, 0, 0));
    shaft["components"] = {
        Trigger({7.8f, high + 3, 7.8f}, {0, (high + 3) / 2, 0}),
        {{"type", "AudioSource"}, {"loop", true}, {"playOnAwake", false}, {"spatialBlend", 1}},
        {{"type", "MoveWithPlatform"},
         {"lift", Ref(root + "Lift/Platform")},
         {"pointA", Ref(root + "Lift/PointA")},
         {"pointB", Ref(root + "Lift/PointB")},
         {"duration", 2},
         {"speed", 2.5f}}};
    CityBuilder::Add(g, std::move(lift));
    CityBuilder::Add(park, std::move(g));
}

}  // namespace

void StuntPark(CityBuilder& b, Group& sites) {
    Group g = b.MakeGroup("StuntPark", {0, 0, -420});
    Apron(b, g, {0, kApronTop - 0.06f, -420}, 520, 260, {0.33f, 0.33f, 0.35f}, Surface::Auto);
    Stunt1(b, g);
    Stunt2(b, g);
    Stunt3(b, g);
    Stunt4(b, g);
    SlingShotLane(b, g);
    CityBuilder::Add(sites, std::move(g));
}

const std::vector<ParkSpawn>& ParkSpawns() {
    static const std::vector<ParkSpawn> spawns = [] {
        std::vector<ParkSpawn> s;
        // A bike at each checkpoint course's start, the rider beside it.
        s.push_back({"RampStunt", {-362, kApronTop, -190}, 90, {-360, kApronTop, -190}, 0});
        s.push_back({"RampStunt_2", {-482, kApronTop, -190}, 90, {-480, kApronTop, -190}, 0});
        // A vehicle standing on each stunt's start pad, facing the course, the player beside it inside
        // the entry zone: getting in brings up the offer with nothing to drive first (a keyboard tap of
        // the throttle moves a car from standing only a few metres, and the pad is 8 m across).
        const char* names[4] = {"Stunt_1", "Stunt_2", "Stunt_3", "Stunt_4"};
        for (int k = 0; k < 4; ++k)
            s.push_back({names[k],
                         {kStuntStartX, kApronTop, StuntZ(k) + 2.6f},
                         180,
                         {kStuntStartX, kApronTop, StuntZ(k)},
                         90});
        return s;
    }();
    return spawns;
}

}  // namespace citygen
