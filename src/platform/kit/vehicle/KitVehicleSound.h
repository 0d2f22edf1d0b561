#pragma once
// Engine and impact sounds of a kit vehicle: the engine loop's pitch rises with speed while the engine
// is on, and PlayHitEffect fires an impact clip at a given volume.
#include <memory>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace platform {

template <class T>
class FieldList;
class AudioSource;
class KitVehicle;

class KitVehicleSound : public Component {
public:
    Ref<KitVehicle> vehicle;  // found in the parents when not set
    Ref<AudioSource> EngineSource;
    Ref<AudioSource> HitSource;  // defaults to the engine source
    std::vector<std::shared_ptr<AudioClip>> HitClips;
    float MinPitch = 0.7f;    // at a standstill
    float MaxPitch = 2.2f;    // at PitchTopSpeed and above
    float PitchTopSpeed = 0;  // m/s; 0 uses the vehicle's VehicleEngine.MaxVelocity
    float IdleVolume = 0.5f;
    float FullVolume = 1;

    // Plays one of HitClips (in turn) at volume clamped to 0..1; nothing at volume 0.
    void PlayHitEffect(float volume);
    int hitsPlayed() const { return hitsPlayed_; }
    float enginePitch() const { return pitch_; }

    void Awake() override;
    void Update() override;
    static void Fields(FieldList<KitVehicleSound>& f);

private:
    float pitch_ = 0;
    int hitsPlayed_ = 0;
    std::size_t nextHit_ = 0;
};

}  // namespace platform
