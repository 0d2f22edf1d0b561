/*
 * Turns calls that place shapes, points, prefabs and paths into scene JSON, and merges the
 * finished city into an existing scene. Objects go into a group with positions relative to its
 * origin, while solids, prefabs, sites and paths also leave a record in world coordinates. The
 * footprint records can be tested with Covers and Reach without reading the JSON back.
 * MergeIntoScene then replaces the generated parts of a scene and leaves its other objects in
 * place, and Format turns JSON into indented text.
 */
#include "CityBuilder.h"

#include "Shops.h"

#include <algorithm>
#include <cmath>

namespace citygen {

// A 64-bit linear congruential step that relies on unsigned wrap-around. The shift keeps the top
// 31 bits, because the low bits of such a generator repeat after short periods.
std::uint32_t Rng::Next() {
    s_ = s_ * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<std::uint32_t>(s_ >> 33);
}

// Picks one of a million steps across the span: Range(2, 4) with a remainder of 250000 gives 2.5.
// It uses up one Next(), so an added or removed call shifts the values drawn after it.
float Rng::Range(float lo, float hi) {
    return lo + (hi - lo) * static_cast<float>(Next() % 1000000u) / 1000000.0f;
}

// Both ends can come up: Int(1, 3) takes the remainder by 3 and yields 1, 2 or 3. hiInclusive must
// not be below lo, as lo - 1 would make the divisor zero.
int Rng::Int(int lo, int hiInclusive) {
    return lo + static_cast<int>(Next() % static_cast<std::uint32_t>(hiInclusive - lo + 1));
}

namespace {
// Two decimals keep the file small and the output identical across runs.
Json Round(float v) {
    // Done in double for the sake of the text: 0.1f merely widened would print as
    // 0.10000000149011612, while 10 / 100.0 prints as 0.1.
    const double r = std::round(static_cast<double>(v) * 100.0) / 100.0;
    // Whole values are stored as integers, so 3.001 is written as 3 and not 3.0, and -0.001, which
    // rounds to negative zero, as a plain 0.
    if (r == std::floor(r) && std::fabs(r) < 1e6) return static_cast<long>(r);
    return r;
}

const char* ShapeName(Shape s) {
    switch (s) {
        case Shape::Box:
            return "Box";
        case Shape::Sphere:
            return "Sphere";
        case Shape::Cylinder:
            return "Cylinder";
        case Shape::Capsule:
            return "Capsule";
        case Shape::Plane:
            return "Plane";
        case Shape::Ramp:
            return "Ramp";
    }
    return "Box";
}
}  // namespace

// Tests a world point against the rotated outline, edge included; height plays no part. minHalf is
// a lower limit for the half extents, so a fence 0.2 wide is treated as 1 wide when minHalf is
// 0.5.
bool Footprint::Covers(float x, float z, float minHalf) const {
    const float th = yaw * 3.14159265f / 180.0f, cs = std::cos(th), sn = std::sin(th);
    const float hx = std::max(size.x / 2, minHalf), hz = std::max(size.z / 2, minHalf);
    const float dx = x - center.x, dz = z - center.z;
    // Turns the offset back by the yaw into the footprint's own axes. With a yaw of 90, a point 3
    // along world x gets lx 0 and lz 3, so it is measured against size.z.
    const float lx = dx * cs - dz * sn, lz = dx * sn + dz * cs;
    return round ? (lx * lx) / (hx * hx) + (lz * lz) / (hz * hz) <= 1
                 : std::fabs(lx) <= hx && std::fabs(lz) <= hz;
}

// Half the diagonal, the radius of a circle around the centre that holds the whole footprint at
// any yaw: a size of 6 by 8 gives 5. Given the same minHalf, no point that Covers accepts lies
// farther out.
float Footprint::Reach(float minHalf) const {
    const float hx = std::max(size.x / 2, minHalf), hz = std::max(size.z / 2, minHalf);
    return std::sqrt(hx * hx + hz * hz);
}

Json Vec(V3 v) {
    return Json::array({Round(v.x), Round(v.y), Round(v.z)});
}

Json Color(Rgb c, float a) {
    return Json::array({Round(c.r), Round(c.g), Round(c.b), Round(a)});
}

// The ramp primitive's wedge, for its collider: bottom at y -0.5, the slope rising to the +z edge.
Json RampCollider() {
    // The triangles below index these corners in the order they are pushed: 0 to 3 are the bottom,
    // 4 and 5 the high edge. Reordering the corners means renumbering the triangles, whose winding
    // makes the edge cross products point outwards.
    Json verts = Json::array();
    const float h = 0.5f;
    for (V3 v : {V3{-h, -h, -h}, V3{h, -h, -h}, V3{-h, -h, h}, V3{h, -h, h}, V3{-h, h, h}, V3{h, h, h}})
        verts.push_back(Vec(v));
    return {{"type", "MeshCollider"},
            {"vertices", verts},
            {"triangles", {0, 4, 5, 0, 5, 1, 0, 1, 3, 0, 3, 2, 2, 3, 5, 2, 5, 4, 1, 5, 3, 0, 2, 4}}};
}

Json MeshRendererJson(Shape shape, Rgb color, Rgb emission) {
    Json mat = {{"color", Color(color)}};
    // An all-zero emission, such as the {} passed for plain parts, is left out of the material
    // altogether.
    if (emission.r > 0 || emission.g > 0 || emission.b > 0) mat["emission"] = Color(emission);
    return {{"type", "MeshRenderer"}, {"primitive", ShapeName(shape)}, {"material", mat}};
}

// The returned reference points into the group's children array, so it is good only until the next
// push into that group, which may move the elements.
Json& CityBuilder::Push(Group& g, Json obj) {
    Json& children = g.json["children"];
    children.push_back(std::move(obj));
    return children.back();
}

// The origin is written as the group's position and also kept, so that the placing methods can
// subtract it. With an origin of (100, 0, 50), a solid at world (103, 1, 50) is written at (3, 1,
// 0). This adds up only while the group's parent sits at the world origin.
Group CityBuilder::MakeGroup(const std::string& name, V3 worldOrigin) const {
    Group g;
    g.json = {{"name", name}};
    if (worldOrigin.x != 0 || worldOrigin.y != 0 || worldOrigin.z != 0) g.json["position"] = Vec(worldOrigin);
    // Set even for an empty group, so that "children" is an array from the start.
    g.json["children"] = Json::array();
    g.origin = worldOrigin;
    return g;
}

// Takes a world centre and writes the object relative to the group, while the footprint keeps the
// world values. A collider is added only for Solidity::Box and Solidity::Ramp; the footprint is
// recorded in either case.
Json& CityBuilder::Solid(Group& g, const std::string& name, Shape shape, V3 center, V3 size, Rgb color,
                         Solidity solid, MapKind kind, float yaw, Rgb emission) {
    Json o = {{"name", name}, {"position", Vec(center - g.origin)}};
    if (yaw != 0) o["rotation"] = Vec({0, yaw, 0});
    o["scale"] = Vec(size);
    Json comps = Json::array({MeshRendererJson(shape, color, emission)});
    // A cylinder asked to be a box gets the set from CylinderColliders() in place of a single
    // BoxCollider.
    if (solid == Solidity::Box && shape == Shape::Cylinder) {
        for (const Json& c : CylinderColliders()) comps.push_back(c);
    } else if (solid == Solidity::Box) {
        comps.push_back({{"type", "BoxCollider"}});
    }
    if (solid == Solidity::Ramp) comps.push_back(RampCollider());
    o["components"] = comps;
    V3 mapSize = size;
    // For a plane the size is a scale of a mesh ten units wide, so a size of (2, 1, 3) covers 20
    // by 30 on the map.
    if (shape == Shape::Plane) mapSize = {size.x * 10, 0, size.z * 10};
    footprints.push_back(
        {center, mapSize, yaw, color, kind, shape == Shape::Cylinder || shape == Shape::Sphere});
    return Push(g, std::move(o));
}

Json& CityBuilder::Point(Group& g, const std::string& name, V3 world, float yaw) {
    Json o = {{"name", name}, {"position", Vec(world - g.origin)}};
    if (yaw != 0) o["rotation"] = Vec({0, yaw, 0});
    return Push(g, std::move(o));
}

// Like Point, but the world position is also recorded under its name, so later steps can look the
// place up without undoing the group's offset.
Json& CityBuilder::Site(Group& g, const std::string& name, V3 world, float yaw) {
    sites.push_back({name, world});
    return Point(g, name, world, yaw);
}

Json& CityBuilder::Prefab(Group& g, const std::string& file, const std::string& name, V3 world, float yaw,
                          MapKind kind, V3 mapSize, Rgb mapColor, V3 scale) {
    // A bare "Tree.json" becomes "prefabs/city/Tree.json", but a name with a slash starts from
    // "prefabs/", so a file in a subfolder of city has to be given as "city/sub/File.json".
    const std::string path = file.find('/') == std::string::npos ? "prefabs/city/" + file : "prefabs/" + file;
    Json o = {{"prefab", path}, {"name", name}, {"position", Vec(world - g.origin)}};
    if (yaw != 0) o["rotation"] = Vec({0, yaw, 0});
    if (scale.x != 1 || scale.y != 1 || scale.z != 1) o["scale"] = Vec(scale);
    // The map entry uses mapSize as given and does not apply scale, so a caller that scales an
    // instance must pass the scaled extent itself.
    footprints.push_back(
        {world, mapSize, yaw, mapColor, kind, kind == MapKind::Tree || kind == MapKind::Lamp});
    return Push(g, std::move(o));
}

// The path object has no position of its own, so its waypoints are relative to the group's origin.
// The kind goes only into the paths record, not into the scene.
Json& CityBuilder::Path(Group& g, const std::string& name, const std::string& kind,
                        const std::vector<V3>& points, bool loop) {
    Json o = {{"name", name}};
    Json comp = {{"type", "KitWaypointPath"}};
    if (loop) comp["loop"] = true;
    o["components"] = Json::array({comp});
    Json children = Json::array();
    for (std::size_t i = 0; i < points.size(); ++i)
        children.push_back(
            {{"name", "Waypoint " + std::to_string(i)}, {"position", Vec(points[i] - g.origin)}});
    o["children"] = children;
    paths.push_back({name, kind, points, loop});
    return Push(g, std::move(o));
}

// ----- the prefabs -----

std::vector<std::pair<std::string, Json>> CityPrefabs() {
    const Rgb pole{0.32f, 0.33f, 0.36f};
    // The cylinder primitive is two units tall at scale 1, so the pole's y scale of 3 around y 3
    // spans 0 to 6, the same height as the box collider.
    Json lamp = {
        {"name", "StreetLamp"},
        {"components",
         {{{"type", "BoxCollider"}, {"center", Vec({0, 3, 0})}, {"size", Vec({0.3f, 6, 0.3f})}}}},
        {"children",
         {{{"name", "Pole"},
           {"position", Vec({0, 3, 0})},
           {"scale", Vec({0.18f, 3, 0.18f})},
           {"components", {MeshRendererJson(Shape::Cylinder, pole, {})}}},
          {{"name", "Arm"},
           {"position", Vec({0, 6, 0.7f})},
           {"scale", Vec({0.12f, 0.12f, 1.5f})},
           {"components", {MeshRendererJson(Shape::Box, pole, {})}}},
          {{"name", "Lamp"},
           {"position", Vec({0, 5.9f, 1.4f})},
           {"scale", Vec({0.5f, 0.2f, 0.7f})},
           {"components", {MeshRendererJson(Shape::Box, {1, 0.95f, 0.75f}, {0.9f, 0.85f, 0.6f})}}}}}};
    // The trunk spans 0 to 3 and the crown 2.5 to 5.9, so the two overlap without a gap.
    Json tree = {{"name", "Tree"},
                 {"components",
                  {{{"type", "BoxCollider"}, {"center", Vec({0, 1.5f, 0})}, {"size", Vec({0.5f, 3, 0.5f})}}}},
                 {"children",
                  {{{"name", "Trunk"},
                    {"position", Vec({0, 1.5f, 0})},
                    {"scale", Vec({0.4f, 1.5f, 0.4f})},
                    {"components", {MeshRendererJson(Shape::Cylinder, {0.42f, 0.3f, 0.2f}, {})}}},
                   {{"name", "Crown"},
                    {"position", Vec({0, 4.2f, 0})},
                    {"scale", Vec({3.2f, 3.4f, 3.2f})},
                    {"components", {MeshRendererJson(Shape::Sphere, {0.22f, 0.52f, 0.22f}, {})}}}}}};
    // Unit footprint; instances scale it (length along +z, the high edge at +z).
    Json ramp = {{"name", "Ramp"},
                 {"components", {MeshRendererJson(Shape::Ramp, {0.85f, 0.55f, 0.15f}, {}), RampCollider()}}};
    // Two posts and a banner; the empty "Trigger" child marks where the finish is detected.
    const Rgb gate{0.9f, 0.9f, 0.92f};
    // The posts' inner faces are 9.6 apart, and the banner's width of 10.4 reaches their outer
    // faces.
    Json winGate = {
        {"name", "WinGate"},
        {"children",
         {{{"name", "LeftPost"},
           {"position", Vec({-5, 2.5f, 0})},
           {"scale", Vec({0.4f, 5, 0.4f})},
           {"components", {MeshRendererJson(Shape::Box, gate, {}), {{"type", "BoxCollider"}}}}},
          {{"name", "RightPost"},
           {"position", Vec({5, 2.5f, 0})},
           {"scale", Vec({0.4f, 5, 0.4f})},
           {"components", {MeshRendererJson(Shape::Box, gate, {}), {{"type", "BoxCollider"}}}}},
          {{"name", "Banner"},
           {"position", Vec({0, 5.2f, 0})},
           {"scale", Vec({10.4f, 1, 0.2f})},
           {"components", {MeshRendererJson(Shape::Box, {0.1f, 0.7f, 0.2f}, {0.05f, 0.35f, 0.1f})}}},
          {{"name", "Trigger"}, {"position", Vec({0, 2, 0})}}}}};
    std::vector<std::pair<std::string, Json>> out = {
        {"StreetLamp.json", lamp}, {"Tree.json", tree}, {"Ramp.json", ramp}, {"WinGate.json", winGate}};
    // Works on the finished list, so a new prefab has to be in it before this call.
    AddFurnitureColliders(out);
    return out;
}

// ----- merging and writing -----

void MergeIntoScene(Json& scene, const CityData& data) {
    Json& objects = scene["objects"];
    // Objects are collected in a copy without the old city, which keeps a repeated run from adding
    // a second one; the scene gets the result at the very end.
    Json kept = Json::array();
    for (auto& o : objects)
        if (o.value("name", "") != "City") kept.push_back(o);

    // Returns the first plain object of that name or appends a new one. Prefab instances are
    // passed over, so one called "Player" stays untouched and does not serve as the player.
    auto find = [&](const std::string& name) -> Json& {
        for (auto& o : kept)
            if (o.value("name", "") == name && !o.contains("prefab")) return o;
        kept.push_back({{"name", name}});
        return kept.back();
    };
    // Sets the generator's components on an object by type, leaving other components alone.
    auto own = [](Json& o, const Json& comps) {
        Json& list = o["components"];
        if (!list.is_array()) list = Json::array();
        for (const auto& c : comps) {
            bool replaced = false;
            for (auto& e : list) {
                if (e.value("type", "") == c["type"]) {
                    // The whole component is replaced, not merged field by field: values edited by
                    // hand in a component of a type listed here are lost on the next run.
                    e = c;
                    replaced = true;
                    break;
                }
            }
            if (!replaced) list.push_back(c);
        }
    };
    // Replaces a child of the same name together with everything below it, and leaves its siblings
    // alone.
    auto ownChild = [](Json& o, const Json& child) {
        Json& list = o["children"];
        if (!list.is_array()) list = Json::array();
        for (auto& e : list) {
            if (e.value("name", "") == child["name"]) {
                e = child;
                return;
            }
        }
        list.push_back(child);
    };

    Json& player = find("Player");
    player["tag"] = "Player";
    player["position"] = Vec(data.playerStart);
    player["rotation"] = Vec({0, data.playerYaw, 0});
    // The seated pose finds its parts by the paths Player/Body and Player/Head, so the two
    // children added below must keep those names.
    own(player, Json::array({{{"type", "Rigidbody"}, {"mass", 70}, {"interpolation", "Interpolate"}},
                             {{"type", "KitCapsule"}, {"height", 1.8}, {"radius", 0.3}},
                             {{"type", "KitHealth"}},
                             {{"type", "KitInput"}},
                             {{"type", "PlayerCharacter"},
                              {"UseInput", true},
                              {"MovementReference", {{"ref", "CameraObject/MainCamera"}}}},
                             // Seated in a vehicle: the torso on the seat, the head under a car's roof.
                             {{"type", "KitPose"},
                              {"parameter", "Seated"},
                              {"parts",
                               {{{"part", {{"ref", "Player/Body"}}},
                                 {"localPosition", Vec({0, 0.31f, 0})},
                                 {"localScale", Vec({0.55f, 0.31f, 0.55f})}},
                                {{"part", {{"ref", "Player/Head"}}},
                                 {"localPosition", Vec({0, 0.77f, 0})},
                                 {"localScale", Vec({0.3f, 0.3f, 0.3f})}}}}}}));
    // Standing, the capsule spans 0 to 1.5 and the head 1.48 to 1.78, which fits the KitCapsule
    // height of 1.8.
    Json body = {{"name", "Body"},
                 {"position", Vec({0, 0.75f, 0})},
                 {"scale", Vec({0.55f, 0.75f, 0.55f})},
                 {"components", {MeshRendererJson(Shape::Capsule, {0.85f, 0.35f, 0.2f}, {})}}};
    Json head = {{"name", "Head"},
                 {"position", Vec({0, 1.63f, 0})},
                 {"scale", Vec({0.3f, 0.3f, 0.3f})},
                 {"components", {MeshRendererJson(Shape::Sphere, {0.95f, 0.78f, 0.62f}, {})}}};
    // Must come before the ownChild calls, which copy both parts into the player; later changes to
    // body or head would not reach it.
    DressPlayer(body, head);
    ownChild(player, body);
    ownChild(player, head);
    UsePlayerInventory(player);
    // This lookup may append to the kept list and move its elements, so the player reference must
    // not be used from here on. For the same reason the camera is finished before the city is
    // pushed.
    find("ShopsUI") = ShopsCanvas();

    Json& cam = find("CameraObject");
    cam["tag"] = "CameraObject";
    cam["position"] = Vec(data.playerStart + V3{0, 1.6f, 0});
    cam["rotation"] = Vec({0, data.playerYaw, 0});
    own(cam, Json::array({{{"type", "KitCamera"},
                           {"target", {{"ref", "Player"}}},
                           {"cameraTransform", {{"ref", "CameraObject/MainCamera"}}},
                           {"Yaw", data.playerYaw},
                           {"Pitch", 8},
                           // Kept off walls by more than the near plane's reach, so they are never cut open.
                           {"CollisionRadius", 0.6},
                           {"CameraStates",
                            {{{"StateName", "Default"},
                              {"PivotOffset", Vec({0, 1.6f, 0})},
                              {"Distance", 4},
                              {"ShoulderOffset", Vec({0.4f, 0, 0})}}}}},
                          {{"type", "KitCameraShaker"}}}));
    // The offset of -4 matches the Distance of the "Default" camera state.
    ownChild(cam, {{"name", "MainCamera"},
                   {"tag", "MainCamera"},
                   {"position", Vec({0, 0, -4})},
                   // A near plane of half a metre leaves the depth buffer enough precision for the ground
                   // layers out to the far plane.
                   // The car camera places this very object (the one that renders) while the player drives.
                   {"components",
                    {{{"type", "Camera"}, {"farClipPlane", 420}, {"nearClipPlane", 0.5}},
                     {{"type", "PhysicsCarCamera"}, {"enabled", false}}}}});

    kept.push_back(data.city);
    objects = kept;
}

namespace {
// Writes a value on one line if its text and the indent come to at most 118 characters, and
// otherwise splits it and decides again for each element. A key in front and a comma behind are
// not counted.
void FormatInto(std::string& out, const Json& j, int indent) {
    const std::string flat = j.dump();
    if (flat.size() + static_cast<std::size_t>(indent) <= 118 || (!j.is_object() && !j.is_array())) {
        out += flat;
        return;
    }
    const std::string pad(static_cast<std::size_t>(indent + 2), ' ');
    if (j.is_array()) {
        out += "[\n";
        for (std::size_t i = 0; i < j.size(); ++i) {
            out += pad;
            FormatInto(out, j[i], indent + 2);
            out += i + 1 < j.size() ? ",\n" : "\n";
        }
        out += std::string(static_cast<std::size_t>(indent), ' ') + "]";
        return;
    }
    out += "{\n";
    std::size_t i = 0;
    for (auto it = j.begin(); it != j.end(); ++it, ++i) {
        // The key goes through Json as well, so quotes and backslashes in it are escaped.
        out += pad + Json(it.key()).dump() + ": ";
        FormatInto(out, it.value(), indent + 2);
        out += i + 1 < j.size() ? ",\n" : "\n";
    }
    out += std::string(static_cast<std::size_t>(indent), ' ') + "}";
}
}  // namespace

std::string Format(const Json& j) {
    std::string out;
    FormatInto(out, j, 0);
    out += "\n";
    return out;
}

}  // namespace citygen
