/*
 * Gives access to one shared settings asset and to the handling preset selected in it. Instance
 * and SetInstance both go through a single holder, so a replacement reaches every later caller of
 * Instance. The Fields functions pair each stored name with its member.
 */
#include "platform/carkit/PhysicsCarSettings.h"

#include "platform/carkit/KitAsset.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace platform {

namespace {
// The holder is a local static, built on the first call, so it does not depend on the order in
// which globals are initialised.
KitAsset<PhysicsCarSettings>& Current() {
    static KitAsset<PhysicsCarSettings> asset("settings/PhysicsCarSettings.json");
    return asset;
}
}  // namespace

void PhysicsCarSettings::HandlingPreset::Fields(FieldList<HandlingPreset>& f) {
    f("name", &HandlingPreset::name);
    f("forwardExtremumSlip", &HandlingPreset::forwardExtremumSlip);
    f("forwardExtremumValue", &HandlingPreset::forwardExtremumValue);
    f("forwardAsymptoteSlip", &HandlingPreset::forwardAsymptoteSlip);
    f("forwardAsymptoteValue", &HandlingPreset::forwardAsymptoteValue);
    f("sidewaysExtremumSlip", &HandlingPreset::sidewaysExtremumSlip);
    f("sidewaysExtremumValue", &HandlingPreset::sidewaysExtremumValue);
    f("sidewaysAsymptoteSlip", &HandlingPreset::sidewaysAsymptoteSlip);
    f("sidewaysAsymptoteValue", &HandlingPreset::sidewaysAsymptoteValue);
}

const PhysicsCarSettings::HandlingPreset* PhysicsCarSettings::SelectedHandling() const {
    // The index is plain data that can be set without a check, so it is tested on each call. With
    // two presets, 0 and 1 pass, while -1 and 2 give null.
    if (selectedHandlingIndex < 0 || selectedHandlingIndex >= static_cast<int>(handlingPresets.size())) {
        return nullptr;
    }
    // Points into the vector, so it must not be kept across changes to handlingPresets.
    return &handlingPresets[static_cast<std::size_t>(selectedHandlingIndex)];
}

PhysicsCarSettings& PhysicsCarSettings::Instance() {
    // Fetch this reference afresh rather than keeping it, since SetInstance can put another asset
    // in its place.
    return Current().Get();
}

void PhysicsCarSettings::SetInstance(std::shared_ptr<PhysicsCarSettings> settings) {
    Current().Set(std::move(settings));
}

void PhysicsCarSettings::Fields(FieldList<PhysicsCarSettings>& f) {
    f("useFixedWheelColliders", &PhysicsCarSettings::useFixedWheelColliders);
    f("dontUseAnyParticleEffects", &PhysicsCarSettings::dontUseAnyParticleEffects);
    f("dontUseSkidmarks", &PhysicsCarSettings::dontUseSkidmarks);
    f("wheelDeflateAudio", &PhysicsCarSettings::wheelDeflateAudio);
    f("wheelInflateAudio", &PhysicsCarSettings::wheelInflateAudio);
    f("wheelFlatAudio", &PhysicsCarSettings::wheelFlatAudio);
    f("wheelDeflateParticles", &PhysicsCarSettings::wheelDeflateParticles);
    f("handlingPresets", &PhysicsCarSettings::handlingPresets);
    f("selectedHandlingIndex", &PhysicsCarSettings::selectedHandlingIndex);
}

}  // namespace platform
