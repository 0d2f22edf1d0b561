#pragma once
// The player's motorbike: the kit's motorcycle with crash handling (hit sounds, the rider thrown off or
// killed by hard impacts) and its health tied to the rider's.
#include "platform/kit/vehicle/KitMotorcycle.h"

namespace game {

class DriveVehicles;

class Motorbike : public platform::KitMotorcycle {
public:
    static constexpr float kThrowOffForce = 120000;
    static constexpr float kFatalForce = 480000;
    static constexpr int kQuietLayer = 11;  // bumps against this layer make no hit sound
    static constexpr float kRiderDamagePerHit = 10;

    void OnBikeCollision(const platform::Collision& collision) override;
    void OnBikeDamaged(float amount) override;
    void OnBikeDeath() override;
    static void Fields(platform::FieldList<Motorbike>& f);
};

}  // namespace game
