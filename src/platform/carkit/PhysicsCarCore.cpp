/*
 * Builds a child object with a configured audio source, starts it if asked, and schedules the
 * object's removal for one-shot sounds.
 */
#include "platform/carkit/PhysicsCarCore.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace platform {

AudioSource* PhysicsCarCore::NewAudioSource(GameObject* parent, const std::string& name, float minDistance,
                                            float maxDistance, float volume, std::shared_ptr<AudioClip> clip,
                                            bool loop, bool playNow, bool destroyAfterFinished) {
    // A missing parent is logged and gives null, so callers must check the result before using it.
    if (!parent) {
        Log::Warning("PhysicsCarCore: no parent for audio source {}", name);
        return nullptr;
    }
    GameObject* go = GameObject::Create(name);
    go->transform()->SetParent(parent->transform(), false);
    auto* src = go->AddComponent<AudioSource>();
    src->minDistance = minDistance;
    src->maxDistance = maxDistance;
    src->volume = volume;
    src->spatialBlend = 1;
    src->loop = loop;
    src->clip = clip;
    // A null clip is accepted: the source is still created and set up, but nothing is started.
    if (playNow && clip) src->Play();
    if (destroyAfterFinished) {
        // Clip length on the game clock; without a clip there is nothing to wait for.
        Destroy(go, clip && !loop ? static_cast<float>(clip->length()) : 0.0f);
    }
    return src;
}

}  // namespace platform
