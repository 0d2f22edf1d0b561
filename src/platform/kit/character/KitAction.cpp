/*
 * Finds the character an action works through and switches its locomotion off for as long as the
 * action runs. Without a character, only the running flag changes.
 */
#include "platform/kit/character/KitAction.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/kit/character/Animator.h"
#include "platform/kit/character/KitCharacter.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"

namespace platform {

void KitAction::Fields(FieldList<KitAction>&) {}
CD_COMPONENT(KitAction);

void KitAction::Awake() {
    FindCharacterParts();
}

void KitAction::FindCharacterParts() {
    if (!TPC) TPC = GetComponent<KitCharacter>();
    if (!TPC) TPC = GetComponentInParent<KitCharacter>();
    if (!TPC) {
        Log::Warning("{}: {} needs a KitCharacter on its object or a parent", name(), TypeName());
        return;
    }
    // The parts are looked up from the character's object, since the action may sit on a child of
    // it. References already set are kept.
    GameObject* body = TPC->gameObject();
    if (!anim) anim = body->GetComponentInChildren<Animator>(true);
    if (!rb) rb = body->GetComponent<Rigidbody>();
    if (!coll) coll = body->GetComponent<CapsuleCollider>();
}

void KitAction::StartAction() {
    running_ = true;
    if (TPC) TPC->DisableLocomotion(0);
}

void KitAction::EndAction(float enableMoveDelay) {
    // Cleared at once, even when enableMoveDelay is passed on for the return of movement.
    running_ = false;
    if (TPC) TPC->enableMove(enableMoveDelay);
}

}  // namespace platform
