/*
 * Checks which clip, volume and source each sound operation ends up with, by sending all audio to
 * a backend that records instead of playing. The real Manager scene is loaded, so the clips under
 * test are those its data assigns. Tests call AudioManager and then read the newest recorded
 * entry, the number of starts or the number of live voices. The last test goes one step further
 * back and raises the character kit's events, which KitSounds passes on to the manager.
 */
#include "frame/audio/AudioManager.h"
#include "frame/audio/KitSounds.h"

#include <gtest/gtest.h>

#include <functional>

#include "platform/audio/Audio.h"
#include "platform/audio/RecordingAudioBackend.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/kit/character/KitCharacter.h"
#include "platform/kit/weapons/KitGrenade.h"
#include "platform/kit/weapons/KitWeapon.h"
#include "platform/physics/RaycastHit.h"

using game::AudioManager;
using platform::Audio;
using platform::AudioBackendKind;
using platform::AudioSource;
using Kind = platform::RecordingAudioBackend::Kind;

namespace {

// The real Manager scene with its designer data, sounds going to a recording.
class AudioManagerTest : public ::testing::Test {
protected:
    // googletest's ASSERT macros cannot be used in a constructor, so a scene that fails to load is
    // only noted here, and each test first asserts that am is not null.
    AudioManagerTest() {
        platform::Log::SetConsole(false);
        // The recording backend is in place before the scene loads, so no sound of the scene can
        // start on another one.
        Audio::Init(AudioBackendKind::Recording);
        rec = Audio::Recorder();
        EXPECT_NE(engine.LoadSceneFileNow("scenes/Manager.json"), nullptr);
        // One frame for the scene's objects to start before the manager is looked up.
        engine.Tick(0.02f);
        am = AudioManager::instance();
    }
    // Runs before the members are destroyed, so the engine is torn down with the null backend
    // already in place. The rec pointer is not to be used from here on.
    ~AudioManagerTest() override { Audio::Init(AudioBackendKind::Null); }
    // Needs at least one recorded entry; on an empty recording back() has nothing to return.
    const platform::RecordingAudioBackend::Entry& Last() const { return rec->entries().back(); }

