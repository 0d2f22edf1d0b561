#pragma once
// A car's damage effects on top of its KitHealth: smoke when badly hurt, one explosion at the end (the
// player inside dies, people around are hurt, the wreck turns black and is thrown up), and the car's top
// speed following its health. It is the link through which the physics car's collision damage reaches
// the health.
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/render/Material.h"

namespace platform {
class KitHealth;
class KitVehicle;
class ParticleSystem;
class PhysicsCar;
class Rigidbody;
class GameObject;
template <class T>
class FieldList;
}  // namespace platform

namespace game {

class CarTransitionSetup;

class VehicleHealth : public platform::Component {
public:
    // Each unit of the physics car's per-hit damage costs this much health.
    static constexpr float kHealthPerDamage = 60;
    static constexpr float kSplashDamage = 100;

    platform::Ref<platform::KitHealth> kitHealth;
    platform::Ref<platform::ParticleSystem> smokeParticle;
    platform::Ref<platform::GameObject> explosionParticle;  // template
    float smokeThresholdPercentage = 20;
    platform::Ref<platform::KitVehicle> vehicleSystem;
    platform::Material Burnedmaterial;
    float CarDamageimpactRadius = 4.5f;
    float explosionForce = 5;
    platform::Ref<CarTransitionSetup> carControllerSetupV2;
    bool playEffect = true;
    platform::Ref<platform::Rigidbody> rb;

    // Top speed for a health: none at 5 or less, the full speed at full health.
    static float TopSpeedFor(float fullTopSpeed, float health, float maxHealth);

    void Damage(float damage);
    void SetEffects();
    void Force();
    void DamagePlayer();
    void SetMaterialsToBurned();
    void Restore();
    float GetCurrentHealth() const;
    float GetMaxHealth() const;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    static void Fields(platform::FieldList<VehicleHealth>& f);

private:
    void OnCarDamage(float damage);
    void ApplyTopSpeed();
    platform::Ref<platform::PhysicsCar> car_;
    bool listeningCar_ = false;
    bool listeningDeath_ = false;
};

}  // namespace game
