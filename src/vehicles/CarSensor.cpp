/*
 * Looks for the player in an oriented box each frame and tells the vehicle AI to stop or to drive
 * on. The AI is called only when the answer changes, with isPlayerDetected holding the last one.
 */
#include "vehicles/CarSensor.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/kit/ai/KitVehicleAI.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"

namespace game {

using namespace platform;

void CarSensor::Fields(FieldList<CarSensor>& f) {
    f("detectionRange", &CarSensor::detectionRange);
    f("detectionLayer", &CarSensor::detectionLayer);
    f("playerTag", &CarSensor::playerTag);
    f("npcTag", &CarSensor::npcTag);
    f("policeTag", &CarSensor::policeTag);
    f("vehicleAI", &CarSensor::vehicleAI);
    f("position", &CarSensor::position);
    f("boxSize", &CarSensor::boxSize);
    f("isPlayerDetected", &CarSensor::isPlayerDetected);
}
CD_COMPONENT(CarSensor);

void CarSensor::Start() {
    if (!vehicleAI) vehicleAI = GetComponent<KitVehicleAI>();
}

// boxSize holds full edge lengths and is halved for the query: a size of (2, 2, 4) reaches 1, 1
// and 2 from the centre.
void CarSensor::Update() {
    // The box turns with the car: "in front" stays in front whichever way the car faces.
    const auto hits = Physics::OverlapBox(transform()->position() + transform()->rotation() * position,
                                          boxSize * 0.5f, transform()->rotation(), detectionLayer);
    bool player = false;
    for (Collider* c : hits) {
        // Only playerTag is compared, on the collider's own object, so a child collider with
        // another tag doesn't count.
        if (c && c->gameObject()->CompareTag(playerTag)) {
            player = true;
            break;
        }
    }
    if (player) {
        // Without this check the stop call would be repeated in every frame the player stays in
        // the box.
        if (!isPlayerDetected) {
            if (vehicleAI) vehicleAI->StopVehicleAi();
            isPlayerDetected = true;
        }
    } else if (isPlayerDetected) {
        if (vehicleAI) vehicleAI->SetVehicleSpeedAi();
        isPlayerDetected = false;
    }
}

}  // namespace game
