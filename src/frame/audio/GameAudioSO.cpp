/*
 * Pairs each audio clip member with the string that the field list knows it by; nothing is loaded
 * or played here. Single clips and lists of clips go through the same call, and the member's type
 * tells them apart. The string is written separately from the member, so renaming a member in C++
 * leaves the data name as it was, while changing a string changes the name looked for in the data.
 */
#include "frame/audio/GameAudioSO.h"

namespace game {

void GameAudioSO::Fields(platform::FieldList<GameAudioSO>& f) {
    f("CarDoorCloseSound", &GameAudioSO::CarDoorCloseSound);
    f("CarDoorOpenSound", &GameAudioSO::CarDoorOpenSound);
    f("CityAmbienceSound", &GameAudioSO::CityAmbienceSound);
    f("GameMenuLoop", &GameAudioSO::GameMenuLoop);
    f("LevelCompleteSound", &GameAudioSO::LevelCompleteSound);
    f("StuntAcceptSound", &GameAudioSO::StuntAcceptSound);
    f("MissionFailedSound", &GameAudioSO::MissionFailedSound);
    f("SuspensionsCranceLiftSound", &GameAudioSO::SuspensionsCranceLiftSound);
    f("StaminaDrainSound", &GameAudioSO::StaminaDrainSound);
    f("UITouchSound", &GameAudioSO::UITouchSound);
    f("playerDeadSound", &GameAudioSO::playerDeadSound);
    f("MaleNpcDeadSound", &GameAudioSO::MaleNpcDeadSound);
    f("FemaleNpcDeadSound", &GameAudioSO::FemaleNpcDeadSound);
    f("PoliceSirenSound", &GameAudioSO::PoliceSirenSound);
    f("CashEarnSound", &GameAudioSO::CashEarnSound);
    // This entry and the four passenger ones bind whole lists, so their data holds several clips
    // rather than one.
    f("WallMissionSound", &GameAudioSO::WallMissionSound);
    f("MalePassengerEnter", &GameAudioSO::MalePassengerEnter);
    f("MalePassengerLeave", &GameAudioSO::MalePassengerLeave);
    f("FemalePassengerEnter", &GameAudioSO::FemalePassengerEnter);
    f("FemalePassengerLeave", &GameAudioSO::FemalePassengerLeave);
    f("MissionCountDown", &GameAudioSO::MissionCountDown);
    f("MatchLoose", &GameAudioSO::MatchLoose);
    f("CheatEnabled", &GameAudioSO::CheatEnabled);
    f("IncorrectCheat", &GameAudioSO::IncorrectCheat);
    f("carExplosion", &GameAudioSO::carExplosion);
    f("bikeHit", &GameAudioSO::bikeHit);
    f("checkPointSFX", &GameAudioSO::checkPointSFX);
    f("dialSound", &GameAudioSO::dialSound);
    f("RingSound", &GameAudioSO::RingSound);
}

}  // namespace game
