#pragma once
// The one place that plays the game's interface and event sounds and its menu music: a music source
// whose clip it replaces, and a main effects source on which one-shots overlap freely. Lives in the
// Manager scene for the whole run; reached through AudioManager::instance().
#include <memory>
#include <vector>

#include "frame/audio/GameAudioSO.h"
#include "frame/singletons/PersistentSingleton.h"
#include "platform/audio/AudioSource.h"

namespace game {

class AudioManager : public PersistentSingleton<AudioManager> {
public:
    static void Fields(platform::FieldList<AudioManager>& f);

    platform::Ref<platform::AudioSource> musicAudioSource;
    platform::Ref<platform::AudioSource> mainSoundAudioSource;
    std::shared_ptr<GameAudioSO> gameAudios;

    void PlayUITouchSound();
    void PlayMainMenuGameLoop(float volume);
    void PlayCityAmbience(float volume);
    void PlayCashSound();
    void MissionFailed();
    void LevelCompleteSound();
    void PlayStuntAcceptSound();
    void PlayMissionCountDown();
    void PlayMissionLoseSound();
    void PlayCheckPointSound();
    void CheatEnabled();
    void IncorrectCheat();
    void PlayDialSound();
    void PlayRingSound();
    void PlayDoorOpenSound();
    void PlayDoorClostSound();
    void PlayCarExplosion();
    void PlayBikeHit(float volume);
    // The player's own death, on the main effects source.
    void PlayDeadSound();
    // A character's death on that character's own source.
    void PlayDeadSound(platform::AudioSource* source, const Clip& clip);
    void PlayZombieVocalSound(platform::AudioSource* source, const Clip& clip);
    void PlayPoliceSeirenSound();
    void PlayFootballWallSound(float volume);
    void PlayMalePassengerEnter();
    void PlayFemalePassengerEnter();
    void PlayMalePassengerExit();
    void PlayFemalePassengerExit();
    void PlaySuspensionsCranceLiftSound(platform::AudioSource* source);
    void StopSuspensionsCrancelLiftSound(platform::AudioSource* source);
    void PlayStaminaDrainSound();
    void PlayClip(const Clip& clip, float volume);

private:
    const GameAudioSO* Audios() const;
    void OneShot(const Clip& clip, float volumeScale = 1);
    void OneShotRandom(const std::vector<Clip>& clips, float volumeScale, const char* what);
    void PlayMusic(const Clip& clip, float volume);
    void Fire(Clip GameAudioSO::*clip, float volumeScale = 1);
    void FireRandom(std::vector<Clip> GameAudioSO::*clips, float volumeScale, const char* what);
};

}  // namespace game
