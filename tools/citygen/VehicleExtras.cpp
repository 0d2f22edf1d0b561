// What the vehicle prefabs carry beyond driving: the bikes' wheel model on each wheel collider (the visual
// wheel, ground grip, skid marks, particles, deflation).
#include <string>
#include <vector>

#include "CityBuilder.h"

namespace citygen {

namespace {

Json* FindComponent(Json& object, const std::string& type) {
    for (Json& c : object["components"])
        if (c.value("type", "") == type) return &c;
    return nullptr;
}

Json* FindChild(Json& object, const std::string& name) {
    for (Json& c : object["children"])
        if (c.value("name", "") == name) return &c;
    return nullptr;
}

// Each wheel collider of a bike gets the wheel model, which turns the visual wheel in the controller's
// place.
void BikeWheels(Json& bike, float tyreWidth) {
    if (bike["name"] == "Bicycle") {
        // Pedalled: no engine to brake with, and a rider sitting up in the wind.
        if (Json* kit = FindComponent(bike, "Motorbike")) {
            (*kit)["EngineBrakeTorque"] = 0;
            (*kit)["AerodynamicDrag"] = 0.15f;
        }
    }
    Json* kit = FindComponent(bike, "Motorbike");
    Json* wheels = FindChild(bike, "Wheels");
    if (!kit || !wheels) return;
    kit->erase("FrontWheelMesh");
    kit->erase("RearWheelMesh");
    for (const char* w : {"Front", "Rear"}) {
        Json* wheel = FindChild(*wheels, w);
        if (!wheel) continue;
        (*wheel)["components"].push_back({{"type", "ModifiedWheelCollider"},
                                          {"wheelModel", {{"ref", std::string("Body/Wheel") + w}}},
                                          {"wheelWidth", tyreWidth}});
    }
}

}  // namespace

void AddVehicleExtras(std::vector<std::pair<std::string, Json>>& prefabs) {
    for (auto& [file, json] : prefabs) {
        if (file == "Motorbike.json") BikeWheels(json, 0.14f);
        if (file == "Bicycle.json") BikeWheels(json, 0.05f);
    }
}

}  // namespace citygen
