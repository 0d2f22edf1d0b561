/*
 * Turns the distance a grounded, living character covers into footsteps: each frame adds speed
 * times frame time, and a full step moves on to the next clip and raises the footstep event.
 */
#include "platform/kit/character/KitFootsteps.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/kit/character/KitCharacter.h"

namespace platform {

void KitFootsteps::Fields(FieldList<KitFootsteps>& f) {
    f("source", &KitFootsteps::source);
    f("clips", &KitFootsteps::clips);
    f("StepLength", &KitFootsteps::StepLength);
    f("Volume", &KitFootsteps::Volume);
}
CD_COMPONENT(KitFootsteps);

void KitFootsteps::Awake() {
    character_ = GetComponentInParent<KitCharacter>();
    if (!source) source = GetComponent<AudioSource>();
}

void KitFootsteps::Update() {
    const KitCharacter* c = character_.get();
    if (!c || !c->IsGrounded || c->IsDead) {
        travelled_ = 0;
        return;
    }
    travelled_ += c->currentSpeed() * Time::deltaTime();
    // At 1.6 m/s a 0.75 m step comes about every 0.47 s. A StepLength of 0 or less gives no steps.
    if (travelled_ < StepLength || StepLength <= 0) return;
    travelled_ = 0;
    if (AudioSource* s = source.get(); s && !clips.empty()) {
        next_ = (next_ + 1) % static_cast<int>(clips.size());
        if (clips[static_cast<std::size_t>(next_)])
            s->PlayOneShot(clips[static_cast<std::size_t>(next_)], Volume);
    }
    // Raised for silent steps too, when there is no source or clip.
    OnFootstep.Invoke();
}

}  // namespace platform
