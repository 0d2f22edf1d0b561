/*
 * Adds crash consequences to the kit motorcycle, each override calling the kit's handler first. A
 * collision is judged twice: its relative speed decides the hit sound, and its force decides
 * whether the rider comes off and whether that kills. Damage to the bike also costs the rider
 * health, and the bike's death disables this component.
 */
#include "vehicles/Motorbike.h"

#include <algorithm>

#include "frame/audio/AudioManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/kit/character/KitCharacter.h"
#include "platform/kit/character/KitHealth.h"
#include "platform/kit/character/KitRagdoll.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"
#include "vehicles/DriveVehicles.h"

namespace game {

using namespace platform;

void Motorbike::Fields(FieldList<Motorbike>& f) {
    f.Inherit<KitMotorcycle>();
}
CD_COMPONENT(Motorbike);

void Motorbike::OnBikeCollision(const Collision& collision) {
    KitMotorcycle::OnBikeCollision(collision);
    const float v = glm::length(collision.relativeVelocity);
    // Volume grows with speed up to 30 and never drops below half: 24 gives 0.8, while 9 gives 0.3
    // and is raised to 0.5.
    float volume = std::min(v / 30, 1.0f);
    if (volume < 0.5f) volume = 0.5f;
    AudioManager* audio = AudioManager::instance();
    const bool quiet = collision.gameObject && collision.gameObject->layer == kQuietLayer;
    if (v > 5 && !quiet && audio) audio->PlayBikeHit(volume);

    // Impulse divided by the step time is the average force over the step: 3000 in a 0.02 s step
    // is 150000, enough to throw the rider off but not to kill.
    const float force = glm::length(collision.impulse) / Time::fixedDeltaTime();
    if (force <= kThrowOffForce) return;
    if (audio) {
        audio->PlayBikeHit(volume);
        audio->PlayDeadSound();
    }
    auto* driver = Driver<game::DriveVehicles>();
    KitCharacter* rider = driver && driver->TPC ? driver->TPC.get() : nullptr;
    if (force > kFatalForce && !DriveVehicles::IsFallImmunityEnabled && rider && rider->health()) {
        rider->health()->DoDamage(rider->health()->MaxHealth);
    }
    if (driver && driver->Ragdoller) driver->Ragdoller->SetState(RagdollState::Ragdolled);
    if (FrontWheel) FrontWheel->motorTorque = 0;
    if (RearWheel) RearWheel->motorTorque = 0;
    SimulateInclination = false;
    if (driver) driver->VehicleDrivableNearby = false;
    if (Rigidbody* b = body()) b->constraints = RigidbodyConstraints::None;
}

void Motorbike::OnBikeDamaged(float amount) {
    KitMotorcycle::OnBikeDamaged(amount);
    if (!isPlayerDriving) return;
    auto* driver = Driver<game::DriveVehicles>();
    if (driver && driver->TPC && driver->TPC->health()) {
        // The rider loses a fixed amount per hit, however large the bike's own damage was.
        driver->TPC->health()->DoDamage(kRiderDamagePerHit, Vec3(0));
    }
}

void Motorbike::OnBikeDeath() {
    KitMotorcycle::OnBikeDeath();
    SetEnabled(false);
}

}  // namespace game
