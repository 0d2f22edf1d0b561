// The engine note: its pitch rises steadily with the speed between the two speeds and holds beyond them,
// and it sounds only while the vehicle's engine is on.
#include <gtest/gtest.h>

#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/kit/vehicle/KitVehicle.h"
#include "platform/physics/Rigidbody.h"
#include "vehicles/car/CarEngineSound.h"

using namespace platform;
using game::CarEngineSound;

TEST(CarEngineSoundTest, PitchRisesWithSpeedBetweenItsThresholdsAndHoldsBeyond) {
    Engine engine;
    CarEngineSound sound;
    // A span of 28 m/s carries a pitch range of 1.4, so each m/s adds 0.05.
    sound.minSpeed = 2;
    sound.maxSpeed = 30;
    sound.minPitchBoost = 0.8f;
    sound.maxPitchRange = 2.2f;
    struct Case {
        float speed, pitch;
    };
    // The 16 m/s row is the exact midpoint: (16 - 2) / 28 = 0.5, and 0.8 + 0.5 * 1.4 = 1.5.
    const Case fixed[] = {{0, 0.8f}, {1.9f, 0.8f}, {2, 0.8f}, {16, 1.5f}, {30, 2.2f}, {31, 2.2f}, {80, 2.2f}};
    for (const Case& c : fixed) EXPECT_NEAR(sound.PitchFor(c.speed), c.pitch, 1e-5f) << c.speed << " m/s";
    // Strictly rising in between, and no jump at either threshold.
    float last = sound.PitchFor(2);
    for (float v = 2.5f; v <= 30; v += 0.5f) {
        const float p = sound.PitchFor(v);
        EXPECT_GT(p, last) << v << " m/s";
        // A step of 0.5 m/s should add 0.025, so the bound of 0.05 leaves room for rounding but
        // still catches a jump.
        EXPECT_LT(p - last, 0.05f) << v << " m/s";
        last = p;
    }
}

TEST(CarEngineSoundTest, SoundsOnlyWhileTheEngineRunsAtTheSpeedsPitch) {
    Engine engine;
    GameObject* car = GameObject::Create("Car");
    auto* body = car->AddComponent<Rigidbody>();
    // There is no ground here, so gravity would add a falling speed to the one set below.
    body->useGravity = false;
    auto* kit = car->AddComponent<KitVehicle>();
    GameObject* note = GameObject::Create("EngineSound");
    note->transform()->SetParent(car->transform(), false);
    auto* source = note->AddComponent<AudioSource>();
    // The clip lasts 2205 / 22050 = 0.1 s and loops.
    source->clip = AudioClip::FromSamples(std::vector<std::int16_t>(2205, 1000), 22050, "engine");
    source->loop = true;
    // The source must not start by itself, or the silent check would not be testing the component.
    source->playOnAwake = false;
    auto* sound = car->AddComponent<CarEngineSound>();
    sound->EngineSource = source;
    sound->minSpeed = 1;
    // The set speed of 21 lies halfway between 1 and 41: (21 - 1) / 40 = 0.5, which gives a pitch
    // of 1 + 0.5 * 2 = 2.
    sound->maxSpeed = 41;
    sound->minPitchBoost = 1;
    sound->maxPitchRange = 3;
    engine.Tick(0.02f);
    EXPECT_FALSE(source->isPlaying()) << "a parked car is silent";
    kit->IsOn = true;
    body->SetVelocity({0, 0, 21});
    engine.Tick(0.02f);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(sound->currentSpeed, 21, 0.1f);
    EXPECT_NEAR(source->pitch, 2, 0.02f);
    EXPECT_NEAR(sound->pitchFromCar, 0.5f, 0.01f);
    kit->IsOn = false;
    engine.Tick(0.02f);
    EXPECT_FALSE(source->isPlaying());
}
