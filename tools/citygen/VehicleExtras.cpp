// What the vehicle prefabs carry beyond driving: the bikes' wheel model on each wheel collider (the visual
// wheel, ground grip, skid marks, particles, deflation), the engine's note, and the paint each car wakes in
// from its model's colour list (data/colors/<model>.json), the bicycle's pedals and the train's controls.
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
void BikeWheels(Json& bike, double tyreWidth) {
    if (bike["name"] == "Bicycle") {
        // Pedalled: no engine to brake with, and a rider sitting up in the wind.
        if (Json* kit = FindComponent(bike, "Motorbike")) {
            (*kit)["EngineBrakeTorque"] = 0;
            (*kit)["AerodynamicDrag"] = 0.15;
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

Json Mesh(const std::string& name, V3 at, V3 scale, Rgb colour) {
    return {{"name", name},
            {"position", Vec(at)},
            {"scale", Vec(scale)},
            {"components",
             {{{"type", "MeshRenderer"}, {"primitive", "Box"}, {"material", {{"color", Color(colour)}}}}}}};
}

// A bicycle's crank at the bottom bracket, turned by the pedalling, with its arms and the two pedals (each
// with the rider's foot target on it).
void Pedals(Json& bicycle, float wheelRadius) {
    Json* body = FindChild(bicycle, "Body");
    if (!body) return;
    const Rgb steel{0.55f, 0.55f, 0.58f}, pedal{0.1f, 0.1f, 0.1f};
    const float arm = 0.17f, side = 0.11f;
    Json crank = {{"name", "Crank"}, {"position", Vec({0, wheelRadius, 0})}};
    Json parts = Json::array({Mesh("Chainring", {side * 0.6f, 0, 0}, {0.02f, 0.2f, 0.2f}, steel),
                              Mesh("ArmRight", {side, -arm / 2, 0}, {0.03f, arm, 0.03f}, steel),
                              Mesh("ArmLeft", {-side, arm / 2, 0}, {0.03f, arm, 0.03f}, steel)});
    for (const char* which : {"Right", "Left"}) {
        const bool right = which[0] == 'R';
        Json p =
            Mesh(std::string(which) + "Pedal", {right ? side + 0.05f : -side - 0.05f, right ? -arm : arm, 0},
                 {0.1f, 0.025f, 0.07f}, pedal);
        p["children"] = Json::array({{{"name", "FootTarget"}, {"position", Vec({0, 1.5f, 0})}}});
        parts.push_back(p);
    }
    crank["children"] = parts;
    crank["components"] =
        Json::array({Json{{"type", "BikePedal2"},
                          {"Bike", {{"ref", "."}}},
                          {"BackWheel", {{"ref", "Wheels/Rear"}}},
                          // A cadence of about 90 a minute at the bike's top speed.
                          {"PedalRotateSpeed", 540},
                          {"RightPedal", {{"ref", "Body/Crank/RightPedal"}}},
                          {"LeftPedal", {{"ref", "Body/Crank/LeftPedal"}}},
                          {"FootUpOrientator", {{"ref", "."}}},
                          {"RightFootTarget", {{"ref", "Body/Crank/RightPedal/FootTarget"}}},
                          {"LeftFootTarget", {{"ref", "Body/Crank/LeftPedal/FootTarget"}}}}});
    (*body)["children"].push_back(crank);
}

// The looping engine sound on its own object, pitched by the speed between two speeds (m/s).
void EngineSound(Json& vehicle, float minSpeed, float maxSpeed, float lowPitch, float highPitch,
                 float volume) {
    vehicle["children"].push_back({{"name", "EngineSound"},
                                   {"components",
                                    {{{"type", "AudioSource"},
                                      {"clip", {{"asset", "audio/engine_loop.wav"}}},
                                      {"loop", true},
                                      {"playOnAwake", false},
                                      {"volume", volume},
                                      {"spatialBlend", 1},
                                      {"minDistance", 4},
                                      {"maxDistance", 45}}}}});
    vehicle["components"].push_back({{"type", "CarEngineSound"},
                                     {"EngineSource", {{"ref", "EngineSound"}}},
                                     {"minSpeed", minSpeed},
                                     {"maxSpeed", maxSpeed},
                                     {"minPitchBoost", lowPitch},
                                     {"maxPitchRange", highPitch}});
}

// One paint for the listed body parts, from the model's colour list.
void Paint(Json& vehicle, const std::string& model, const std::vector<std::string>& parts) {
    Json renderers = Json::array();
    for (const std::string& p : parts) renderers.push_back({{"ref", p}});
    vehicle["components"].push_back({{"type", "CarModelColor"},
                                     {"CarMaterials", {{{"renderers", renderers}}}},
                                     {"carColor", {{"asset", "data/colors/" + model + ".json"}}}});
}

// The train's controller is the game's, at the controls of the locomotive beside it.
void TrainControls(Json& train) {
    Json* kit = FindComponent(train, "KitVehicle");
    if (!kit) return;
    (*kit)["type"] = "TrainControllerv2";
    (*kit)["_locomotive"] = {{"ref", "."}};
    (*kit)["brakeIcon"] = {{"asset", "ui/icon_brake.png"}};
    // The camera looks at the train from over its roof.
    train["children"].push_back({{"name", "CameraTarget"}, {"position", Vec({0, 4.2f, 0})}});
    (*kit)["cameraTarget"] = {{"ref", "CameraTarget"}};
    // The horn carries far.
    train["children"].push_back({{"name", "Horn"},
                                 {"components",
                                  {{{"type", "AudioSource"},
                                    {"playOnAwake", false},
                                    {"spatialBlend", 1},
                                    {"minDistance", 10},
                                    {"maxDistance", 300}}}}});
    if (Json* loco = FindComponent(train, "Locomotive")) {
        (*loco)["hornSource"] = {{"ref", "Horn"}};
        (*loco)["hornClip"] = {{"asset", "audio/train_horn.wav"}};
    }
}

}  // namespace

Json TrainOverrides(const std::string& railPath, const std::string& stopPoint) {
    return {{".",
             {{"components",
               {{"Locomotive", {{"rail", {{"ref", railPath}}}, {"stations", {{{"ref", stopPoint}}}}}},
                {"TrainControllerv2",
                 {{"brakeButton", {{"ref", "HUD/Controls/Vehicle/Handbrake/Icon"}}},
                  {"HormButton", {{"ref", "HUD/Controls/Vehicle/Horn"}}},
                  {"SterringButton", {{"ref", "HUD/Controls/Vehicle/Wheel"}}}}}}}}}};
}

void AddVehicleExtras(std::vector<std::pair<std::string, Json>>& prefabs) {
    const std::vector<std::string> carBody{"Body/Chassis", "Body/Cabin", "Body/DoorLeft/Panel"};
    for (auto& [file, json] : prefabs) {
        const std::string model = file.substr(0, file.find('.'));
        if (model == "Motorbike" || model == "Bicycle") BikeWheels(json, model == "Motorbike" ? 0.14 : 0.05);
        // The taxi and the police car keep their liveries; the bus and the auto-rickshaw their cabin's
        // colour.
        if (model == "Hatchback" || model == "Sedan") Paint(json, model, carBody);
        if (model == "Bus" || model == "AutoRickshaw")
            Paint(json, model, {"Body/Chassis", "Body/DoorLeft/Panel"});
        if (model == "Motorbike") Paint(json, model, {"Body/Frame", "Body/Tank"});
        if (model == "Bicycle") {
            Paint(json, model, {"Body/Frame"});
            Pedals(json, 0.34f);
        }
        if (model == "Hatchback" || model == "Sedan" || model == "Taxi" || model == "PoliceCar")
            EngineSound(json, 1, 45, 0.75, 2.1, 0.6);
        if (model == "Bus") EngineSound(json, 1, 25, 0.55, 1.3, 0.8);
        if (model == "AutoRickshaw") EngineSound(json, 1, 16, 1.1, 2.4, 0.5);
        if (model == "Motorbike") EngineSound(json, 1, 40, 1.0, 2.6, 0.6);
        if (model == "Train") {
            TrainControls(json);
            EngineSound(json, 1, 22, 0.45, 1.0, 0.9);
        }
    }
}

}  // namespace citygen
