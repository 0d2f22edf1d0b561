#pragma once
// Base of behaviours that act through a character (driving vehicles, climbing...): it finds the
// character controller, its animator, rigid body and capsule collider before the first frame, so that a
// derived action can use them from its own Awake on.
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace platform {

class KitCharacter;
class Animator;
class Rigidbody;
class CapsuleCollider;
template <class T>
class FieldList;

class KitAction : public Component {
public:
    Ref<KitCharacter> TPC;
    Ref<Animator> anim;
    Ref<Rigidbody> rb;
    Ref<CapsuleCollider> coll;

    // While an action takes over the character, the character's own locomotion is off.
    bool IsActionRunning() const { return running_; }

    void Awake() override;

    static void Fields(FieldList<KitAction>& f);

protected:
    // Takes over the character's locomotion (duration 0: until EndAction).
    void StartAction();
    void EndAction(float enableMoveDelay = 0);
    // Derived actions that override Awake call this first.
    void FindCharacterParts();

private:
    bool running_ = false;
};

}  // namespace platform
