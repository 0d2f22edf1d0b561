// Props of the parks outside town: the sling shot on the stunt park's north strip, which launches a car
// east along the strip and over a ramp, clear of the stunt courses south of it; and spike strips on the
// checkpoint courses, on the inside of two of their turns, where a rider cutting the corner gets a flat.
#include <string>

#include "CityBuilder.h"
#include "SceneRef.h"

namespace citygen {

namespace {

constexpr float kSurface = 0.03f;  // the aprons' top

Json* FindComponent(Json& object, const std::string& type) {
    for (Json& c : object["components"])
        if (c.value("type", "") == type) return &c;
    return nullptr;
}

Json Band(const std::string& name, const std::string& from, const std::string& to) {
    return {{"name", name},
            {"components",
             {{{"type", "LineRenderer"},
               {"startWidth", 0.12},
               {"endWidth", 0.12},
               {"startColor", Color({0.15f, 0.12f, 0.1f})},
               {"endColor", Color({0.15f, 0.12f, 0.1f})}},
              {{"type", "SlingBand"}, {"from", Ref(from)}, {"to", Ref(to)}}}}};
}

}  // namespace

void SlingShotLane(CityBuilder& b, Group& park) {
    // The lane runs east along z = laneZ; the cradle rests at x = restX, facing the launch.
    const float laneZ = -304, restX = 40, half = 3;
    const std::string root = "City/Sites/StuntPark/SlingShot/";
    Group g = b.MakeGroup("SlingShot", {restX, 0, laneZ});
    const Rgb post{0.35f, 0.3f, 0.25f}, rail{0.85f, 0.85f, 0.88f};
    b.Solid(g, "PostLeft", Shape::Box, {restX, kSurface + 1.5f, laneZ + half}, {0.5f, 3, 0.5f}, post,
            Solidity::Box, MapKind::Wall);
    b.Solid(g, "PostRight", Shape::Box, {restX, kSurface + 1.5f, laneZ - half}, {0.5f, 3, 0.5f}, post,
            Solidity::Box, MapKind::Wall);
    b.Point(g, "AnchorLeft", {restX, kSurface + 1.1f, laneZ + half - 0.3f});
    b.Point(g, "AnchorRight", {restX, kSurface + 1.1f, laneZ - half + 0.3f});
    // Rails along the draw, so a car backs away straight.
    for (float side : {-1.0f, 1.0f})
        b.Solid(g, side > 0 ? "RailLeft" : "RailRight", Shape::Box,
                {restX - 7, kSurface + 0.25f, laneZ + side * (half - 0.2f)}, {12, 0.5f, 0.3f}, rail,
                Solidity::Box, MapKind::Wall);
    // A boom across the lane in front of the cradle keeps cars from driving in from ahead; it is lifted
    // while a car is held and until the launched car is clear.
    b.Solid(g, "Gate", Shape::Box, {restX + 4, kSurface + 0.6f, laneZ}, {0.25f, 0.25f, 2 * half - 0.6f},
            {0.95f, 0.8f, 0.1f}, Solidity::Box, MapKind::Wall);
    b.Site(g, "Center", {restX, kSurface + 0.8f, laneZ}, 90);
    Json& sling = b.Point(g, "Sling", {restX, kSurface + 0.8f, laneZ}, 90);
    sling["components"] = {
        {{"type", "BoxCollider"}, {"isTrigger", true}, {"size", Vec({2 * half - 1.2f, 1.4f, 0.8f})}},
        {{"type", "SlingShot"},
         {"ropeDistance", 6},
         {"Center", Ref(root + "Center")},
         {"BackButton", Ref("HUD/Controls/Vehicle/Brake")},
         {"RaceButton", Ref("HUD/Controls/Vehicle/Gas")},
         {"force", 20},
         {"colliders", {Ref(root + "Gate")}}}};
    sling["children"] = {{{"name", "Cradle"},
                          {"scale", Vec({2 * half - 1.2f, 0.3f, 0.3f})},
                          {"components",
                           {{{"type", "MeshRenderer"},
                             {"primitive", "Box"},
                             {"material", {{"color", Color({0.7f, 0.15f, 0.1f})}}}}}}},
                         {{"name", "EndLeft"}, {"position", Vec({-(half - 0.6f), 0, 0})}},
                         {{"name", "EndRight"}, {"position", Vec({half - 0.6f, 0, 0})}}};
    g.json["children"].push_back(Band("BandLeft", root + "AnchorLeft", root + "Sling/EndLeft"));
    g.json["children"].push_back(Band("BandRight", root + "AnchorRight", root + "Sling/EndRight"));
    // The launch ramp, where the car takes off.
    b.Prefab(g, "Ramp.json", "LaunchRamp", {restX + 60, kSurface + 0.9f, laneZ}, 90, MapKind::Building,
             {8, 1.8f, 14}, {0.85f, 0.55f, 0.15f}, {8, 1.8f, 14});
    CityBuilder::Add(park, std::move(g));
}

void SpikeStrips(CityBuilder& b, Group& course, float courseX, float insideSign) {
    // On the inside of the third and sixth turns, most of the way from the course's middle to the turn.
    const int turns[2] = {2, 5};
    for (int k = 0; k < 2; ++k) {
        const int c = turns[k];
        const float z = -160 + 45 * static_cast<float>(c);
        const float dx = (c % 2 ? 18.0f : -18.0f) * insideSign;
        Json& strip = b.Solid(course, "SpikeStrip_" + std::to_string(k + 1), Shape::Box,
                              {courseX + dx * 0.55f, kSurface + 0.015f, z}, {5, 0.03f, 0.7f},
                              {0.18f, 0.18f, 0.2f}, Solidity::Box, MapKind::Scenery);
        if (Json* box = FindComponent(strip, "BoxCollider"))
            (*box)["sharedMaterial"] = {{"asset", "data/physics/Spikes.json"}};
        strip["children"] = {{{"name", "Teeth"},
                              {"position", Vec({0, 0.6f, 0})},
                              {"scale", Vec({1, 0.4f, 0.3f})},
                              {"components",
                               {{{"type", "MeshRenderer"},
                                 {"primitive", "Box"},
                                 {"material", {{"color", Color({0.75f, 0.75f, 0.78f})}}}}}}}};
    }
}

}  // namespace citygen
