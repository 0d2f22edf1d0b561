#pragma once
// Headless runs: voices exist (so timing and isPlaying behave as on a device) but make no sound.
#include "platform/audio/AudioBackend.h"

namespace platform {

class NullAudioBackend : public AudioBackend {
public:
    const char* name() const override { return "null"; }
    VoiceId Start(const AudioClip&, const VoiceParams&, const std::string&, bool) override { return ++next_; }
    void Stop(VoiceId, bool) override {}
    void SetPaused(VoiceId, bool) override {}
    void Update(VoiceId, const VoiceParams&) override {}

private:
    VoiceId next_ = 0;
};

}  // namespace platform
