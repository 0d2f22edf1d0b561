/*
 * Plays clips by keeping a clock-driven position for each voice and telling the backend about
 * starts, stops, pauses and parameter changes. StartVoice creates a voice, Tick moves it on and
 * retires it at the clip's end, and EndVoice releases it. Because timing does not ask the backend,
 * a voice that got no device channel (id 0) still runs its length. Calls about an existing voice
 * reach the backend only while the voice's generation matches the current one.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/Audio.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioService.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/Trace.h"
#include "platform/core/Transform.h"
#include "platform/data/ComponentRegistry.h"

namespace platform {

CD_COMPONENT(AudioSource);

void AudioSource::Fields(FieldList<AudioSource>& f) {
    f("clip", &AudioSource::clip);
    f("volume", &AudioSource::volume);
    f("pitch", &AudioSource::pitch);
    f("loop", &AudioSource::loop);
    f("playOnAwake", &AudioSource::playOnAwake);
    f("mute", &AudioSource::mute);
    f("spatialBlend", &AudioSource::spatialBlend);
    f("minDistance", &AudioSource::minDistance);
    f("maxDistance", &AudioSource::maxDistance);
}

namespace {
constexpr float kMinPitch = 0.01f;
constexpr float kMaxPitch = 8.0f;
// Zero and negative pitches become 0.01, so position keeps moving forward and a non-looping clip
// does end: one second of sound then takes 100. Timing and backend both use this value and so
// agree.
float EffectivePitch(float p) {
    return std::clamp(p, kMinPitch, kMaxPitch);
}
}  // namespace

// With minDistance 2 and maxDistance 10, a distance of 5 gives 0.4. The value drops from nearly
// 0.2 straight to 0 on reaching 10. The floor on lo keeps the division from meeting zero.
float AudioSource::Attenuation(float distance, float minDistance, float maxDistance) {
    const float lo = std::max(minDistance, 1e-3f);
    if (distance <= lo) return 1;
    if (distance >= maxDistance) return 0;
    return lo / distance;
}

VoiceParams AudioSource::ParamsFor(const Voice& v) const {
    VoiceParams p;
    p.pitch = EffectivePitch(pitch);
    p.loop = v.isMain && loop;
    float gain = mute ? 0.0f : std::clamp(volume * v.scale, 0.0f, 1.0f);
    const float blend = std::clamp(spatialBlend, 0.0f, 1.0f);
    if (blend > 0) {
        if (AudioListener* listener = AudioListener::active()) {
            const Vec3 toSource = transform()->position() - listener->transform()->position();
            const float d = glm::length(toSource);
            // Inside maxDistance, a blend of 0.5 at four times minDistance keeps 0.5 + 0.5 * 0.25
            // = 0.625 of the gain.
            gain *= (1 - blend) + blend * Attenuation(d, minDistance, maxDistance);
            // Positive pan is to the listener's right. A source on top of the listener has no
            // direction, and the check avoids dividing by zero.
            if (d > 1e-4f) p.pan = blend * glm::dot(toSource / d, listener->transform()->right());
        }
    }
    p.volume = gain;
    return p;
}

void AudioSource::TraceSound(const AudioClip& c, float scale, bool oneShot) const {
    Trace::Write("sound", {{"clip", c.path()},
                           {"source", gameObject()->Path()},
                           {"volume", volume * scale},
                           {"oneShot", oneShot}});
}

AudioSource::Voice AudioSource::StartVoice(const std::shared_ptr<AudioClip>& c, float scale, bool isMain) {
    Voice v;
    v.clip = c;
    v.scale = scale;
    v.isMain = isMain;
    v.lastTime = Time::unscaledTime();
    v.generation = Audio::generation();
    // ParamsFor reads scale and isMain, so both must be set before this. The result is kept so
    // that Tick can tell what has changed.
    v.sent = ParamsFor(v);
    v.id = Audio::Backend().Start(*c, v.sent, gameObject()->Path(), !isMain);
    TraceSound(*c, scale, !isMain);
    return v;
}

void AudioSource::EndVoice(Voice& v, bool ended) {
    if (v.id && v.generation == Audio::generation()) Audio::Backend().Stop(v.id, ended);
    v.id = 0;
}

bool AudioSource::Sounding(const Voice& v, double now) const {
    if (v.paused) return false;
    if (v.isMain && loop) return true;
    return v.position + (now - v.lastTime) * EffectivePitch(pitch) < v.clip->length();
}

void AudioSource::Play() {
    if (!isActiveAndEnabled()) {
        Log::Warning("audio: cannot play the disabled audio source {}", gameObject()->Path());
        return;
    }
    // Ended before the clip check, so Play with no clip still silences the old main voice;
    // one-shots carry on.
    if (main_) EndVoice(*main_, false);
    main_.reset();
    if (!clip) {
        Log::Warning("audio: {} has no clip to play", gameObject()->Path());
        return;
    }
    main_ = StartVoice(clip, 1, true);
}

void AudioSource::Stop() {
    if (main_) EndVoice(*main_, false);
    main_.reset();
    for (Voice& v : oneShots_) EndVoice(v, false);
    oneShots_.clear();
}

void AudioSource::Pause() {
    if (!main_ || main_->paused) return;
    // Brings position up to the present before it freezes. The clip may turn out to have ended,
    // hence the second look at main_.
    Tick(Time::unscaledTime());
    if (!main_) return;
    main_->paused = true;
    if (main_->id && main_->generation == Audio::generation()) Audio::Backend().SetPaused(main_->id, true);
}

void AudioSource::UnPause() {
    if (!main_ || !main_->paused) return;
    main_->paused = false;
    // Without this, time since the last tick would be counted as played.
    main_->lastTime = Time::unscaledTime();
    if (main_->id && main_->generation == Audio::generation()) Audio::Backend().SetPaused(main_->id, false);
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale) {
    if (!isActiveAndEnabled()) {
        Log::Warning("audio: cannot play a one-shot on the disabled audio source {}", gameObject()->Path());
        return;
    }
    if (!oneShot) {
        Log::Warning("audio: a one-shot without a clip on {}", gameObject()->Path());
        return;
    }
    oneShots_.push_back(StartVoice(oneShot, volumeScale, false));
}

bool AudioSource::isPlaying() const {
    const double now = Time::unscaledTime();
    if (main_ && Sounding(*main_, now)) return true;
    return std::any_of(oneShots_.begin(), oneShots_.end(), [&](const Voice& v) { return Sounding(v, now); });
}

// From position 1.5, half a second at pitch 2 gives 2.5: in a 2-second clip that reads as 0.5 when
// looping and 2 otherwise.
double AudioSource::time() const {
    if (!main_) return 0;
    double t = main_->position;
    if (!main_->paused) t += (Time::unscaledTime() - main_->lastTime) * EffectivePitch(pitch);
    const double len = main_->clip->length();
    if (loop && len > 0) return std::fmod(t, len);
    return std::min(t, len);
}

void AudioSource::Tick(double now) {
    const auto advance = [&](Voice& v) {
        // A paused voice still gets lastTime refreshed and its parameters followed; only its
        // position stands still.
        if (!v.paused) v.position += (now - v.lastTime) * EffectivePitch(pitch);
        v.lastTime = now;
        const double len = v.clip->length();
        if (v.isMain && loop) {
            if (len > 0) v.position = std::fmod(v.position, len);
        } else if (v.position >= len) {
            EndVoice(v, true);
            return false;
        }
        const VoiceParams p = ParamsFor(v);
        if (p.volume != v.sent.volume || p.pitch != v.sent.pitch || p.pan != v.sent.pan ||
            p.loop != v.sent.loop) {
            v.sent = p;
            if (v.id && v.generation == Audio::generation()) Audio::Backend().Update(v.id, p);
        }
        return true;
    };
    if (main_ && !advance(*main_)) main_.reset();
    std::erase_if(oneShots_, [&](Voice& v) { return !advance(v); });
}

void AudioSource::OnEnable() {
    Engine::Get().Service<AudioService>().Add(this);
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
    // Voices end first: once out of the service, nothing would tick them to their end.
    Stop();
    if (auto* service = Engine::Get().FindService<AudioService>()) service->Remove(this);
}

}  // namespace platform
