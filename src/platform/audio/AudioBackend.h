#pragma once
// Where sounds go: the sound device (SDL_mixer), nowhere (headless), or a record (tests). AudioSource
// drives one of these through voices; each voice is one playing clip.
#include <cstdint>
#include <string>

namespace platform {

class AudioClip;

using VoiceId = std::uint64_t;  // 0: no voice

struct VoiceParams {
    float volume = 1;  // final gain 0..1, attenuation included
    float pitch = 1;   // playback speed factor
    float pan = 0;     // -1 left .. 1 right
    bool loop = false;
};

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual const char* name() const = 0;
    // `source` names the object playing it, for records and messages. Returns 0 if nothing can play.
    virtual VoiceId Start(const AudioClip& clip, const VoiceParams& params, const std::string& source,
                          bool oneShot) = 0;
    // `ended` is true when the clip ran out by itself rather than being stopped.
    virtual void Stop(VoiceId voice, bool ended) = 0;
    virtual void SetPaused(VoiceId voice, bool paused) = 0;
    virtual void Update(VoiceId voice, const VoiceParams& params) = 0;
};

}  // namespace platform
