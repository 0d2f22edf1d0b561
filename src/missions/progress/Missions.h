#pragma once
// The one-time missions of the mission popup. Completing one marks it for collection (the collect button
// and the badge); the player then collects its reward from the list. The completed and collected flags
// are kept in the save store, the count of completed missions in the preferences. Lives for the whole run.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "frame/singletons/PersistentSingleton.h"
#include "missions/progress/MissionDetails.h"
#include "missions/progress/MissionListSo.h"
#include "platform/core/Math.h"
#include "platform/core/Sequence.h"
#include "platform/input/Input.h"

namespace platform {
class Button;
class CanvasGroup;
class RectTransform;
class Text;
}  // namespace platform

namespace game {

class Missions : public PersistentSingleton<Missions> {
public:
    std::vector<MissionDetails> missionDetails;
    platform::Ref<platform::GameObject> MissionButton;  // opens the popup
    platform::Ref<platform::GameObject> MissionPopup;
    platform::Ref<platform::GameObject> UncollectedRewardIcon;  // shown while any reward waits
    std::int32_t CurrentMissionIndex = 0;
    platform::Ref<platform::Text> MissionCompletedText;
    std::int32_t MissionCompletedCount = 0;
    platform::Ref<platform::GameObject> CashAnimationHandler;  // its second child holds the amount's label
    platform::Ref<platform::Text> NpcKillCountText;
    platform::Ref<platform::CanvasGroup> MissionCompletedPanel;
    platform::Ref<platform::Transform> TargetPosition;
    platform::Vec3 StartingPosition{0};

    // The list the rows are made from; each row is a copy of missionItem under content, with the
    // children "Title", "Price" (with an "Amount" label), "Collect" (a button) and "Tick".
    std::shared_ptr<MissionListSo> missionList;
    platform::Ref<platform::GameObject> missionItem;
    platform::Ref<platform::RectTransform> content;
    // The popup's close button; MissionButton's own button opens the popup.
    platform::Ref<platform::Button> closeButton;
    // Opens and closes the list from the keyboard (on foot the window holds the pointer for looking).
    platform::KeyCode toggleKey = platform::KeyCode::J;

    // Marks every mission with this number completed.
    void GetMissionsCollectButton(std::int32_t Index);
    // Pays the reward of the mission at this place in the list.
    void CollectButton(std::int32_t Index);
    void ShowMissionPopup();
    void CloseMissionPopup();
    void SetMissionCompletedPanel(bool value);

    // An activity was done once (a passenger job, a won stunt ...): missions bound to it count it, and
    // complete when their target is reached. The count is kept in the preferences.
    static void ReportActivity(const std::string& activity);
    // How many times a mission's activity was counted.
    static std::int32_t ActivityProgress(std::int32_t missionIndex);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    static void Fields(platform::FieldList<Missions>& f);

private:
    void BuildRows();
    void RefreshTitles();
    void OnMissionCompletedPanel();
    void OnStrangerMission(int index) { GetMissionsCollectButton(index); }
    platform::Sequence CashAnimationDelay();
};

}  // namespace game
