/*
 * Holds the shared clip pointers that other code picks from when it plays a sound. Each single
 * clip starts as a null pointer and each list starts empty until the fields are filled, so a user
 * has to allow for both. Copying a Clip shares the same audio object and keeps it alive.
 */
#pragma once
// The clips of the game's interface and event sounds, one shared designer asset (assets/data/GameAudio.json).
#include <memory>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/data/DataAsset.h"

namespace game {

using Clip = std::shared_ptr<platform::AudioClip>;

class GameAudioSO : public platform::DataAssetOf<GameAudioSO> {
public:
    static void Fields(platform::FieldList<GameAudioSO>& f);

    Clip CarDoorCloseSound;
    Clip CarDoorOpenSound;
    Clip CityAmbienceSound;
    Clip GameMenuLoop;
    Clip LevelCompleteSound;
    Clip StuntAcceptSound;
    Clip MissionFailedSound;
    Clip SuspensionsCranceLiftSound;
    Clip StaminaDrainSound;
    Clip UITouchSound;
    Clip playerDeadSound;
    Clip MaleNpcDeadSound;
    Clip FemaleNpcDeadSound;
    Clip PoliceSirenSound;
    Clip CashEarnSound;
    // A list may be empty, so check its size before choosing an index.
    std::vector<Clip> WallMissionSound;
    std::vector<Clip> MalePassengerEnter;
    std::vector<Clip> MalePassengerLeave;
    std::vector<Clip> FemalePassengerEnter;
    std::vector<Clip> FemalePassengerLeave;
    Clip MissionCountDown;
    Clip MatchLoose;
    Clip CheatEnabled;
    Clip IncorrectCheat;
    Clip carExplosion;
    Clip bikeHit;
    Clip checkPointSFX;
    Clip dialSound;
    Clip RingSound;
};

}  // namespace game
