/*
 * Handles the ball's collisions by asking first whether a car was involved. Other contacts only
 * make a sound, while a car hit adds a spark, a second sound, a record of the car and an impulse
 * on the body.
 */
#include "arenas/football/CarBallPhysics.h"

#include "platform/audio/AudioSource.h"
#include "platform/carkit/PhysicsCar.h"
#include "platform/core/GameObject.h"
#include "platform/core/Instantiate.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/minimap/MinimapItem.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"

namespace game {

using namespace platform;

void CarBallPhysics::Fields(FieldList<CarBallPhysics>& f) {
    f("rb", &CarBallPhysics::rb);
    f("force", &CarBallPhysics::force);
    f("someMinimapItem", &CarBallPhysics::someMinimapItem);
    f("Hitsound", &CarBallPhysics::Hitsound);
    f("CarHitSOund", &CarBallPhysics::CarHitSOund);
    f("audioSource", &CarBallPhysics::audioSource);
    f("hitEffect", &CarBallPhysics::hitEffect);
}
CD_COMPONENT(CarBallPhysics);

void CarBallPhysics::Awake() {
    // References set beforehand win; only missing ones are looked up on the ball's own object.
    if (!rb) rb = GetComponent<Rigidbody>();
    if (!audioSource) audioSource = GetComponent<AudioSource>();
}

void CarBallPhysics::OnCollisionEnter(const Collision& collision) {
    PhysicsCar* car =
        collision.gameObject ? collision.gameObject->GetComponentInParent<PhysicsCar>() : nullptr;
    // Leaving here keeps carController unchanged, so a bounce off a wall does not erase the last
    // car.
    if (!car) {
        if (audioSource && Hitsound) audioSource->PlayOneShot(Hitsound);
        return;
    }
    if (hitEffect && collision.contactCount() > 0) {
        const ContactPoint& c = collision.GetContact(0);
        // The rotation needs unit vectors, hence the normalize. It turns the effect's forward axis
        // onto the normal: a normal of (1, 0, 0) gives a quarter turn about y.
        const Quat turn = glm::rotation(Vec3(0, 0, 1), glm::normalize(c.normal));
        GameObject* fx = Instantiate(hitEffect, c.point, turn, transform());
        Destroy(fx, kEffectSeconds);
    }
    if (audioSource && CarHitSOund) audioSource->PlayOneShot(CarHitSOund);
    carController = car;
    // The extra kick points away from the car: a push sends the ball on, never back into the bumper.
    if (Rigidbody* body = rb.get(); body && !body->isKinematic) {
        Vec3 away = transform()->position() - car->transform()->position();
        // Dropping the height keeps the kick level. The offset is not normalized, so centres 2
        // units apart at force 200 give an impulse of 400.
        away.y = 0;
        body->AddForce(away * force, ForceMode::Impulse);
    }
}

}  // namespace game