    platform::Engine engine;
    platform::RecordingAudioBackend* rec = nullptr;
    AudioManager* am = nullptr;
};

TEST_F(AudioManagerTest, EveryOperationFiresItsClip) {
    ASSERT_NE(am, nullptr);
    // The calls capture the fixture by reference and run later, in the loop, so each one can be
    // measured on its own.
    struct Case {
        const char* op;
        std::function<void()> call;
        const char* clip;  // a prefix for operations that pick from several clips
        float volume;
    };
    // Most operations play at 1. PlayBikeHit and PlayFootballWallSound must pass on the volume
    // they are given, 0.8 and 0.6, while PlayDeadSound and PlayPoliceSeirenSound bring their own,
    // 0.5 and 0.3.
    const Case cases[] = {
        {"PlayUITouchSound", [&] { am->PlayUITouchSound(); }, "audio/ui_touch.wav", 1},
        {"PlayCashSound", [&] { am->PlayCashSound(); }, "audio/cash.wav", 1},
        {"MissionFailed", [&] { am->MissionFailed(); }, "audio/mission_failed.wav", 1},
        {"LevelCompleteSound", [&] { am->LevelCompleteSound(); }, "audio/level_complete.wav", 1},
        {"PlayStuntAcceptSound", [&] { am->PlayStuntAcceptSound(); }, "audio/stunt_accept.wav", 1},
        {"PlayMissionCountDown", [&] { am->PlayMissionCountDown(); }, "audio/countdown.wav", 1},
        {"PlayMissionLoseSound", [&] { am->PlayMissionLoseSound(); }, "audio/match_lose.wav", 1},
        {"PlayCheckPointSound", [&] { am->PlayCheckPointSound(); }, "audio/checkpoint.wav", 1},
        {"CheatEnabled", [&] { am->CheatEnabled(); }, "audio/cheat_enabled.wav", 1},
        {"IncorrectCheat", [&] { am->IncorrectCheat(); }, "audio/cheat_incorrect.wav", 1},
        {"PlayDialSound", [&] { am->PlayDialSound(); }, "audio/dial.wav", 1},
        {"PlayRingSound", [&] { am->PlayRingSound(); }, "audio/ring.wav", 1},
        {"PlayDoorOpenSound", [&] { am->PlayDoorOpenSound(); }, "audio/door_open.wav", 1},
        {"PlayDoorClostSound", [&] { am->PlayDoorClostSound(); }, "audio/door_close.wav", 1},
        {"PlayCarExplosion", [&] { am->PlayCarExplosion(); }, "audio/car_explosion.wav", 1},
        {"PlayBikeHit", [&] { am->PlayBikeHit(0.8f); }, "audio/bike_hit.wav", 0.8f},
        {"PlayDeadSound", [&] { am->PlayDeadSound(); }, "audio/player_dead.wav", 0.5f},
        {"PlayPoliceSeirenSound", [&] { am->PlayPoliceSeirenSound(); }, "audio/police_siren.wav", 0.3f},
        {"PlayFootballWallSound", [&] { am->PlayFootballWallSound(0.6f); }, "audio/wall_hit_", 0.6f},
        {"PlayMalePassengerEnter", [&] { am->PlayMalePassengerEnter(); }, "audio/passenger_male_enter", 1},
        {"PlayFemalePassengerEnter", [&] { am->PlayFemalePassengerEnter(); }, "audio/passenger_female_enter",
         1},
        {"PlayMalePassengerExit", [&] { am->PlayMalePassengerExit(); }, "audio/passenger_male_leave", 1},
        {"PlayFemalePassengerExit", [&] { am->PlayFemalePassengerExit(); }, "audio/passenger_female_leave",
         1},
        {"PlayStaminaDrainSound", [&] { am->PlayStaminaDrainSound(); }, "audio/stamina_drain.wav", 1},
        {"PlayClip", [&] { am->PlayClip(am->gameAudios->RingSound, 1); }, "audio/ring.wav", 1},
    };
    for (const Case& c : cases) {
        const std::size_t before = rec->entries().size();
        c.call();
        // Exactly one more entry, so an operation that stays silent and one that plays twice both
        // fail. The assert ends the test there, since Last() would otherwise describe an earlier
        // case.
        ASSERT_EQ(rec->entries().size(), before + 1) << c.op;
        EXPECT_EQ(Last().kind, Kind::OneShot) << c.op;
        // rfind with position 0 matches only at the start of the string, making this a prefix
        // test. "audio/wall_hit_" accepts any of its variants, and a full file name still has to
        // match from its first character.
        EXPECT_EQ(Last().clip.rfind(c.clip, 0), 0u) << c.op << " played " << Last().clip;
        EXPECT_EQ(Last().source, "AudioManager/MainSound") << c.op;
        EXPECT_FLOAT_EQ(Last().volume, c.volume) << c.op;
    }
}

TEST_F(AudioManagerTest, TwoOneShotsInOneFrameBothPlay) {
    ASSERT_NE(am, nullptr);
    am->PlayUITouchSound();
    am->PlayCashSound();
    engine.Tick(0.02f);
    AudioSource* main = am->mainSoundAudioSource.get();
    // Both are counted on the one main source: a second one-shot is added to the first and does
    // not cut it off.
    EXPECT_EQ(main->oneShotCount(), 2u);
    EXPECT_EQ(rec->StartsOf("audio/ui_touch.wav"), 1);
    EXPECT_EQ(rec->StartsOf("audio/cash.wav"), 1);
    EXPECT_EQ(rec->liveVoices(), 2u);
}

TEST_F(AudioManagerTest, MenuLoopRestartsFromTheBeginning) {
    ASSERT_NE(am, nullptr);
    am->PlayMainMenuGameLoop(0.5f);
    AudioSource* music = am->musicAudioSource.get();
    // 100 frames of 0.02 s take the music to about 2 s; the tolerance of 0.05 allows for a frame
    // or two.
    for (int i = 0; i < 100; ++i) engine.Tick(0.02f);
    EXPECT_NEAR(music->time(), 2.0, 0.05);
    am->PlayMainMenuGameLoop(0.5f);
    // No frame runs after the second call, so the position must be 0 almost exactly.
    EXPECT_NEAR(music->time(), 0.0, 1e-9);
    EXPECT_TRUE(music->isPlaying());
    EXPECT_EQ(rec->StartsOf("audio/menu_loop.wav"), 2);
    // The loop is a Play on the music source, not a OneShot, which is why calling it again
    // restarts it.
    EXPECT_EQ(Last().kind, Kind::Play);
    EXPECT_FLOAT_EQ(Last().volume, 0.5f);
    EXPECT_TRUE(Last().loop);
    EXPECT_EQ(rec->liveVoices(), 1u);  // the first run was stopped, not layered
    // The ambience replaces the menu loop on the same source.
    am->PlayCityAmbience(0.3f);
    EXPECT_EQ(music->clip, am->gameAudios->CityAmbienceSound);
    EXPECT_EQ(rec->liveVoices(), 1u);
}

TEST_F(AudioManagerTest, CharacterAndPlatformSoundsUseTheGivenSource) {
    ASSERT_NE(am, nullptr);
    AudioSource* own = engine.CreateGameObject("Pedestrian")->AddComponent<AudioSource>();
    // This overload takes the caller's source and plays at 0.3, unlike the call without arguments,
    // which plays at 0.5 on the main source.
    am->PlayDeadSound(own, am->gameAudios->FemaleNpcDeadSound);
    EXPECT_EQ(Last().source, "Pedestrian");
    EXPECT_EQ(Last().clip, "audio/npc_dead_female.wav");
    EXPECT_FLOAT_EQ(Last().volume, 0.3f);
    am->PlayZombieVocalSound(own, am->gameAudios->MaleNpcDeadSound);
    EXPECT_FLOAT_EQ(Last().volume, 0.3f);

    AudioSource* lift = engine.CreateGameObject("Lift")->AddComponent<AudioSource>();
    // The lift sound becomes the source's own clip, so it can be stopped later. Stopping also
    // clears the clip, leaving the source as it was before.
    am->PlaySuspensionsCranceLiftSound(lift);
    EXPECT_EQ(lift->clip, am->gameAudios->SuspensionsCranceLiftSound);
    EXPECT_TRUE(lift->isPlaying());
    am->StopSuspensionsCrancelLiftSound(lift);
    EXPECT_EQ(lift->clip, nullptr);
    EXPECT_FALSE(lift->isPlaying());
    // No source: a warning, no crash.
    am->PlayDeadSound(nullptr, am->gameAudios->playerDeadSound);
    // The constructor turns off console output only; messages can still be searched here.
    EXPECT_TRUE(platform::Log::Contains("without a source", platform::LogLevel::Warning));
}

}  // namespace

