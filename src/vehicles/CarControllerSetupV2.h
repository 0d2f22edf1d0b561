#pragma once
// The kit vehicle of cars and bikes outside the traffic: hands the physics car to the player once
// seated (no AI to switch off), and throws the rider off on hard impacts.
#include "platform/kit/vehicle/KitVehicle.h"

namespace platform {
struct Collision;
}

namespace game {

class CarTransitionSetup;

class CarControllerSetupV2 : public platform::KitVehicle {
public:
    // Impacts (impulse per fixed step, newtons) that throw the rider off, and that kill.
    static constexpr float kThrowOffForce = 270000;
    static constexpr float kFatalForce = 1080000;

    platform::Ref<CarTransitionSetup> carTransitionSetup;
    bool ActiveRagdoolOnDamage = false;

    void Start() override;
    void Update() override;
    void OnCollisionEnter(const platform::Collision& collision) override;
    static void Fields(platform::FieldList<CarControllerSetupV2>& f);
};

}  // namespace game
