/*
 * Plays voices on SDL_mixer channels while doing the resampling itself. Start decodes a clip once
 * into its output cache, claims a free channel and hooks PitchEffect onto it; from then on the
 * audio thread calls Resample for each buffer. The game side changes pitch and loop through
 * atomics, and volume and pan through the mixer. A clip that runs out only turns silent: its
 * channel stays claimed until Stop halts it. A Voice must outlive its channel's playback, so
 * halting comes before freeing.
 */
#include "platform/audio/SdlMixerAudioBackend.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>

#include "platform/audio/AudioClip.h"
#include "platform/core/Log.h"

namespace platform {

struct SdlMixerAudioBackend::Voice {
    std::shared_ptr<void> chunkOwner;  // the decoded clip outlives the voice's use of it
    Mix_Chunk* chunk = nullptr;
    int channel = -1;
    // Written by the game side while the audio thread reads, hence atomic. The reads are relaxed
    // because neither value guards other data.
    std::atomic<float> pitch{1};
    std::atomic<bool> loop{false};
    double position = 0;  // touched by the audio thread only
};

namespace {

// Runs on the audio thread for the voice's channel; replaces the channel's own samples.
void PitchEffect(int /*channel*/, void* stream, int len, void* udata) {
    auto* v = static_cast<SdlMixerAudioBackend::Voice*>(udata);
    // Four bytes make one frame: two 16-bit samples.
    SdlMixerAudioBackend::Resample(reinterpret_cast<const std::int16_t*>(v->chunk->abuf), v->chunk->alen / 4,
                                   static_cast<std::int16_t*>(stream), len / 4, v->position,
                                   v->pitch.load(std::memory_order_relaxed),
                                   v->loop.load(std::memory_order_relaxed));
}

// A pan of 0.5 leaves right at 255 and cuts left to 127; the centre keeps both at 255.
void ApplyPan(int channel, float pan) {
    const float p = std::clamp(pan, -1.0f, 1.0f);
    const auto left = static_cast<Uint8>(255 * std::min(1.0f, 1 - p));
    const auto right = static_cast<Uint8>(255 * std::min(1.0f, 1 + p));
    Mix_SetPanning(channel, left, right);
}

int MixVolume(float v) {
    return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

}  // namespace

bool SdlMixerAudioBackend::Resample(const std::int16_t* in, std::int64_t inFrames, std::int16_t* out,
                                    int outFrames, double& position, float pitch, bool loop) {
    for (int i = 0; i < outFrames; ++i) {
        if (position >= static_cast<double>(inFrames)) {
            if (loop && inFrames > 0) {
                // Keeps the overshoot: position 10.5 in 10 frames becomes 0.5, so the loop has no
                // timing jump.
                position = std::fmod(position, static_cast<double>(inFrames));
            } else {
                std::memset(out + 2 * i, 0,
                            static_cast<std::size_t>(outFrames - i) * 2 * sizeof(std::int16_t));
                return false;
            }
        }
        const auto i0 = static_cast<std::int64_t>(position);
        const double f = position - static_cast<double>(i0);
        std::int64_t i1 = i0 + 1;
        // The last frame blends into the first when looping and otherwise into itself, so nothing
        // past the input is read.
        if (i1 >= inFrames) i1 = loop ? 0 : i0;
        for (int c = 0; c < 2; ++c) {
            // Position 1.25 takes 75% of frame 1 and 25% of frame 2: samples 100 and 200 give 125.
            const double s = in[2 * i0 + c] * (1 - f) + in[2 * i1 + c] * f;
            out[2 * i + c] = static_cast<std::int16_t>(std::lround(s));
        }
        position += pitch;
    }
    return true;
}

SdlMixerAudioBackend::SdlMixerAudioBackend() = default;

SdlMixerAudioBackend::~SdlMixerAudioBackend() {
    if (!open_) return;
    // The audio thread reads the Voice objects, so the channels halt before the map is cleared.
    for (auto& [id, v] : voices_) Mix_HaltChannel(v->channel);
    voices_.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlMixerAudioBackend::Open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Error("audio: no sound device ({})", SDL_GetError());
        return false;
    }
    // The exact format is required: the pitch effect works on 16-bit stereo frames.
    if (Mix_OpenAudioDevice(kFrequency, AUDIO_S16SYS, 2, 1024, nullptr, 0) != 0) {
        Log::Error("audio: cannot open the sound device ({})", Mix_GetError());
        // Undoes the init above, since the destructor does nothing while open_ is false.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Mix_AllocateChannels(kChannels);
    open_ = true;
    Log::Info("audio: sound device open ({} Hz, {} voices)", kFrequency, kChannels);
    return true;
}

VoiceId SdlMixerAudioBackend::Start(const AudioClip& clip, const VoiceParams& params,
                                    const std::string& source, bool /*oneShot*/) {
    if (!open_) return 0;
    auto& cache = clip.outputCache();
    if (!cache) {
        const std::string& bytes = clip.wavBytes();
        // The final 1 makes SDL_mixer close the reader. The chunk comes out in the device's
        // format, so at pitch 1 one input frame is one output frame.
        Mix_Chunk* c = Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1);
        if (!c) {
            Log::Error("audio: cannot decode {} for {}: {}", clip.path(), source, Mix_GetError());
            return 0;
        }
        cache = std::shared_ptr<void>(c, [](void* p) { Mix_FreeChunk(static_cast<Mix_Chunk*>(p)); });
    }
    const auto freeChannel = std::find(busy_.begin(), busy_.end(), false);
    if (freeChannel == busy_.end()) {
        // One warning per shortage: Stop clears the flag when it frees a channel.
        if (!warnedFull_)
            Log::Warning("audio: all {} voices busy; {} on {} is not heard", kChannels, clip.path(), source);
        warnedFull_ = true;
        return 0;
    }
    auto v = std::make_unique<Voice>();
    v->chunkOwner = cache;
    v->chunk = static_cast<Mix_Chunk*>(cache.get());
    v->channel = static_cast<int>(freeChannel - busy_.begin());
    v->pitch = params.pitch;
    v->loop = params.loop;
    // The effect goes on before the channel starts, so not one buffer plays unresampled.
    Mix_RegisterEffect(v->channel, PitchEffect, nullptr, v.get());
    // Effects run in the order they were added. Panning must follow PitchEffect, which overwrites
    // the whole buffer and would wipe it out.
    if (params.pan != 0) ApplyPan(v->channel, params.pan);
    Mix_Volume(v->channel, MixVolume(params.volume));
    // The channel itself loops for ever; the effect decides when the clip has ended.
    if (Mix_PlayChannel(v->channel, v->chunk, -1) < 0) {
        Log::Error("audio: cannot play {} for {}: {}", clip.path(), source, Mix_GetError());
        // The effect holds a pointer to v, which dies on return.
        Mix_UnregisterAllEffects(v->channel);
        return 0;
    }
    *freeChannel = true;
    const VoiceId id = ++next_;
    // Only the unique_ptr moves; the Voice keeps its address, which the effect was given.
    voices_.emplace(id, std::move(v));
    return id;
}

void SdlMixerAudioBackend::Stop(VoiceId voice, bool /*ended*/) {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    // Halting waits for the audio thread and removes the channel's effects.
    Mix_HaltChannel(it->second->channel);
    busy_[static_cast<std::size_t>(it->second->channel)] = false;
    voices_.erase(it);
    warnedFull_ = false;
}

void SdlMixerAudioBackend::SetPaused(VoiceId voice, bool paused) {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    if (paused) {
        Mix_Pause(it->second->channel);
    } else {
        Mix_Resume(it->second->channel);
    }
}

void SdlMixerAudioBackend::Update(VoiceId voice, const VoiceParams& params) {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    Voice& v = *it->second;
    v.pitch = params.pitch;
    v.loop = params.loop;
    Mix_Volume(v.channel, MixVolume(params.volume));
    ApplyPan(v.channel, params.pan);
}

}  // namespace platform
