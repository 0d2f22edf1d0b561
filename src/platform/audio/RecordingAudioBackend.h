#pragma once
// Tests: keeps a record of every start, stop, pause and resume, with clip, source, volume, pitch and the
// game time at which it happened.
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/audio/AudioBackend.h"

namespace platform {

class RecordingAudioBackend : public AudioBackend {
public:
    enum class Kind { Play, OneShot, Stop, End, Pause, Resume };
    struct Entry {
        Kind kind;
        VoiceId voice;
        std::string clip;
        std::string source;
        float volume;
        float pitch;
        bool loop;
        double time;  // unscaled game time
    };

    const char* name() const override { return "recording"; }
    VoiceId Start(const AudioClip& clip, const VoiceParams& params, const std::string& source,
                  bool oneShot) override;
    void Stop(VoiceId voice, bool ended) override;
    void SetPaused(VoiceId voice, bool paused) override;
    void Update(VoiceId voice, const VoiceParams& params) override;

    const std::vector<Entry>& entries() const { return entries_; }
    void Clear() { entries_.clear(); }
    // Starts (plays and one-shots) of a clip, by its path.
    int StartsOf(const std::string& clip) const;
    // Voices started and not yet stopped or ended.
    std::size_t liveVoices() const { return live_.size(); }
    // The latest parameters of a live voice (after Update calls); nullptr when it is gone.
    const VoiceParams* ParamsOf(VoiceId voice) const;

private:
    struct Live {
        std::string clip;
        std::string source;
        VoiceParams params;
    };
    void Add(Kind kind, VoiceId voice, const Live& v);

    std::vector<Entry> entries_;
    std::unordered_map<VoiceId, Live> live_;
    VoiceId next_ = 0;
};

}  // namespace platform
