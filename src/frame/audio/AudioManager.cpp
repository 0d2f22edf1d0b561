/*
 * Plays sounds from a shared asset through two sources, one for music and one for effects. Most
 * public methods only name a clip or a clip list as a member of GameAudioSO; Fire and FireRandom
 * fetch the asset, read that member and pass it on to OneShot. Music goes through PlayMusic
 * instead, and a few methods play on a source given by the caller. Where the asset or a needed
 * source is absent, the sound is skipped.
 */
#include "frame/audio/AudioManager.h"

#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/data/ComponentRegistry.h"

namespace game {

using platform::AudioSource;
using platform::Log;

CD_COMPONENT(AudioManager);

void AudioManager::Fields(platform::FieldList<AudioManager>& f) {
    f("musicAudioSource", &AudioManager::musicAudioSource);
    f("mainSoundAudioSource", &AudioManager::mainSoundAudioSource);
    f("gameAudios", &AudioManager::gameAudios);
}

// Returns null after the warning, so callers must test the result before reading a clip from it.
const GameAudioSO* AudioManager::Audios() const {
    if (!gameAudios) Log::Warning("AudioManager: no game audio asset is set");
    return gameAudios.get();
}

// A missing source or clip is designer data gone wrong: say so and stay silent.
void AudioManager::OneShot(const Clip& clip, float volumeScale) {
    AudioSource* source = mainSoundAudioSource.get();
    if (!source) {
        Log::Warning("AudioManager: no main sound source");
        return;
    }
    source->PlayOneShot(clip, volumeScale);
}

void AudioManager::OneShotRandom(const std::vector<Clip>& clips, float volumeScale, const char* what) {
    // Must come before the draw below, since an empty list has no valid index. The what text names
    // the list in the log.
    if (clips.empty()) {
        Log::Warning("AudioManager: {} holds no clips", what);
        return;
    }
    OneShot(clips[static_cast<std::size_t>(platform::Random::Index(static_cast<int>(clips.size())))],
            volumeScale);
}

// There is one music source, so a new track replaces the current one. The volume is set on the
// source itself and stays until the next call.
void AudioManager::PlayMusic(const Clip& clip, float volume) {
    AudioSource* music = musicAudioSource.get();
    if (!music) {
        Log::Warning("AudioManager: no music source");
        return;
    }
    music->volume = volume;
    music->clip = clip;
    music->Play();
}

// Takes a pointer to a member instead of a clip, so callers can name the sound without touching
// gameAudios; it is read only after the null check.
void AudioManager::Fire(Clip GameAudioSO::*clip, float volumeScale) {
    if (const GameAudioSO* a = Audios()) OneShot(a->*clip, volumeScale);
}

// Works like Fire, but for a list from which one clip is drawn per call.
void AudioManager::FireRandom(std::vector<Clip> GameAudioSO::*clips, float volumeScale, const char* what) {
    if (const GameAudioSO* a = Audios()) OneShotRandom(a->*clips, volumeScale, what);
}

void AudioManager::PlayUITouchSound() {
    Fire(&GameAudioSO::UITouchSound);
}
void AudioManager::PlayMainMenuGameLoop(float volume) {
    if (const GameAudioSO* a = Audios()) PlayMusic(a->GameMenuLoop, volume);
}
// Shares the music source with PlayMainMenuGameLoop, so starting either one ends the other.
void AudioManager::PlayCityAmbience(float volume) {
    if (const GameAudioSO* a = Audios()) PlayMusic(a->CityAmbienceSound, volume);
}
void AudioManager::PlayCashSound() {
    Fire(&GameAudioSO::CashEarnSound);
}
void AudioManager::MissionFailed() {
    Fire(&GameAudioSO::MissionFailedSound);
}
void AudioManager::LevelCompleteSound() {
    Fire(&GameAudioSO::LevelCompleteSound);
}
void AudioManager::PlayStuntAcceptSound() {
    Fire(&GameAudioSO::StuntAcceptSound);
}
void AudioManager::PlayMissionCountDown() {
    Fire(&GameAudioSO::MissionCountDown);
}
// Uses MatchLoose, a separate clip from the one MissionFailed plays.
void AudioManager::PlayMissionLoseSound() {
    Fire(&GameAudioSO::MatchLoose);
}
void AudioManager::PlayCheckPointSound() {
    Fire(&GameAudioSO::checkPointSFX);
}
void AudioManager::CheatEnabled() {
    Fire(&GameAudioSO::CheatEnabled);
}
void AudioManager::IncorrectCheat() {
    Fire(&GameAudioSO::IncorrectCheat);
}
void AudioManager::PlayDialSound() {
    Fire(&GameAudioSO::dialSound);
}
void AudioManager::PlayRingSound() {
    Fire(&GameAudioSO::RingSound);
}
void AudioManager::PlayDoorOpenSound() {
    Fire(&GameAudioSO::CarDoorOpenSound);
}
void AudioManager::PlayDoorClostSound() {
    Fire(&GameAudioSO::CarDoorCloseSound);
}
void AudioManager::PlayCarExplosion() {
    Fire(&GameAudioSO::carExplosion);
}
void AudioManager::PlayBikeHit(float volume) {
    Fire(&GameAudioSO::bikeHit, volume);
}
// Half volume on the main effects source, with the clip taken from the asset.
void AudioManager::PlayDeadSound() {
    Fire(&GameAudioSO::playerDeadSound, 0.5f);
}
// Needs neither the asset nor the main source, because the caller supplies both clip and source.
// The scale is 0.3, against 0.5 for the version without arguments.
void AudioManager::PlayDeadSound(AudioSource* source, const Clip& clip) {
    if (!source) {
        Log::Warning("AudioManager: a death sound without a source");
        return;
    }
    source->PlayOneShot(clip, 0.3f);
}
// Same path and scale as the death sound above, with its own warning text.
void AudioManager::PlayZombieVocalSound(AudioSource* source, const Clip& clip) {
    if (!source) {
        Log::Warning("AudioManager: a zombie sound without a source");
        return;
    }
    source->PlayOneShot(clip, 0.3f);
}
void AudioManager::PlayPoliceSeirenSound() {
    Fire(&GameAudioSO::PoliceSirenSound, 0.3f);
}
// Picks one of several clips per call, so repeated hits can sound different.
void AudioManager::PlayFootballWallSound(float volume) {
    FireRandom(&GameAudioSO::WallMissionSound, volume, "WallMissionSound");
}
void AudioManager::PlayMalePassengerEnter() {
    FireRandom(&GameAudioSO::MalePassengerEnter, 1, "MalePassengerEnter");
}
void AudioManager::PlayFemalePassengerEnter() {
    FireRandom(&GameAudioSO::FemalePassengerEnter, 1, "FemalePassengerEnter");
}
// The exit methods read the Leave lists of the asset; the text passed along must name the same
// list for the log to be right.
void AudioManager::PlayMalePassengerExit() {
    FireRandom(&GameAudioSO::MalePassengerLeave, 1, "MalePassengerLeave");
}
void AudioManager::PlayFemalePassengerExit() {
    FireRandom(&GameAudioSO::FemalePassengerLeave, 1, "FemalePassengerLeave");
}
// Sets the clip and calls Play rather than PlayOneShot, so the sound belongs to the source and the
// stop method below can end it. It replaces whatever clip that source held.
void AudioManager::PlaySuspensionsCranceLiftSound(AudioSource* source) {
    const GameAudioSO* a = Audios();
    if (!a) return;
    if (!source) {
        Log::Warning("AudioManager: a lift sound without a source");
        return;
    }
    source->clip = a->SuspensionsCranceLiftSound;
    source->Play();
}
// A null source is ignored without a warning, unlike in the start method. Clearing the clip means
// a later Play on this source needs a new one first.
void AudioManager::StopSuspensionsCrancelLiftSound(AudioSource* source) {
    if (!source) return;
    source->clip = nullptr;
    source->Stop();
}
void AudioManager::PlayStaminaDrainSound() {
    Fire(&GameAudioSO::StaminaDrainSound);
}
// For clips held outside the asset: it skips Audios and needs only the main effects source.
void AudioManager::PlayClip(const Clip& clip, float volume) {
    OneShot(clip, volume);
}

}  // namespace game