// The character kit's own moments reach the audio manager: the player's sprint running out, a bullet's
// hit with its weapon's impact clip, a grenade going off; and nothing after the hook-up is switched off.
TEST_F(AudioManagerTest, TheKitsStaminaBulletAndGrenadeSoundsPlayThroughTheManager) {
    // The events are raised directly, so no sprinting, shooting or exploding has to be simulated.
    ASSERT_NE(am, nullptr);
    platform::GameObject* player = engine.CreateGameObject("Player");
    player->tag = "Player";
    auto* character = player->AddComponent<platform::KitCharacter>();
    auto* weapon = engine.CreateGameObject("Pistol")->AddComponent<platform::KitWeapon>();
    // A clip the other two cases do not use, so hearing it proves the bullet sound came from the
    // weapon that was passed along.
    weapon->ImpactClip = am->gameAudios->RingSound;
    auto* grenade = engine.CreateGameObject("Grenade")->AddComponent<platform::KitGrenade>();
    // Added after the player and the weapons, with one frame run afterwards, so the character is
    // already there when the hook-up starts.
    auto* hooks = engine.CreateGameObject("Audio")->AddComponent<game::KitSounds>();
    engine.Tick(0.02f);
    struct Case {
        const char* what;
        std::function<void()> raise;
        const char* clip;
    };
    // Stamina is an event of this one character; the bullet and grenade events belong to their
    // classes and name the object concerned in their argument.
    const Case cases[] = {
        {"stamina", [&] { character->OnStaminaDrain.Invoke(); }, "audio/stamina_drain.wav"},
        {"bullet", [&] { platform::KitWeapon::OnBulletHit.Invoke(*weapon, platform::RaycastHit{}); },
         "audio/ring.wav"},
        {"grenade", [&] { platform::KitGrenade::OnExplosion.Invoke(*grenade); }, "audio/car_explosion.wav"},
    };
    for (const Case& c : cases) {
        const std::size_t before = rec->entries().size();
        c.raise();
        ASSERT_EQ(rec->entries().size(), before + 1) << c.what;
        EXPECT_EQ(Last().clip, c.clip) << c.what;
        EXPECT_EQ(Last().source, "AudioManager/MainSound") << c.what;
    }
    hooks->SetEnabled(false);
    // Counted after the switch-off; the same three events are raised again and must add nothing,
    // so KitSounds has to let go of all of them.
    const std::size_t before = rec->entries().size();
    for (const Case& c : cases) c.raise();
    EXPECT_EQ(rec->entries().size(), before);
}
