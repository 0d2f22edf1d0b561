/*
 * Sends a lift to one of two points as the player enters or leaves the trigger. The trigger
 * handlers choose the target, switch the sound and start a halt; Update moves the lift only while
 * shouldMoveTo is set, which Wait does when its time is up.
 */
#include "arenas/props/MoveWithPlatform.h"

#include "arenas/props/MoveToward.h"
#include "frame/audio/AudioManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/physics/Collider.h"

namespace game {

using namespace platform;

void MoveWithPlatform::Fields(FieldList<MoveWithPlatform>& f) {
    f("lift", &MoveWithPlatform::lift);
    f("pointA", &MoveWithPlatform::pointA);
    f("pointB", &MoveWithPlatform::pointB);
    f("audioSource", &MoveWithPlatform::audioSource);
    f("duration", &MoveWithPlatform::duration);
    f("speed", &MoveWithPlatform::speed);
    f("shouldMoveTo", &MoveWithPlatform::shouldMoveTo);
    f("targetPos", &MoveWithPlatform::targetPos);
}
CD_COMPONENT(MoveWithPlatform);

void MoveWithPlatform::Start() {
    // Travel starts from the lift's own place; otherwise the first step would start from the
    // origin.
    if (lift) liftAt_ = lift->position();
    if (!audioSource) audioSource = GetComponent<AudioSource>();
}

void MoveWithPlatform::Update() {
    // The flag stays set after arrival. MoveToward then returns the target itself, so the lift is
    // held there.
    if (!shouldMoveTo || !lift) return;
    liftAt_ = MoveToward(liftAt_, targetPos, speed * Time::deltaTime());
    PlaceProp(*lift, liftAt_);
}

void MoveWithPlatform::OnTriggerEnter(Collider& other) {
    if (!other.gameObject()->CompareTag("Player")) return;
    StartSequence(Wait());
    if (AudioManager* audio = AudioManager::instance())
        audio->PlaySuspensionsCranceLiftSound(audioSource.get());
    // Without a pointB the previous target stays in force.
    if (pointB) targetPos = pointB->position();
}

void MoveWithPlatform::OnTriggerExit(Collider& other) {
    if (!other.gameObject()->CompareTag("Player")) return;
    StartSequence(Wait());
    if (AudioManager* audio = AudioManager::instance())
        audio->StopSuspensionsCrancelLiftSound(audioSource.get());
    if (pointA) targetPos = pointA->position();
}

Sequence MoveWithPlatform::Wait() {
    shouldMoveTo = false;
    co_await WaitForSeconds{duration};
    shouldMoveTo = true;
}

}  // namespace game
