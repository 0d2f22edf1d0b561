/*
 * Links a car's collisions, health, top speed and destruction. A hit reported by PhysicsCar goes
 * through OnCarDamage to Damage, which lowers KitHealth and calls SetEffects for smoke and, near
 * zero, the explosion; the car is then asked to update its top speed, which comes back to
 * ApplyTopSpeed. Death of the KitHealth separately triggers Force, which throws the wreck up. The
 * playEffect flag limits the explosion to one until Restore sets it again, and the listening flags
 * pair each subscription with its removal.
 */
#include "vehicles/VehicleHealth.h"

#include <algorithm>
#include <set>

#include "frame/audio/AudioManager.h"
#include "platform/carkit/PhysicsCar.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Instantiate.h"
#include "platform/core/Log.h"
#include "platform/core/Trace.h"
#include "platform/core/Transform.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/kit/character/KitCharacter.h"
#include "platform/kit/character/KitHealth.h"
#include "platform/kit/vehicle/KitVehicle.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "vehicles/CarTransitionSetup.h"
#include "vehicles/DriveVehicles.h"

namespace game {

using namespace platform;

void VehicleHealth::Fields(FieldList<VehicleHealth>& f) {
    f("kitHealth", &VehicleHealth::kitHealth);
    f("smokeParticle", &VehicleHealth::smokeParticle);
    f("explosionParticle", &VehicleHealth::explosionParticle);
    f("smokeThresholdPercentage", &VehicleHealth::smokeThresholdPercentage);
    f("vehicleSystem", &VehicleHealth::vehicleSystem);
    f("Burnedmaterial", &VehicleHealth::Burnedmaterial);
    f("CarDamageimpactRadius", &VehicleHealth::CarDamageimpactRadius);
    f("explosionForce", &VehicleHealth::explosionForce);
    f("carControllerSetupV2", &VehicleHealth::carControllerSetupV2);
    f("playEffect", &VehicleHealth::playEffect);
    f("rb", &VehicleHealth::rb);
}
CD_COMPONENT(VehicleHealth);

float VehicleHealth::TopSpeedFor(float fullTopSpeed, float health, float maxHealth) {
    // Avoids a division by zero in the next step.
    if (maxHealth == 5) return 0;
    // Health is scaled from 5 up to the maximum: with a maximum of 100, a health of 52.5 gives
    // 47.5 / 95 = 0.5, so half the full top speed.
    const float t = std::clamp((health - 5) / (maxHealth - 5), 0.0f, 1.0f);
    return fullTopSpeed * t;
}

void VehicleHealth::Awake() {
    // The physics car's collision damage comes here, and its top-speed update asks for the rule below.
    car_ = GetComponent<PhysicsCar>();
    if (car_ && !listeningCar_) {
        car_->OnCollisionDamage.Add(this, &VehicleHealth::OnCarDamage);
        car_->OnMaxSpeedUpdate.Add(this, &VehicleHealth::ApplyTopSpeed);
        listeningCar_ = true;
    }
}

void VehicleHealth::Start() {
    if (!carControllerSetupV2) carControllerSetupV2 = GetComponent<CarTransitionSetup>();
    if (!kitHealth) kitHealth = GetComponent<KitHealth>();
    if (!rb) rb = GetComponent<Rigidbody>();
    // Subscribed here and not in Awake, because kitHealth may only have been found just above.
    if (kitHealth && !listeningDeath_) {
        kitHealth->OnDeath.Add(this, &VehicleHealth::Force);
        listeningDeath_ = true;
    }
}

void VehicleHealth::OnDestroy() {
    if (listeningCar_ && car_) {
        car_->OnCollisionDamage.Remove(this, &VehicleHealth::OnCarDamage);
        car_->OnMaxSpeedUpdate.Remove(this, &VehicleHealth::ApplyTopSpeed);
    }
    if (listeningDeath_ && kitHealth) kitHealth->OnDeath.Remove(this, &VehicleHealth::Force);
    listeningCar_ = listeningDeath_ = false;
}

void VehicleHealth::OnCarDamage(float damage) {
    // Health has to drop first, since the top speed is worked out from it.
    Damage(damage);
    if (car_) car_->UpdateMaxSpeed();
}

void VehicleHealth::ApplyTopSpeed() {
    PhysicsCar* car = car_.get();
    // The update can be asked for before Start has filled kitHealth, so the component is looked up
    // directly in that case.
    KitHealth* h = kitHealth ? kitHealth.get() : GetComponent<KitHealth>();
    if (!car || !h) return;
    // Always scaled from _maxSpeed, the unreduced value; scaling maxspeed itself would shrink it
    // further with every update.
    car->maxspeed = TopSpeedFor(car->_maxSpeed, h->Health, h->MaxHealth);
}

void VehicleHealth::Damage(float damage) {
    // A hit may arrive before Start has run, so the reference is filled here as well.
    if (!kitHealth) kitHealth = GetComponent<KitHealth>();
    if (!kitHealth) return;
    const float before = kitHealth->Health;
    // A hit of 0.5 asks for 30 points of damage.
    kitHealth->DoDamage(damage * kHealthPerDamage, Vec3(0));
    // Traced only if the health really changed, so hits without effect leave no entry.
    if (kitHealth->Health != before) {
        Trace::Write("vehicle", {{"event", "damaged"}, {"vehicle", name()}, {"health", kitHealth->Health}});
    }
    SetEffects();
}

void VehicleHealth::SetEffects() {
    KitHealth* h = kitHealth.get();
    // A maximum of zero or less would make the percentage below meaningless.
    if (!h || h->MaxHealth <= 0) return;
    const float p = h->Health / h->MaxHealth * 100;
    // The isPlaying check keeps later hits from restarting smoke that is already running.
    if (p < smokeThresholdPercentage && smokeParticle && !smokeParticle->isPlaying()) smokeParticle->Play();
    // The limit is one percent, not zero: with a maximum of 1000, a health of 9 already explodes.
    if (p < 1 && playEffect) {
        if (explosionParticle) {
            GameObject* boom = Instantiate(explosionParticle.get(), transform()->position() + Vec3(0, 1, 0),
                                           Quat(1, 0, 0, 0));
            if (boom) {
                boom->transform()->SetLocalScale(transform()->localScale() * 1.5f);
                // The effect is a separate object, removed after 1.5 seconds.
                Destroy(boom, 1.5f);
            }
        }
        Log::Info("{} explodes", name());
        if (AudioManager* a = AudioManager::instance()) a->PlayCarExplosion();
        // Cleared before anyone is hurt, so a SetEffects call set off by that damage cannot start
        // a second explosion.
        playEffect = false;
        DamagePlayer();
        SetMaterialsToBurned();
    }
}

void VehicleHealth::DamagePlayer() {
    CarTransitionSetup* t = carControllerSetupV2.get();
    // With the player at the wheel only the player is harmed: the return below skips the splash
    // damage to people around.
    if (t && t->vehicles && t->IsPlayerDriving) {
        if (KitCharacter* player = t->vehicles->TPC.get()) {
            player->KillCharacter();
            if (player->IsDead)
                Log::Info("{} exploded with {} inside; the driver is dead", name(), player->name());
        }
        return;
    }
    // One character can own several colliders in the sphere; the set makes sure it is hurt only
    // once.
    std::set<KitCharacter*> hurt;
    for (Collider* c : Physics::OverlapSphere(transform()->position(), CarDamageimpactRadius)) {
        if (!c) continue;
        auto* ch = c->gameObject()->GetComponentInParent<KitCharacter>();
        if (!ch || hurt.count(ch)) continue;
        hurt.insert(ch);
        auto* drive = ch->GetComponent<DriveVehicles>();
        // Characters driving a vehicle take no splash damage.
        if (drive && drive->IsDriving) continue;
        if (KitHealth* h = ch->health()) h->DoDamage(kSplashDamage);
    }
}

void VehicleHealth::SetMaterialsToBurned() {
    for (MeshRenderer* r : gameObject()->GetComponentsInChildren<MeshRenderer>(true))
        r->material = Burnedmaterial;
}

void VehicleHealth::Force() {
    Rigidbody* body = rb.get();
    if (!body) return;
    // Multiplying by mass cancels the mass in the impulse, so a light and a heavy car gain the
    // same upward speed, 5 with the default explosionForce.
    body->AddForce(transform()->up() * explosionForce * body->mass, ForceMode::Impulse);
    // Strengthens the spin the body already has; one that is not turning gets no torque.
    body->AddTorque(body->angularVelocity() * explosionForce * body->mass * 6.0f, ForceMode::Impulse);
}

void VehicleHealth::Restore() {
    if (smokeParticle) smokeParticle->Stop();
    // Arms the explosion again, so a repaired car can blow up once more.
    playEffect = true;
}

float VehicleHealth::GetCurrentHealth() const {
    return kitHealth ? kitHealth->Health : 0;
}

float VehicleHealth::GetMaxHealth() const {
    return kitHealth ? kitHealth->MaxHealth : 0;
}

}  // namespace game
