#pragma once
// The main game's wanted level: crime points from deaths turn into stars on a rising threshold (the 1st,
// 3rd, 6th, 9th and 12th kill after a reset), each star sounds the siren and, at stars 1 to 3, sends
// police cars and officers on foot. Once the player has shaken off every police car, crime, stars and
// police are reset. The scene's one instance owns the WantedStarSystem the others listen to.
#include <cstdint>
#include <memory>

#include "frame/singletons/SceneSingleton.h"
#include "platform/core/Object.h"
#include "police/WantedStarSystem.h"

namespace platform {
template <class T>
class FieldList;
}

namespace game {

class MissionManager;
class PoliceCarSpawner;
class PoliceSpawner;

class WantedLevelManager : public SceneSingleton<WantedLevelManager> {
public:
    std::int32_t CrimeRate = 0;     // crime points since the last reset
    std::int32_t minCrimeRate = 0;  // crime points the next star needs
    platform::Ref<PoliceCarSpawner> _carSpawner;
    platform::Ref<PoliceSpawner> _policeSpawner;
    // Closes the activities' entry points while the player is wanted.
    platform::Ref<MissionManager> missionManager;
    bool shouldPlayFunction = false;  // armed by a star, disarmed by the escape reset

    bool IsPoliceActive() const { return isPoliceActive_; }
    WantedStarSystem* GetWantedStarSystem() const { return _wantedStarSystem.get(); }

    void CrimeCommitedAdded(std::int32_t value);
    // Ends the wanted level: stars, crime and police go.
    void ResetWantedSystem();
    void OnWantedLevelAdded(WantedStarSystem* sender, OnAddWantedStarEventArgs args);
    void OnResetWantedLevel(WantedStarSystem* sender);

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void LateUpdate() override;
    void OnDisable() override;
    static void Fields(platform::FieldList<WantedLevelManager>& f);

private:
    void Subscribe();
    void WriteCensus() const;
    double nextCensus_ = 0;
    std::unique_ptr<WantedStarSystem> _wantedStarSystem = std::make_unique<WantedStarSystem>();
    bool isPoliceActive_ = false;
    bool started_ = false;
    bool subscribed_ = false;
};

}  // namespace game
