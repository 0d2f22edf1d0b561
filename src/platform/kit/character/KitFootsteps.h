#pragma once
// Footstep sounds: a clip from the list each time the grounded character has covered a step.
// Disabling the component silences them (seated in a vehicle).
#include <memory>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"

namespace platform {

class KitCharacter;
template <class T>
class FieldList;

class KitFootsteps : public Component {
public:
    Ref<AudioSource> source;
    std::vector<std::shared_ptr<AudioClip>> clips;
    float StepLength = 0.75f;  // metres per step
    float Volume = 0.6f;
    Event<> OnFootstep;

    void Awake() override;
    void Update() override;
    static void Fields(FieldList<KitFootsteps>& f);

private:
    Ref<KitCharacter> character_;
    float travelled_ = 0;
    int next_ = 0;
};

}  // namespace platform
