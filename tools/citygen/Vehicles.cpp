// The vehicle prefabs, built from primitives: parked cars on four wheel colliders with the game's own kit
// vehicle (CarControllerSetupV2) and the physics car that the player drives, with the hand-over, health and
// repair components; two-wheelers on the game's motorbike controller; the train on the railway kit.
// Every vehicle has the markers a character walks through to get in, a driver's door on a hinge, a seat
// and a trigger volume tagged "VehicleArea".
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "CityBuilder.h"
#include "Jobs.h"
#include "SceneRef.h"

namespace citygen {

namespace {

// Vehicles are on their own physics layer, which the traffic's spawn test looks at: no traffic car is
// placed into a parked one.
constexpr int kVehicleLayer = 8;

Json Renderer(const char* shape, Rgb c, Rgb emission = {}) {
    Json mat = {{"color", Color(c)}};
    if (emission.r > 0 || emission.g > 0 || emission.b > 0) mat["emission"] = Color(emission);
    return {{"type", "MeshRenderer"}, {"primitive", shape}, {"material", mat}};
}

Json Part(const std::string& name, const char* shape, V3 pos, V3 scale, Rgb c, Rgb emission = {},
          V3 rot = {}) {
    Json o = {{"name", name}, {"position", Vec(pos)}};
    if (rot.x != 0 || rot.y != 0 || rot.z != 0) o["rotation"] = Vec(rot);
    o["scale"] = Vec(scale);
    o["components"] = Json::array({Renderer(shape, c, emission)});
    return o;
}

struct CarShape {
    std::string name;
    float width, length, bodyHeight, clearance;   // body box
    float cabinHeight, cabinLength, cabinOffset;  // cabin box on top (0 height: none)
    float wheelRadius, wheelBase, track;
    float mass;
    Rgb body, cabin;
    float maxSpeedKmh;
    float seatHeight = 0;  // the seat above the ground: low in a car, with the driver's head in the cabin
    bool bus = false, autoRickshaw = false;
    float frontTrack = 0;  // 0: same as track (the auto-rickshaw's front wheels sit together)
};

// How a car drives: engine and gearbox, tyres, brakes, the centre of mass and how much it takes. The
// engine's power and the air's drag put the top speed a little under maxSpeedKmh (the cap that health
// lowers); the grip and the centre of mass keep the car on its wheels through a full-lock turn.
struct Tuning {
    float health;
    const char* drive;  // "FWD", "RWD", "AWD"
    float peakTorque;   // newton metres at peakRpm; the curve is a petrol engine's shape scaled to it
    float peakRpm, maxRpm;
    std::vector<float> gears;
    float finalRatio;
    float aeroDrag;     // newtons per (m/s)^2
    float engineBrake;  // newton metres of engine friction at maxRpm
    float grip;         // peak sideways tyre coefficient; the forward one is a little higher
    float comHeight;    // centre of mass above the ground, metres
    float comZ = 0;     // and forward of the body's middle
    float steerAngle = 36, highSpeedSteerAngle = 9, highSpeedSteerAtKmh = 120;
};

const Rgb kGlass{0.15f, 0.2f, 0.28f};
const Rgb kTyre{0.08f, 0.08f, 0.08f};

// The wheel's visual: an empty pivot the controller turns, with the tyre laid on its side under it.
Json WheelMesh(const std::string& name, V3 at, float r, float width) {
    Json pivot = {{"name", name}, {"position", Vec(at)}};
    pivot["children"] =
        Json::array({Part("Tyre", "Cylinder", {}, {2 * r, width / 2, 2 * r}, kTyre, {}, {0, 0, 90})});
    return pivot;
}

// The suspension: the collider's top sits kRideExtension above the axle at the designed ride height,
// where the spring carries the wheel's share of the weight (kSag below its rest point).
constexpr float kTravel = 0.3f, kSag = 0.07f, kRest = 0.195f;
constexpr float kRideExtension = kRest - kSag;

Json FrictionCurve(float extremumSlip, float peak, float asymptoteSlip, float asymptote) {
    return {{"extremumSlip", extremumSlip},
            {"extremumValue", peak},
            {"asymptoteSlip", asymptoteSlip},
            {"asymptoteValue", asymptote}};
}

Json WheelCollider(const std::string& name, V3 at, float r, float mass, float load, float grip) {
    const float spring = load * 9.81f / kSag;
    // About half of critical damping for the corner's mass.
    const float damper = std::sqrt(spring * load) * 1.1f;
    return {{"name", name},
            {"position", Vec(at)},
            {"components",
             {{{"type", "WheelCollider"},
               {"radius", r},
               {"suspensionDistance", kTravel},
               {"mass", mass},
               {"suspensionSpring",
                {{"spring", static_cast<long>(spring)},
                 {"damper", static_cast<long>(damper)},
                 {"targetPosition", 1 - kRest / kTravel}}},
               // A locked or spinning tyre keeps most of its grip; sideways it fades a little more past
               // the peak, so a slide can be caught.
               {"forwardFriction", FrictionCurve(0.15f, grip * 1.05f, 0.6f, grip * 0.88f)},
               {"sidewaysFriction", FrictionCurve(0.15f, grip, 0.45f, grip * 0.82f)}}}}};
}

// Torque over engine speed: a petrol engine's shape, peaking at peakRpm.
Json TorqueCurve(const Tuning& t) {
    Json c = Json::array();
    const float points[][2] = {{0.12f, 0.68f}, {0.3f, 0.86f}, {0.62f, 1.0f}, {0.85f, 0.95f}, {1.0f, 0.8f}};
    for (const auto& p : points) {
        const float rpm = p[0] < 0.62f ? p[0] / 0.62f * t.peakRpm
                                       : t.peakRpm + (p[0] - 0.62f) / 0.38f * (t.maxRpm - t.peakRpm);
        c.push_back(Json::array({std::round(rpm), std::round(t.peakTorque * p[1])}));
    }
    return c;
}

// How far the enter volume reaches out beside a vehicle's body: the player can get in from a natural
// distance, and parked neighbours keep their own volumes.
constexpr float kAreaReach = 2.75f;

// Which sides of the body the enter volume covers. A car's entry walks the character straight to the
// driver's door, which from the far side would be through the car, so a car's volume covers the driver's
// half of it and reaches out on that side only (the seat stays inside, or the character would leave the
// volume while it climbs in). The train's driver boards the same way, from the platform on its left. A
// bike is mounted from either side.
enum class AreaSides { Both, DriverOnly };

// The markers and the volume every vehicle carries, on its left (driver's) side; the volume spans the
// given length and height and reaches kAreaReach beyond the body's sides.
void Markers(Json& children, float halfWidth, float seatHeight, float seatZ, V3 areaSize, float areaY,
             AreaSides sides) {
    float areaX = 0;
    if (sides == AreaSides::Both) {
        areaSize.x = 2 * (halfWidth + kAreaReach);
    } else {
        areaSize.x = halfWidth + kAreaReach;
        areaX = -areaSize.x / 2;
    }
    children.push_back(
        {{"name", "StartingLocation"}, {"position", Vec({-halfWidth - 0.9f, 0, seatZ + 0.3f})}});
    children.push_back({{"name", "EntryPosition"}, {"position", Vec({-halfWidth - 0.35f, 0, seatZ})}});
    children.push_back(
        {{"name", "SitFeetOutPosition"}, {"position", Vec({-halfWidth + 0.3f, seatHeight, seatZ})}});
    children.push_back({{"name", "ExitPosition"}, {"position", Vec({-halfWidth - 1.1f, 0, seatZ})}});
    children.push_back({{"name", "Seat"}, {"position", Vec({-halfWidth * 0.45f, seatHeight, seatZ})}});
    children.push_back(
        {{"name", "VehicleArea"},
         {"tag", "VehicleArea"},
         {"position", Vec({areaX, areaY, 0})},
         {"components", {{{"type", "BoxCollider"}, {"isTrigger", true}, {"size", Vec(areaSize)}}}}});
}

Json KitVehicleFields(float halfWidth, float maxVelocity, float torque, bool hasDoor) {
    Json k = {{"startingLocation", Ref("StartingLocation")},
              {"entryposition", Ref("EntryPosition")},
              {"sitFeetOutCarPosition", Ref("SitFeetOutPosition")},
              {"exitPosition", Ref("ExitPosition")},
              {"InverseKinematicTargetPositions", {{"PlayerLocation", Ref("Seat")}}},
              {"VehicleEngine", {{"MaxVelocity", maxVelocity}, {"TorqueForce", torque}}},
              {"CharacterExitingPosition", Vec({-halfWidth - 1.1f, 0, 0})}};
    if (hasDoor) k["doorLeft"] = Ref("Body/DoorLeft");
    return k;
}

Json Car(const CarShape& s, const Tuning& t) {
    const float hw = s.width / 2, hl = s.length / 2;
    const float bodyY = s.clearance + s.bodyHeight / 2;
    Json body = {{"name", "Body"}, {"children", Json::array()}};
    Json& parts = body["children"];
    parts.push_back(Part("Chassis", "Box", {0, bodyY, 0}, {s.width, s.bodyHeight, s.length}, s.body));
    if (s.cabinHeight > 0) {
        const float cy = s.clearance + s.bodyHeight + s.cabinHeight / 2;
        parts.push_back(Part("Cabin", "Box", {0, cy, s.cabinOffset},
                             {s.width * 0.9f, s.cabinHeight, s.cabinLength}, s.cabin));
        parts.push_back(Part("Windscreen", "Box", {0, cy, s.cabinOffset + s.cabinLength / 2 + 0.01f},
                             {s.width * 0.8f, s.cabinHeight * 0.75f, 0.04f}, kGlass));
        parts.push_back(Part("RearWindow", "Box", {0, cy, s.cabinOffset - s.cabinLength / 2 - 0.01f},
                             {s.width * 0.8f, s.cabinHeight * 0.7f, 0.04f}, kGlass));
    }
    // Head and tail lights.
    for (float x : {-hw * 0.7f, hw * 0.7f}) {
        parts.push_back(Part(x < 0 ? "HeadLightL" : "HeadLightR", "Box", {x, bodyY + 0.1f, hl + 0.01f},
                             {0.3f, 0.12f, 0.04f}, {1, 1, 0.9f}, {0.8f, 0.8f, 0.7f}));
        parts.push_back(Part(x < 0 ? "TailLightL" : "TailLightR", "Box", {x, bodyY + 0.1f, -hl - 0.01f},
                             {0.3f, 0.12f, 0.04f}, {0.8f, 0.1f, 0.1f}, {0.4f, 0.02f, 0.02f}));
    }
    // The driver's door: a hinge at its front edge with the panel behind it.
    const float doorLen = std::min(1.1f, s.length * 0.28f);
    const float seatZ = s.bus ? hl - 1.2f : 0.1f;
    Json door = {{"name", "DoorLeft"}, {"position", Vec({-hw - 0.02f, bodyY, seatZ + doorLen / 2})}};
    door["children"] = Json::array(
        {Part("Panel", "Box", {0, 0, -doorLen / 2}, {0.05f, s.bodyHeight * 0.8f, doorLen}, s.body)});
    parts.push_back(door);
    const float ft = s.frontTrack > 0 ? s.frontTrack : s.track;
    const float wy = s.wheelRadius;
    // The weight on each axle follows where the centre of mass sits between them.
    const float frontShare = std::clamp(0.5f + t.comZ / s.wheelBase, 0.2f, 0.8f);
    const V3 wheelAt[4] = {{-ft / 2, wy, s.wheelBase / 2},
                           {ft / 2, wy, s.wheelBase / 2},
                           {-s.track / 2, wy, -s.wheelBase / 2},
                           {s.track / 2, wy, -s.wheelBase / 2}};
    const char* wn[4] = {"FL", "FR", "RL", "RR"};
    for (int i = 0; i < 4; ++i)
        parts.push_back(WheelMesh(std::string("Wheel") + wn[i], wheelAt[i], s.wheelRadius,
                                  s.autoRickshaw && i < 2 ? 0.12f : 0.25f));

    Json wheels = {{"name", "Wheels"}, {"children", Json::array()}};
    // The wheel colliders sit at the axle's height plus the suspension's reach.
    for (int i = 0; i < 4; ++i) {
        const V3 at{wheelAt[i].x, wheelAt[i].y + kRideExtension, wheelAt[i].z};
        const float load = s.mass * (i < 2 ? frontShare : 1 - frontShare) / 2;
        wheels["children"].push_back(WheelCollider(wn[i], at, s.wheelRadius, 25, load, t.grip));
    }

    const float boxCentreY = s.clearance + (s.bodyHeight + s.cabinHeight) / 2;
    Json kit = KitVehicleFields(hw, s.maxSpeedKmh / 3.6f, s.mass * 1.2f, true);
    kit["type"] = "CarControllerSetupV2";
    kit["doEnterAnimation"] = true;
    kit["isBus"] = s.bus;
    kit["isAuto"] = s.autoRickshaw;
    Json phys = {{"type", "PhysicsCar"},
                 {"FrontLeftWheelCollider", Ref("Wheels/FL")},
                 {"FrontRightWheelCollider", Ref("Wheels/FR")},
                 {"RearLeftWheelCollider", Ref("Wheels/RL")},
                 {"RearRightWheelCollider", Ref("Wheels/RR")},
                 {"FrontLeftWheelTransform", Ref("Body/WheelFL")},
                 {"FrontRightWheelTransform", Ref("Body/WheelFR")},
                 {"RearLeftWheelTransform", Ref("Body/WheelRL")},
                 {"RearRightWheelTransform", Ref("Body/WheelRR")},
                 {"maxspeed", s.maxSpeedKmh},
                 {"wheelTypeChoise", t.drive},
                 {"centerOfMassOffset", Vec({0, t.comHeight - boxCentreY, t.comZ})},
                 {"engineTorqueCurve", TorqueCurve(t)},
                 {"minEngineRPM", std::round(t.peakRpm * 0.2f)},
                 {"maxEngineRPM", t.maxRpm},
                 {"gearShiftUpRPM", std::round(t.maxRpm * 0.92f)},
                 {"gearShiftDownRPM", std::round(t.peakRpm * 0.7f)},
                 {"gearRatios", t.gears},
                 {"finalRatio", t.finalRatio},
                 {"aerodynamicDrag", t.aeroDrag},
                 {"engineBrakeTorque", t.engineBrake},
                 // Enough to lock the wheels; the anti-lock holds them at the tyres' peak.
                 {"brakeTorque", std::round(s.mass * 9.81f * s.wheelRadius * t.grip * 0.8f)},
                 {"handbrakeTorque", std::round(s.mass * 9.81f * s.wheelRadius * t.grip)},
                 {"steerAngle", t.steerAngle},
                 {"highspeedsteerAngle", t.highSpeedSteerAngle},
                 {"highspeedsteerAngleAtspeed", t.highSpeedSteerAtKmh},
                 {"antiRollFrontHorizontal", std::round(s.mass * 8)},
                 {"antiRollRearHorizontal", std::round(s.mass * 6)},
                 {"downForce", std::round(s.mass * 0.001f * 100) / 100},
                 {"canControl", false},
                 {"engineRunning", false}};
    const float height = s.clearance + s.bodyHeight + s.cabinHeight;
    Json root = {
        {"name", s.name},
        {"layer", kVehicleLayer},
        {"components",
         {{{"type", "Rigidbody"}, {"mass", s.mass}, {"angularDrag", 0.05}, {"interpolation", "Interpolate"}},
          {{"type", "BoxCollider"},
           {"center", Vec({0, s.clearance + (s.bodyHeight + s.cabinHeight) / 2, 0})},
           {"size", Vec({s.width, s.bodyHeight + s.cabinHeight, s.length})}},
          {{"type", "KitHealth"}, {"MaxHealth", t.health}, {"Health", t.health}},
          phys,
          kit,
          {{"type", "CarTransitionSetup"}, {"vehicelEnterArea", Ref("VehicleArea")}},
          {{"type", "VehicleHealth"}, {"Burnedmaterial", {{"color", Color({0.06f, 0.06f, 0.06f})}}}},
          {{"type", "Repair_Vehicle"}}}}};
    Json children = Json::array({body, wheels});
    Markers(children, hw, s.seatHeight, seatZ, {0, height, s.length + 1}, height / 2, AreaSides::DriverOnly);
    root["children"] = children;
    return root;
}

Json Bike(const std::string& name, float length, float wheelR, float mass, Rgb colour, float maxKmh,
          bool motor) {
    const float hl = length / 2;
    Json body = {{"name", "Body"}, {"children", Json::array()}};
    Json& parts = body["children"];
    parts.push_back(Part("Frame", "Box", {0, wheelR + 0.25f, 0}, {0.12f, 0.12f, length * 0.7f}, colour));
    if (motor) {
        parts.push_back(Part("Tank", "Box", {0, wheelR + 0.35f, 0.15f}, {0.35f, 0.3f, 0.6f}, colour));
        parts.push_back(Part("Engine", "Box", {0, wheelR, 0}, {0.3f, 0.3f, 0.45f}, {0.3f, 0.3f, 0.32f}));
        parts.push_back(Part("HeadLight", "Box", {0, wheelR + 0.55f, hl - 0.2f}, {0.18f, 0.14f, 0.06f},
                             {1, 1, 0.9f}, {0.8f, 0.8f, 0.7f}));
    }
    parts.push_back(
        Part("Saddle", "Box", {0, wheelR + 0.45f, -0.25f}, {0.25f, 0.08f, 0.5f}, {0.1f, 0.1f, 0.1f}));
    Json bar = {{"name", "HandleBar"}, {"position", Vec({0, wheelR + 0.65f, hl - 0.35f})}};
    bar["children"] = Json::array({Part("Bar", "Box", {}, {0.65f, 0.05f, 0.05f}, {0.2f, 0.2f, 0.2f})});
    parts.push_back(bar);
    parts.push_back(WheelMesh("WheelFront", {0, wheelR, hl - wheelR}, wheelR, motor ? 0.12f : 0.05f));
    parts.push_back(WheelMesh("WheelRear", {0, wheelR, -hl + wheelR}, wheelR, motor ? 0.14f : 0.05f));
    Json wheels = {
        {"name", "Wheels"},
        {"children",
         {WheelCollider("Front", {0, wheelR + kRideExtension, hl - wheelR}, wheelR, 10, mass / 2, 1.0f),
          WheelCollider("Rear", {0, wheelR + kRideExtension, -hl + wheelR}, wheelR, 10, mass / 2, 1.0f)}}};
    Json kit = KitVehicleFields(0.2f, maxKmh / 3.6f, mass * (motor ? 1.5f : 0.8f), false);
    kit["type"] = "Motorbike";
    kit["isBikeRiding"] = true;
    kit["FrontWheel"] = Ref("Wheels/Front");
    kit["RearWheel"] = Ref("Wheels/Rear");
    kit["FrontWheelMesh"] = Ref("Body/WheelFront");
    kit["RearWheelMesh"] = Ref("Body/WheelRear");
    kit["HandleBar"] = Ref("Body/HandleBar");
    Json root = {{"name", name},
                 {"layer", kVehicleLayer},
                 {"components",
                  {{{"type", "Rigidbody"}, {"mass", mass}, {"interpolation", "Interpolate"}},
                   {{"type", "BoxCollider"},
                    {"center", Vec({0, wheelR + 0.35f, 0})},
                    {"size", Vec({0.4f, 0.7f, length})}},
                   {{"type", "KitHealth"}},
                   kit,
                   {{"type", "Repair_Vehicle"}}}}};
    Json children = Json::array({body, wheels});
    Markers(children, 0.2f, wheelR + 0.5f, -0.2f, {0, 1.6f, length + 1}, 0.8f, AreaSides::Both);
    root["children"] = children;
    return root;
}

Json Train() {
    const float length = 14, width = 3, height = 3.6f;
    Json body = {{"name", "Body"}, {"children", Json::array()}};
    Json& parts = body["children"];
    parts.push_back(
        Part("Hull", "Box", {0, 0.5f + height / 2, 0}, {width, height, length}, {0.75f, 0.15f, 0.12f}));
    parts.push_back(Part("Roof", "Box", {0, 0.5f + height + 0.15f, 0}, {width * 0.9f, 0.3f, length * 0.95f},
                         {0.3f, 0.3f, 0.32f}));
    parts.push_back(Part("CabWindow", "Box", {0, 0.5f + height * 0.7f, length / 2 + 0.01f},
                         {width * 0.8f, 0.9f, 0.04f}, kGlass));
    parts.push_back(
        Part("Stripe", "Box", {0, 1.4f, 0}, {width + 0.02f, 0.3f, length + 0.02f}, {0.95f, 0.85f, 0.3f}));
    parts.push_back(Part("HeadLight", "Box", {0, 1.2f, length / 2 + 0.02f}, {0.5f, 0.3f, 0.04f}, {1, 1, 0.9f},
                         {0.9f, 0.9f, 0.8f}));
    for (int k = 0; k < 4; ++k) {
        const float z = -length / 2 + 2 + static_cast<float>(k) * (length - 4) / 3;
        parts.push_back(Part("Bogie_" + std::to_string(k), "Box", {0, 0.35f, z}, {width * 0.8f, 0.5f, 1.6f},
                             {0.15f, 0.15f, 0.15f}));
    }
    Json door = {{"name", "DoorLeft"}, {"position", Vec({-width / 2 - 0.02f, 2, length / 2 - 1.2f})}};
    door["children"] =
        Json::array({Part("Panel", "Box", {0, 0, -0.5f}, {0.05f, 2.2f, 1}, {0.6f, 0.12f, 0.1f})});
    parts.push_back(door);
    Json kit = KitVehicleFields(width / 2, 25, 0, true);
    kit["type"] = "KitVehicle";
    kit["isTrain"] = true;
    Json root = {{"name", "Train"},
                 {"components",
                  {{{"type", "Rigidbody"}, {"mass", 40000}, {"isKinematic", true}},
                   {{"type", "BoxCollider"},
                    {"center", Vec({0, 0.5f + height / 2, 0})},
                    {"size", Vec({width, height, length})}},
                   {{"type", "KitHealth"}},
                   kit,
                   {{"type", "Locomotive"}, {"maxSpeed", 22}}}}};
    Json children = Json::array({body});
    Markers(children, width / 2, 1.6f, length / 2 - 1.7f, {0, height, length + 1}, height / 2,
            AreaSides::DriverOnly);
    root["children"] = children;
    return root;
}

// How each city vehicle drives.
const Tuning kHatchback{.health = 600,
                        .drive = "FWD",
                        .peakTorque = 178,
                        .peakRpm = 4000,
                        .maxRpm = 6500,
                        .gears = {3.5f, 2.1f, 1.45f, 1.1f, 0.88f},
                        .finalRatio = 4.1f,
                        .aeroDrag = 0.55f,
                        .engineBrake = 45,
                        .grip = 1.0f,
                        .comHeight = 0.5f,
                        .comZ = 0.2f};
const Tuning kSedan{.health = 700,
                    .drive = "FWD",
                    .peakTorque = 235,
                    .peakRpm = 4000,
                    .maxRpm = 6500,
                    .gears = {3.4f, 2.05f, 1.4f, 1.08f, 0.85f},
                    .finalRatio = 3.9f,
                    .aeroDrag = 0.6f,
                    .engineBrake = 55,
                    .grip = 1.0f,
                    .comHeight = 0.5f,
                    .comZ = 0.2f};
const Tuning kPolice{.health = 900,
                     .drive = "RWD",
                     .peakTorque = 300,
                     .peakRpm = 4500,
                     .maxRpm = 7000,
                     .gears = {3.3f, 2.1f, 1.5f, 1.15f, 0.92f, 0.76f},
                     .finalRatio = 3.6f,
                     .aeroDrag = 0.6f,
                     .engineBrake = 60,
                     .grip = 1.05f,
                     .comHeight = 0.48f,
                     .comZ = 0.1f};
// A city bus: a heavy diesel governed at its top speed (with an exhaust brake), tyres that grip
// less, the weight low.
const Tuning kBus{.health = 1800,
                  .drive = "RWD",
                  .peakTorque = 750,
                  .peakRpm = 1400,
                  .maxRpm = 2600,
                  .gears = {5.0f, 3.0f, 1.9f, 1.3f, 1.0f},
                  .finalRatio = 4.5f,
                  .aeroDrag = 3.5f,
                  .engineBrake = 800,
                  .grip = 0.8f,
                  .comHeight = 1.0f,
                  .comZ = -0.5f,
                  .steerAngle = 38,
                  .highSpeedSteerAngle = 10,
                  .highSpeedSteerAtKmh = 80};
// Its front wheels sit almost together, so it leans on the rear pair: the weight low and back.
const Tuning kRickshaw{.health = 450,
                       .drive = "RWD",
                       .peakTorque = 20,
                       .peakRpm = 4500,
                       .maxRpm = 7000,
                       .gears = {3.0f, 2.0f, 1.4f, 1.05f},
                       .finalRatio = 7.0f,
                       .aeroDrag = 0.8f,
                       .engineBrake = 3,
                       .grip = 0.85f,
                       .comHeight = 0.42f,
                       .comZ = -0.3f,
                       .steerAngle = 30,
                       .highSpeedSteerAngle = 8,
                       .highSpeedSteerAtKmh = 50};

}  // namespace

std::vector<std::pair<std::string, Json>> VehiclePrefabs() {
    const Rgb dark{0.2f, 0.22f, 0.25f};
    std::vector<std::pair<std::string, Json>> out;
    out.push_back({"Hatchback.json", Car({"Hatchback",
                                          1.7f,
                                          3.8f,
                                          0.7f,
                                          0.35f,
                                          0.6f,
                                          2.0f,
                                          -0.3f,
                                          0.32f,
                                          2.4f,
                                          1.45f,
                                          1100,
                                          {0.2f, 0.45f, 0.8f},
                                          {0.2f, 0.45f, 0.8f},
                                          170,
                                          0.55f},
                                         kHatchback)});
    // The taxi and the police car are sedans in other colours (the police car a little longer and heavier).
    const CarShape sedan{"Sedan",
                         1.8f,
                         4.5f,
                         0.7f,
                         0.35f,
                         0.6f,
                         2.4f,
                         -0.2f,
                         0.34f,
                         2.7f,
                         1.5f,
                         1400,
                         {0.55f, 0.1f, 0.12f},
                         {0.55f, 0.1f, 0.12f},
                         185,
                         0.55f};
    out.push_back({"Sedan.json", Car(sedan, kSedan)});
    CarShape taxiShape = sedan;
    taxiShape.name = "Taxi";
    taxiShape.body = taxiShape.cabin = {0.95f, 0.78f, 0.1f};
    taxiShape.maxSpeedKmh = 185;
    Json taxi = Car(taxiShape, kSedan);
    taxi["children"][0]["children"].push_back(Part("RoofSign", "Box", {0, 0.35f + 0.7f + 0.6f + 0.15f, -0.2f},
                                                   {0.6f, 0.25f, 0.3f}, {1, 1, 0.9f}, {0.6f, 0.6f, 0.4f}));
    out.push_back({"Taxi.json", taxi});
    CarShape policeShape = sedan;
    policeShape.name = "PoliceCar";
    policeShape.length = 4.6f;
    policeShape.mass = 1500;
    policeShape.body = {0.92f, 0.92f, 0.95f};
    policeShape.cabin = {0.1f, 0.15f, 0.45f};
    policeShape.maxSpeedKmh = 210;
    Json police = Car(policeShape, kPolice);
    police["children"][0]["children"].push_back(Part("LightBarRed", "Box", {-0.3f, 1.8f, -0.2f},
                                                     {0.55f, 0.15f, 0.25f}, {0.9f, 0.1f, 0.1f},
                                                     {0.7f, 0.05f, 0.05f}));
    police["children"][0]["children"].push_back(Part("LightBarBlue", "Box", {0.3f, 1.8f, -0.2f},
                                                     {0.55f, 0.15f, 0.25f}, {0.1f, 0.2f, 0.9f},
                                                     {0.05f, 0.1f, 0.7f}));
    out.push_back({"PoliceCar.json", police});
    CarShape bus{"Bus", 2.5f, 11,  2.6f, 0.45f, 0, 0, 0, 0.5f, 6.5f, 2.1f, 9000, {0.2f, 0.55f, 0.3f},
                 dark,  90,   1.2f};
    bus.bus = true;
    Json busJson = Car(bus, kBus);
    for (float z : {-3.5f, -1.5f, 0.5f, 2.5f})
        for (float x : {-1.26f, 1.26f})
            busJson["children"][0]["children"].push_back(
                Part("Window", "Box", {x, 2.2f, z}, {0.02f, 0.9f, 1.6f}, kGlass));
    busJson["children"][0]["children"].push_back(
        Part("Windscreen", "Box", {0, 2, 5.51f}, {2.2f, 1.3f, 0.02f}, kGlass));
    AddJobSeats(busJson, JobVehicleKind::Bus);
    // The follow camera's usual 6.5 m would stand against the bus's back: further back and higher for its
    // 11 m body, so the road ahead shows over the roof.
    for (Json& c : busJson["components"])
        if (c["type"] == "CarTransitionSetup") {
            c["modifyCameraTransform"] = true;
            c["C_DistanceZHeightY"] = Vec({0, 5.5f, 15});
        }
    out.push_back({"Bus.json", busJson});
    CarShape rick{"AutoRickshaw",
                  1.4f,
                  2.7f,
                  0.6f,
                  0.3f,
                  0.9f,
                  1.9f,
                  -0.2f,
                  0.25f,
                  1.9f,
                  1.15f,
                  400,
                  {0.15f, 0.55f, 0.2f},
                  {0.95f, 0.8f, 0.15f},
                  60,
                  0.55f};
    rick.autoRickshaw = true;
    rick.frontTrack = 0.2f;
    Json rickJson = Car(rick, kRickshaw);
    AddJobSeats(rickJson, JobVehicleKind::AutoRickshaw);
    out.push_back({"AutoRickshaw.json", rickJson});
    out.push_back({"Motorbike.json", Bike("Motorbike", 2.1f, 0.32f, 180, {0.1f, 0.1f, 0.12f}, 150, true)});
    out.push_back({"Bicycle.json", Bike("Bicycle", 1.75f, 0.34f, 18, {0.2f, 0.6f, 0.85f}, 30, false)});
    out.push_back({"Train.json", Train()});
    AddVehicleExtras(out);
    return out;
}

}  // namespace citygen
