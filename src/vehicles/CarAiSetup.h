#pragma once
// On traffic cars: once the player is seated, swaps the kit car under its AI driver (and its wheel
// colliders) for the physics car and hands it the player's input and the car camera.
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace platform {
class KitVehicleAI;
class KitVehicleCar;
class GameObject;
template <class T>
class FieldList;
}  // namespace platform

namespace game {

class CarTransitionSetup;

class CarAiSetup : public platform::Component {
public:
    platform::Ref<platform::KitVehicleAI> vehicleAi;
    platform::Ref<platform::KitVehicleCar> juCarController;
    platform::Ref<platform::GameObject> wheelColliders;     // the physics car's; inactive under AI
    platform::Ref<platform::GameObject> wheelCollidersOld;  // the kit car's
    platform::Ref<CarTransitionSetup> carTransitionSetup;
    float defaultAcceleration = 1;

    // Back to AI driving.
    void SetupAi();
    bool IsAiConverted() const;

    void Awake() override;
    void Update() override;
    static void Fields(platform::FieldList<CarAiSetup>& f);
};

}  // namespace game
