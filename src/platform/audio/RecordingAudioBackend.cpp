/*
 * Plays nothing and logs what it is asked to do, with the voice's clip, source and current
 * parameters copied into each entry. Live voices are tracked apart from the log, so Clear empties
 * the entries while voices go on, and calls for an unknown or finished id leave no trace.
 */
#include "platform/audio/RecordingAudioBackend.h"

#include "platform/audio/AudioClip.h"
#include "platform/core/Time.h"

namespace platform {

void RecordingAudioBackend::Add(Kind kind, VoiceId voice, const Live& v) {
    entries_.push_back({kind, voice, v.clip, v.source, v.params.volume, v.params.pitch, v.params.loop,
                        Time::unscaledTime()});
}

VoiceId RecordingAudioBackend::Start(const AudioClip& clip, const VoiceParams& params,
                                     const std::string& source, bool oneShot) {
    // Ids begin at 1, which leaves 0 to mean no voice.
    const VoiceId id = ++next_;
    Live& v = live_[id];
    v = {clip.path(), source, params};
    Add(oneShot ? Kind::OneShot : Kind::Play, id, v);
    return id;
}

void RecordingAudioBackend::Stop(VoiceId voice, bool ended) {
    auto it = live_.find(voice);
    if (it == live_.end()) return;
    Add(ended ? Kind::End : Kind::Stop, voice, it->second);
    live_.erase(it);
}

void RecordingAudioBackend::SetPaused(VoiceId voice, bool paused) {
    auto it = live_.find(voice);
    if (it != live_.end()) Add(paused ? Kind::Pause : Kind::Resume, voice, it->second);
}

// Adds no entry; the new values show up in the voice's next Pause, Resume, Stop or End entry.
void RecordingAudioBackend::Update(VoiceId voice, const VoiceParams& params) {
    auto it = live_.find(voice);
    if (it != live_.end()) it->second.params = params;
}

int RecordingAudioBackend::StartsOf(const std::string& clip) const {
    int n = 0;
    for (const Entry& e : entries_) {
        if ((e.kind == Kind::Play || e.kind == Kind::OneShot) && e.clip == clip) ++n;
    }
    return n;
}

// The pointer is good only until the voice stops.
const VoiceParams* RecordingAudioBackend::ParamsOf(VoiceId voice) const {
    auto it = live_.find(voice);
    return it == live_.end() ? nullptr : &it->second.params;
}

}  // namespace platform
