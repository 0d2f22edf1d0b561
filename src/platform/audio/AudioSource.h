#pragma once
// Plays clips from a scene object: one main clip (Play, Stop, Pause) and any number of overlapping
// one-shots. Timing follows the game's unscaled clock, so isPlaying turns false when a non-looping clip
// has run its length (divided by pitch) whatever the output, and pausing the game (time scale 0) does not
// freeze sounds. With spatialBlend > 0 the volume falls off with the distance to the AudioListener:
// full up to minDistance, then minDistance / distance, silent beyond maxDistance.
// Every play and one-shot is traced as kind "sound" with the clip, the source object and the volume.
#include <memory>
#include <optional>
#include <vector>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/data/Fields.h"

namespace platform {

class AudioSource : public Component {
public:
    static void Fields(FieldList<AudioSource>& f);

    std::shared_ptr<AudioClip> clip;
    float volume = 1;
    float pitch = 1;
    bool loop = false;
    bool playOnAwake = true;
    bool mute = false;
    float spatialBlend = 0;  // 0: plain 2D sound, 1: fully positioned
    float minDistance = 1;
    float maxDistance = 500;

    // Starts `clip` from the beginning (restarting it if it plays).
    void Play();
    // Stops the main clip and every one-shot.
    void Stop();
    void Pause();
    void UnPause();
    // Fires a clip once at volume * volumeScale, without touching what the source already plays.
    void PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale = 1);

    // True while the main clip (not paused) or any one-shot is sounding.
    bool isPlaying() const;
    // Position in the main clip, in seconds.
    double time() const;
    std::size_t oneShotCount() const { return oneShots_.size(); }

    void OnEnable() override;
    void OnDisable() override;

    // Once a frame, from the audio service: ends finished voices and follows changes of volume, pitch,
    // loop and position.
    void Tick(double now);
    // Distance attenuation and pan for a source at `position` (1 and 0 without a listener).
    static float Attenuation(float distance, float minDistance, float maxDistance);

private:
    struct Voice {
        VoiceId id = 0;
        std::uint64_t generation = 0;
        std::shared_ptr<AudioClip> clip;
        float scale = 1;
        double position = 0;  // seconds into the clip
        double lastTime = 0;  // clock at the last update of position
        bool paused = false;
        bool isMain = false;
        VoiceParams sent;
    };
    VoiceParams ParamsFor(const Voice& v) const;
    Voice StartVoice(const std::shared_ptr<AudioClip>& c, float scale, bool isMain);
    void EndVoice(Voice& v, bool ended);
    bool Sounding(const Voice& v, double now) const;
    void TraceSound(const AudioClip& c, float scale, bool oneShot) const;

    std::optional<Voice> main_;
    std::vector<Voice> oneShots_;
};

}  // namespace platform
