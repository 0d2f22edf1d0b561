/*
 * Keeps an engine sound in step with a vehicle and plays impact clips on request. Awake fills in
 * missing references, then Update stops the engine source while the vehicle is off, or sets its
 * pitch and volume and starts the loop. PlayHitEffect works on its own and shares the engine
 * source when HitSource is not set.
 */
#include "platform/kit/vehicle/KitVehicleSound.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/kit/vehicle/KitVehicle.h"

namespace platform {

void KitVehicleSound::Awake() {
    if (!vehicle) vehicle = GetComponentInParent<KitVehicle>();
    if (!EngineSource) EngineSource = GetComponent<AudioSource>();
    pitch_ = MinPitch;
}

void KitVehicleSound::PlayHitEffect(float volume) {
    // NaN would slip through both the clamp and the zero test below, so it is turned away first.
    if (!std::isfinite(volume)) return;
    volume = std::clamp(volume, 0.0f, 1.0f);
    if (volume <= 0) return;
    AudioSource* src = HitSource ? HitSource.get() : EngineSource.get();
    if (!src || HitClips.empty()) {
        Log::Warning("KitVehicleSound {}: no hit source or clips", name());
        return;
    }
    // The counter only grows and the modulo wraps it, so three clips play as 0, 1, 2, 0. A null
    // entry still uses up its turn.
    const auto& clip = HitClips[nextHit_ % HitClips.size()];
    ++nextHit_;
    if (!clip) return;
    src->PlayOneShot(clip, volume);
    ++hitsPlayed_;
}

void KitVehicleSound::Update() {
    if (!vehicle || !EngineSource) return;
    AudioSource& src = *EngineSource;
    if (!vehicle->IsOn) {
        if (src.isPlaying()) src.Stop();
        return;
    }
    const float top = PitchTopSpeed > 0 ? PitchTopSpeed : std::max(vehicle->VehicleEngine.MaxVelocity, 1.0f);
    // At half the top speed share is 0.5, which with the default pitches gives 0.7 + 1.5 * 0.5 =
    // 1.45.
    const float share = std::clamp(vehicle->Speed() / top, 0.0f, 1.0f);
    pitch_ = MinPitch + (MaxPitch - MinPitch) * share;
    src.pitch = pitch_;
    // The larger of speed and throttle decides, so revving at a standstill is loud too; abs makes
    // reverse throttle count.
    src.volume = IdleVolume + (FullVolume - IdleVolume) * std::max(share, std::abs(vehicle->throttleInput));
    if (!src.isPlaying() && src.clip) {
        src.loop = true;
        src.Play();
    }
}

void KitVehicleSound::Fields(FieldList<KitVehicleSound>& f) {
    f("vehicle", &KitVehicleSound::vehicle);
    f("EngineSource", &KitVehicleSound::EngineSource);
    f("HitSource", &KitVehicleSound::HitSource);
    f("HitClips", &KitVehicleSound::HitClips);
    f("MinPitch", &KitVehicleSound::MinPitch);
    f("MaxPitch", &KitVehicleSound::MaxPitch);
    f("PitchTopSpeed", &KitVehicleSound::PitchTopSpeed);
    f("IdleVolume", &KitVehicleSound::IdleVolume);
    f("FullVolume", &KitVehicleSound::FullVolume);
}

CD_COMPONENT(KitVehicleSound);

}  // namespace platform
