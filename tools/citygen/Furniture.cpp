// Colliders for the parts of the street furniture that stand out from their trunk or pole (a tree's
// crown, a lamp's arm and head, the finish gate's banner), so that a camera stops short of them, and the
// round colliders of a cylinder.
#include <cmath>
#include <string>
#include <vector>

#include "CityBuilder.h"

namespace citygen {

namespace {

Json* FindChild(Json& object, const std::string& name) {
    for (Json& c : object["children"])
        if (c.value("name", "") == name) return &c;
    return nullptr;
}

void AddCollider(Json& prefab, const std::string& child, Json collider) {
    if (Json* part = FindChild(prefab, child)) (*part)["components"].push_back(std::move(collider));
}

}  // namespace

Json CylinderColliders() {
    constexpr int kSides = 16;
    constexpr double kPi = 3.14159265358979;
    Json verts = Json::array();
    for (float y : {-1.0f, 1.0f}) {
        for (int i = 0; i < kSides; ++i) {
            const double a = 2 * kPi * i / kSides;
            verts.push_back(
                Vec({static_cast<float>(0.5 * std::cos(a)), y, static_cast<float>(0.5 * std::sin(a))}));
        }
    }
    verts.push_back(Vec({0, -1, 0}));
    verts.push_back(Vec({0, 1, 0}));
    const int bottom = 2 * kSides, top = bottom + 1;
    Json tris = Json::array();
    for (int i = 0; i < kSides; ++i) {
        const int j = (i + 1) % kSides;
        for (int v : {i, kSides + j, j, i, kSides + i, kSides + j, bottom, i, j, top, kSides + j, kSides + i})
            tris.push_back(v);
    }
    // A triangle mesh is only a surface: the square inside it makes the inside solid too, for the tests of
    // what a point is in (a camera that would stand there).
    return Json::array({{{"type", "MeshCollider"}, {"vertices", verts}, {"triangles", tris}},
                        {{"type", "BoxCollider"}, {"size", Vec({0.7f, 2, 0.7f})}}});
}

void AddFurnitureColliders(std::vector<std::pair<std::string, Json>>& prefabs) {
    for (auto& [file, json] : prefabs) {
        if (file == "Tree.json") {
            // The crown is drawn 3.2 m across and 3.4 m high; a sphere takes the largest scale, so 0.48 of
            // it keeps within the drawn crown's top and bottom and a few centimetres outside its sides.
            AddCollider(json, "Crown", {{"type", "SphereCollider"}, {"radius", 0.48}});
        } else if (file == "StreetLamp.json") {
            AddCollider(json, "Arm", {{"type", "BoxCollider"}});
            AddCollider(json, "Lamp", {{"type", "BoxCollider"}});
        } else if (file == "WinGate.json") {
            AddCollider(json, "Banner", {{"type", "BoxCollider"}});
        }
    }
}

}  // namespace citygen
