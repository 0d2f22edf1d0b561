#pragma once
// The scene's switchboard for the activities' entry points: opens and closes the mission entry points
// and the stunts' start points (closed while a passenger job runs or the player is wanted) and keeps the
// number of the next stunt mission.
#include <cstdint>
#include <vector>

#include "frame/singletons/SceneSingleton.h"
#include "missions/progress/IPlayableStunt.h"
#include "platform/data/Fields.h"
#include "police/WantedStarSystem.h"

namespace game {

class MissionManager : public SceneSingleton<MissionManager> {
public:
    platform::Ref<platform::GameObject> MainPlayer;
    // The stunts: objects with a component implementing IPlayableStunt.
    std::vector<platform::Ref<platform::GameObject>> playableStunts;
    std::int32_t currentTargetMission = 0;
    std::vector<platform::Ref<platform::GameObject>> EntryPoints;

    void EnableEntryPoints();
    void DisableEntryPoints();
    void SetMissionComplete();
    void EnableMapIcons();
    void DisableMapIcons();
    void SetMissionPlayble();
    void SortStuntsMissions();
    void SetMissionOn(WantedStarSystem* sender, OnAddWantedStarEventArgs args);
    void SetMissionOff(WantedStarSystem* sender);

    // The stunt component on one entry of playableStunts, or nullptr.
    static IPlayableStunt* StuntOf(const platform::Ref<platform::GameObject>& entry);

    void Start() override;
    static void Fields(platform::FieldList<MissionManager>& f);

private:
    void EachStunt(void (IPlayableStunt::*call)(bool), bool value);
};

}  // namespace game
