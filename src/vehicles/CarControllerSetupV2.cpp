/*
 * Runs a player-driven vehicle that has no AI driver. Update polls the seated state and passes
 * input, camera and engine control to the physics car through CarTransitionSetup, or takes them
 * back once IsOn is false. Collisions are handled apart from that: their force decides between a
 * hit sound, a fall and a fatal fall.
 */
#include "vehicles/CarControllerSetupV2.h"

#include <algorithm>

#include "frame/audio/AudioManager.h"
#include "platform/carkit/PhysicsCar.h"
#include "platform/carkit/PhysicsCarCamera.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/kit/character/KitCharacter.h"
#include "platform/kit/character/KitHealth.h"
#include "platform/kit/character/KitRagdoll.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"
#include "vehicles/CarTransitionSetup.h"
#include "vehicles/DriveVehicles.h"

namespace game {

using namespace platform;

void CarControllerSetupV2::Fields(FieldList<CarControllerSetupV2>& f) {
    f.Inherit<KitVehicle>();
    f("carTransitionSetup", &CarControllerSetupV2::carTransitionSetup);
    f("ActiveRagdoolOnDamage", &CarControllerSetupV2::ActiveRagdoolOnDamage);
}
CD_COMPONENT(CarControllerSetupV2);

void CarControllerSetupV2::Start() {
    if (!carTransitionSetup) carTransitionSetup = GetComponent<CarTransitionSetup>();
}

void CarControllerSetupV2::Update() {
    CarTransitionSetup* t = carTransitionSetup.get();
    if (!t || !t->IsPlayerDriving) return;
    PhysicsCar* car = t->carController.get();
    // Both branches run every frame while IsPlayerDriving is set; the transition calls keep their
    // own flags, so one-time work isn't repeated.
    if (IsOn) {
        if (t->carCamera && car) t->carCamera->SetTarget(car);
        t->OverrideInput();
        t->CameraTransitionIn();
        if (car) {
            car->canControl = true;
            car->StartEngine();
        }
    } else {
        t->CameraTransitionOut();
        if (car) {
            car->canControl = false;
            car->engineRunning = false;
        }
    }
}

void CarControllerSetupV2::OnCollisionEnter(const Collision& collision) {
    if (!isPlayerDriving || !ActiveRagdoolOnDamage) return;
    auto* driver = Driver<game::DriveVehicles>();
    // Impulse over the step length gives the mean force during the step: with a 0.02 s step, an
    // impulse of 5400 is 270000, exactly the throw-off limit, and doesn't yet throw the rider.
    const float force = glm::length(collision.impulse) / Time::fixedDeltaTime();
    AudioManager* audio = AudioManager::instance();
    // The strength never drops below 0.5, so light touches are still heard: 54000 gives 0.2,
    // raised to 0.5. There is no upper limit here.
    if (audio) audio->PlayBikeHit(std::max(force / kThrowOffForce, 0.5f));
    if (force <= kThrowOffForce) return;
    if (audio) audio->PlayDeadSound();
    KitCharacter* rider = driver && driver->TPC ? driver->TPC.get() : nullptr;
    // Fall immunity blocks only this damage; an immune rider is still thrown off below.
    if (force > kFatalForce && !DriveVehicles::IsFallImmunityEnabled && rider && rider->health()) {
        rider->health()->DoDamage(rider->health()->MaxHealth);
    }
    if (driver && driver->Ragdoller) driver->Ragdoller->SetState(RagdollState::Ragdolled);
    SimulateInclination = false;
    if (driver) driver->VehicleDrivableNearby = false;
    // Frees the body on every axis, so the riderless vehicle can topple.
    if (Rigidbody* b = body()) b->constraints = RigidbodyConstraints::None;
}

}  // namespace game
