#pragma once
// Shared settings of the car-physics kit (one asset for the whole game): effect switches, the tyre
// deflation clips and smoke, and the handling presets with the one in use.
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Object.h"
#include "platform/data/DataAsset.h"

namespace platform {

class GameObject;

class PhysicsCarSettings : public DataAssetOf<PhysicsCarSettings> {
public:
    // Tyre grip of one handling style; the friction curves of every wheel take these values.
    struct HandlingPreset {
        std::string name;
        float forwardExtremumSlip = 0.2f;
        float forwardExtremumValue = 1.2f;
        float forwardAsymptoteSlip = 0.8f;
        float forwardAsymptoteValue = 0.9f;
        float sidewaysExtremumSlip = 0.17f;
        float sidewaysExtremumValue = 1.25f;
        float sidewaysAsymptoteSlip = 0.5f;
        float sidewaysAsymptoteValue = 0.95f;
        static void Fields(FieldList<HandlingPreset>& f);
    };

    // Wheel collider masses follow the body's (mass / 15) instead of their own designer value.
    bool useFixedWheelColliders = true;
    bool dontUseAnyParticleEffects = false;
    bool dontUseSkidmarks = false;
    std::shared_ptr<AudioClip> wheelDeflateAudio;
    std::shared_ptr<AudioClip> wheelInflateAudio;
    std::shared_ptr<AudioClip> wheelFlatAudio;
    Ref<GameObject> wheelDeflateParticles;  // smoke template
    std::vector<HandlingPreset> handlingPresets;
    int selectedHandlingIndex = -1;  // -1: the wheels keep their own curves

    // The selected preset, or nullptr when none is selected or the index is out of range.
    const HandlingPreset* SelectedHandling() const;

    // The game's settings asset ("settings/PhysicsCarSettings.json"), loaded once per engine; a missing or
    // broken file logs once and gives the defaults above.
    static PhysicsCarSettings& Instance();
    static void SetInstance(std::shared_ptr<PhysicsCarSettings> settings);

    static void Fields(FieldList<PhysicsCarSettings>& f);
};

}  // namespace platform
