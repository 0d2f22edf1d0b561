#pragma once
// Base of the car-physics kit's components: shared helpers, chiefly the audio-source factory that
// wheels and cars use for their one-shot and looping sounds.
#include <memory>
#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"

namespace platform {

class AudioSource;
class GameObject;

class PhysicsCarCore : public Component {
public:
    // A child object of `parent` named `name` carrying a positioned audio source with the clip. A
    // one-shot (destroyAfterFinished) removes its object once the clip has played.
    static AudioSource* NewAudioSource(GameObject* parent, const std::string& name, float minDistance,
                                       float maxDistance, float volume, std::shared_ptr<AudioClip> clip,
                                       bool loop, bool playNow, bool destroyAfterFinished);
};

}  // namespace platform
