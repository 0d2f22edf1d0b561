#pragma once
// The sound device, through SDL_mixer. Each voice plays on its own mixer channel; a channel effect
// resamples the clip so that pitch can change while it plays (SDL_mixer has no pitch of its own).
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/audio/AudioBackend.h"

namespace platform {

class SdlMixerAudioBackend : public AudioBackend {
public:
    static constexpr int kFrequency = 44100;
    static constexpr int kChannels = 32;

    SdlMixerAudioBackend();
    ~SdlMixerAudioBackend() override;
    // Opens the audio device; false (and logged) when there is none.
    bool Open();

    const char* name() const override { return "sdl_mixer"; }
    VoiceId Start(const AudioClip& clip, const VoiceParams& params, const std::string& source,
                  bool oneShot) override;
    void Stop(VoiceId voice, bool ended) override;
    void SetPaused(VoiceId voice, bool paused) override;
    void Update(VoiceId voice, const VoiceParams& params) override;

    std::size_t liveVoices() const { return voices_.size(); }

    // Fills `outFrames` stereo 16-bit frames from `in` (stereo 16-bit, `inFrames` long), reading from
    // `position` (in input frames) and stepping `pitch` frames per output frame with linear interpolation.
    // Returns false once a non-looping input has run out (the rest of the output is silence).
    static bool Resample(const std::int16_t* in, std::int64_t inFrames, std::int16_t* out, int outFrames,
                         double& position, float pitch, bool loop);

    struct Voice;

private:
    bool open_ = false;
    std::vector<bool> busy_ = std::vector<bool>(kChannels, false);
    std::unordered_map<VoiceId, std::unique_ptr<Voice>> voices_;
    VoiceId next_ = 0;
    bool warnedFull_ = false;
};

}  // namespace platform
