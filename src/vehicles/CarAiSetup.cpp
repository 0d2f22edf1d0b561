/*
 * Moves one car between two sets of driving components, the kit car with its AI and the physics
 * car, each with its own wheel colliders. Update polls the transition component's IsPlayerDriving
 * and the kit car's IsOn every frame, and from them picks taking over or letting go. SetupAi makes
 * the opposite swap and has to be called from outside, since Update never goes back to AI driving
 * by itself.
 */
#include "vehicles/CarAiSetup.h"

#include "platform/carkit/PhysicsCar.h"
#include "platform/carkit/PhysicsCarCamera.h"
#include "platform/core/GameObject.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/kit/ai/KitVehicleAI.h"
#include "platform/kit/vehicle/KitVehicleCar.h"
#include "vehicles/CarTransitionSetup.h"

namespace game {

using namespace platform;

void CarAiSetup::Fields(FieldList<CarAiSetup>& f) {
    f("vehicleAi", &CarAiSetup::vehicleAi);
    f("juCarController", &CarAiSetup::juCarController);
    f("wheelColliders", &CarAiSetup::wheelColliders);
    f("wheelCollidersOld", &CarAiSetup::wheelCollidersOld);
    f("carTransitionSetup", &CarAiSetup::carTransitionSetup);
    f("defaultAcceleration", &CarAiSetup::defaultAcceleration);
}
CD_COMPONENT(CarAiSetup);

void CarAiSetup::Awake() {
    if (!vehicleAi) vehicleAi = GetComponent<KitVehicleAI>();
    if (!juCarController) juCarController = GetComponent<KitVehicleCar>();
    if (!carTransitionSetup) carTransitionSetup = GetComponent<CarTransitionSetup>();
    // Saved before Update can zero the kit car's Acceleration; SetupAi needs this value to make
    // the car drive again.
    if (juCarController) defaultAcceleration = juCarController->Acceleration;
}

void CarAiSetup::Update() {
    CarTransitionSetup* t = carTransitionSetup.get();
    if (!t || !t->IsPlayerDriving) return;
    PhysicsCar* car = t->carController.get();
    KitVehicleCar* kit = juCarController.get();
    // This branch repeats every frame while the player is seated, so input and camera blending
    // keep being fed. IsOn stays readable after the kit car is disabled, which is what keeps the
    // branch chosen.
    if (kit && kit->IsOn) {
        // The old wheel colliders go off before the new ones come on, so the two sets never carry
        // the car together.
        if (wheelCollidersOld) wheelCollidersOld->SetActive(false);
        kit->Acceleration = 0;
        if (vehicleAi) vehicleAi->SetEnabled(false);
        kit->SetEnabled(false);
        if (t->carCamera && car) t->carCamera->SetTarget(car);
        t->OverrideInput();
        t->CameraTransitionIn();
        if (wheelColliders) wheelColliders->SetActive(true);
        if (car) {
            car->canControl = true;
            car->SetEnabled(true);
            car->StartEngine();
        }
    } else {
        // Also taken when there is no kit car. The physics car loses control and engine but stays
        // enabled, and its wheel colliders stay active.
        t->CameraTransitionOut();
        if (car) {
            car->canControl = false;
            car->engineRunning = false;
        }
    }
}

void CarAiSetup::SetupAi() {
    if (wheelCollidersOld) wheelCollidersOld->SetActive(true);
    if (wheelColliders) wheelColliders->SetActive(false);
    if (CarTransitionSetup* t = carTransitionSetup.get(); t && t->carController) {
        PhysicsCar* car = t->carController.get();
        car->SetEnabled(false);
        car->canControl = false;
        // Drops the inputs last passed in by OverrideInput, so the player's throttle or steering
        // doesn't linger on the car.
        car->DisableOverrideInputs();
        car->KillEngine();
    }
    if (KitVehicleCar* kit = juCarController.get()) {
        kit->Acceleration = defaultAcceleration;
        kit->SetEnabled(true);
        kit->IsOn = true;
    }
    if (vehicleAi) vehicleAi->SetEnabled(true);
}

// Judged by the physics car's wheel colliders alone, so it stays true after the player gets out,
// until SetupAi runs.
bool CarAiSetup::IsAiConverted() const {
    return wheelColliders && wheelColliders->activeSelf();
}

}  // namespace game
