/*
 * Builds one car with a body, a kit vehicle, an audio source and the sound component, then reads
 * back what the sound does as state changes. The engine test drives IsOn and the body's velocity
 * and ticks between steps, since the source follows them in the tick. The hit test calls the
 * effect directly and reads the recording backend's last entry. The one-shot test leaves the car
 * aside and watches a source made by the car kit until it is gone.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/audio/Audio.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/RecordingAudioBackend.h"
#include "platform/carkit/PhysicsCarCore.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/kit/vehicle/KitVehicle.h"
#include "platform/kit/vehicle/KitVehicleSound.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"

using namespace platform;

namespace {

std::shared_ptr<AudioClip> Clip(const char* name) {
    // 22050 samples at 22050 per second make a clip of exactly one second, the length that the
    // one-shot test counts on.
    return AudioClip::FromSamples(std::vector<std::int16_t>(22050, 100), 22050, name);
}

class KitVehicleSoundTest : public ::testing::Test {
protected:
    KitVehicleSoundTest() {
        Log::SetConsole(false);
        Audio::Init(AudioBackendKind::Recording);
        // Gravity is static, so the destructor puts it back. With it off the car, which has no
        // ground under it, keeps the speed a test sets instead of gaining a falling one.
        Physics::gravity = Vec3(0);
        GameObject* go = GameObject::Create("Car");
        go->AddComponent<BoxCollider>();
        rb = go->AddComponent<Rigidbody>();
        vehicle = go->AddComponent<KitVehicle>();
        // A top speed of 20 makes 10 the half-way speed and 40 twice the limit in the pitch test.
        vehicle->VehicleEngine.MaxVelocity = 20;
        source = go->AddComponent<AudioSource>();
        source->clip = Clip("engine");
        sound = go->AddComponent<KitVehicleSound>();
        sound->HitClips = {Clip("hit")};
    }
    ~KitVehicleSoundTest() override {
        Physics::gravity = Vec3(0, -9.81f, 0);
        Audio::Init(AudioBackendKind::Null);
    }
    Engine engine;
    Rigidbody* rb = nullptr;
    KitVehicle* vehicle = nullptr;
    AudioSource* source = nullptr;
    KitVehicleSound* sound = nullptr;
};

}  // namespace

TEST_F(KitVehicleSoundTest, EnginePitchRisesWithSpeedOnlyWhileTheEngineRuns) {
    engine.Tick(0.02f);
    EXPECT_FALSE(source->isPlaying());
    vehicle->IsOn = true;
    engine.Tick(0.02f);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->pitch, sound->MinPitch, 1e-4f);
    rb->SetVelocity({0, 0, 10});
    engine.Tick(0.02f);
    // 10 of 20 is half the top speed, so the pitch lies midway between its two limits.
    EXPECT_NEAR(source->pitch, (sound->MinPitch + sound->MaxPitch) / 2, 0.02f);
    rb->SetVelocity({0, 0, 40});
    engine.Tick(0.02f);
    // 40 of 20 would be a ratio of 2; the pitch stops at its maximum.
    EXPECT_NEAR(source->pitch, sound->MaxPitch, 1e-4f);
    vehicle->IsOn = false;
    engine.Tick(0.02f);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(KitVehicleSoundTest, HitEffectPlaysAtTheClampedVolume) {
    RecordingAudioBackend* rec = Audio::Recorder();
    sound->PlayHitEffect(0.4f);
    ASSERT_EQ(sound->hitsPlayed(), 1);
    EXPECT_FLOAT_EQ(rec->entries().back().volume, 0.4f);
    sound->PlayHitEffect(3);
    EXPECT_FLOAT_EQ(rec->entries().back().volume, 1.0f);
    // Zero and negative strengths play nothing, so the count stays at the two hits before them.
    sound->PlayHitEffect(0);
    sound->PlayHitEffect(-1);
    EXPECT_EQ(sound->hitsPlayed(), 2);
}

TEST_F(KitVehicleSoundTest, CarKitOneShotSourcesPlayAndRemoveThemselves) {
    GameObject* wheel = GameObject::Create("Wheel");
    AudioSource* src =
        PhysicsCarCore::NewAudioSource(wheel, "Deflate", 5, 50, 1, Clip("deflate"), false, true, true);
    ASSERT_NE(src, nullptr);
    EXPECT_TRUE(src->isPlaying());
    EXPECT_EQ(src->transform()->parent(), wheel->transform());
    // The raw pointer is no use once the object is destroyed; the Ref can still be asked whether
    // it lives. 60 ticks of 0.02 s are 1.2 s, past the end of the clip.
    Ref<GameObject> obj(src->gameObject());
    for (int i = 0; i < 60; ++i) engine.Tick(0.02f);  // the clip is 1 s long
    EXPECT_FALSE(obj);
    EXPECT_EQ(PhysicsCarCore::NewAudioSource(nullptr, "X", 1, 2, 1, nullptr, false, false, false), nullptr);
}
