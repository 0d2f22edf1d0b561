/*
 * Runs the mission list from its data asset to the paid reward. Awake builds one row and one
 * MissionDetails per entry, and Start then lays the saved flags over them, so the rows must exist
 * first. Completions arrive through ReportActivity, the stranger event or a direct call, and all
 * end in GetMissionsCollectButton, which stores the flag and shows the collect button.
 * CollectButton later pays into Currency and stores the second flag. Update derives the badge and
 * the list button's visibility from the state of the scene in each frame.
 */
#include "missions/progress/Missions.h"

#include "economy/Currency.h"
#include "frame/audio/AudioManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Instantiate.h"
#include "platform/core/Log.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/input/KeyCodeField.h"
#include "platform/storage/Prefs.h"
#include "platform/storage/SaveStore.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/ModalPanel.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiExtensions.h"
#include "vehicles/DriveVehicles.h"

namespace game {

using namespace platform;

CD_COMPONENT(Missions);

namespace {
constexpr const char* kCompletedCountKey = "MissionCompletedCount";
// Must stay the same text as kDeathCountKey in NpcMissions.cpp, which writes the count shown here.
constexpr const char* kNpcDeathKey = "NpcDeathCount";
// Shared by the slide in and the slide out, so one Kill ends whichever is running.
constexpr const char* kPanelTween = "MissionCompletedPanel";

// Mission 3 counts under "MissionProgress3", so renumbering a mission detaches it from its stored
// count.
std::string ProgressKey(std::int32_t missionIndex) {
    return "MissionProgress" + std::to_string(missionIndex);
}

void SetActive(const Ref<GameObject>& go, bool value) {
    if (go) go->SetActive(value);
}

// The name may be a path below the row, such as "Price/Amount"; a missing child gives nullptr,
// which SetActive above accepts.
GameObject* Child(GameObject* row, const char* name) {
    Transform* t = row->transform()->Find(name);
    return t ? t->gameObject() : nullptr;
}

void PlayTouch() {
    if (AudioManager* a = AudioManager::instance()) a->PlayUITouchSound();
}
}  // namespace

void Missions::Fields(FieldList<Missions>& f) {
    f("missionDetails", &Missions::missionDetails);
    f("MissionButton", &Missions::MissionButton);
    f("MissionPopup", &Missions::MissionPopup);
    f("UncollectedRewardIcon", &Missions::UncollectedRewardIcon);
    f("CurrentMissionIndex", &Missions::CurrentMissionIndex);
    f("MissionCompletedText", &Missions::MissionCompletedText);
    f("MissionCompletedCount", &Missions::MissionCompletedCount);
    f("CashAnimationHandler", &Missions::CashAnimationHandler);
    f("NpcKillCountText", &Missions::NpcKillCountText);
    f("MissionCompletedPanel", &Missions::MissionCompletedPanel);
    f("TargetPosition", &Missions::TargetPosition);
    f("StartingPosition", &Missions::StartingPosition);
    f("missionList", &Missions::missionList);
    f("missionItem", &Missions::missionItem);
    f("content", &Missions::content);
    f("closeButton", &Missions::closeButton);
    f("toggleKey", &Missions::toggleKey);
}

// When WakeUp returns false, no button is hooked up and no rows are built.
void Missions::Awake() {
    if (!WakeUp()) return;
    if (auto* open = MissionButton ? MissionButton->GetComponent<Button>() : nullptr)
        open->onClick.Add(this, &Missions::ShowMissionPopup);
    if (closeButton) closeButton->onClick.Add(this, &Missions::CloseMissionPopup);
    BuildRows();
}

void Missions::BuildRows() {
    if (!missionList) return;
    if (!missionItem || !content) {
        Log::Error("Missions: missionItem or content is not set; the mission list has no rows");
        return;
    }
    // The template itself stays hidden; each copy is switched on separately.
    missionItem->SetActive(false);
    missionDetails.clear();
    const auto& list = missionList->missions;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const MissionEntry& e = list[i];
        // The number should equal the place, because CollectButton receives the place and pays
        // only if both agree. An entry numbered 5 at place 4 still gets its row, but collecting it
        // pays nothing.
        if (e.MissionIndex != static_cast<std::int32_t>(i))
            Log::Warning("Missions: mission '{}' has number {} at place {}", e.Title, e.MissionIndex, i);
        GameObject* row = Instantiate(missionItem.get(), content->transform());
        row->name = "Mission_" + std::to_string(e.MissionIndex);
        row->SetActive(true);
        MissionDetails d;
        d.MissionIndex = e.MissionIndex;
        d.RewardPrice = e.RewardPrice;
        d.Title = e.Title;
        d.Activity = e.Activity;
        // A target of 0 or less becomes 1, so the first report completes the mission.
        d.Target = std::max(e.Target, 1);
        d.MissionCompleteImage = Child(row, "Tick");
        d.MissionCollectImage = Child(row, "Collect");
        d.MissionPriceImage = Child(row, "Price");
        if (GameObject* price = Child(row, "Price/Amount")) {
            if (auto* label = price->GetComponent<Text>()) label->text = "$" + std::to_string(e.RewardPrice);
        }
        if (d.MissionCollectImage) {
            if (auto* button = d.MissionCollectImage->GetComponent<Button>()) {
                // The handler keeps the place by value: i changes with the loop, and a pointer to
                // the entry could dangle once missionDetails grows.
                const auto place = static_cast<std::int32_t>(i);
                button->onClick.Add([this, place] { CollectButton(place); });
            }
        }
        missionDetails.push_back(std::move(d));
    }
}

void Missions::Start() {
    MissionCompletedCount = Prefs::Get().GetInt(kCompletedCountKey, 0);
    SaveStore& save = SaveStore::Get();
    for (MissionDetails& m : missionDetails) {
        // The collected flag is stored under the mission number and the completed flag under the
        // price: mission 3 paying 500 uses "3" and "500". Changing either in the list makes the
        // mission read a different flag. A mission without a reward counts as collected from the
        // start.
        if (m.RewardPrice != 0) {
            m.isCollected = save.Load(std::to_string(m.MissionIndex), false);
            m.isCompleted = save.Load(std::to_string(m.RewardPrice), false);
            SetActive(m.MissionCompleteImage, m.isCollected);
            SetActive(m.MissionPriceImage, !m.isCollected);
        } else {
            m.isCollected = true;
            SetActive(m.MissionCompleteImage, true);
            SetActive(m.MissionPriceImage, false);
        }
        SetActive(m.MissionCollectImage, false);
        SetActive(UncollectedRewardIcon, false);
        // Completed in an earlier run but not yet collected: the collect button takes the place of
        // both price and tick.
        if (m.isCompleted && !m.isCollected) {
            SetActive(m.MissionCompleteImage, false);
            SetActive(m.MissionPriceImage, false);
            SetActive(m.MissionCollectImage, true);
            SetActive(UncollectedRewardIcon, true);
        }
    }
    if (MissionCompletedText)
        MissionCompletedText->text = std::to_string(Prefs::Get().GetInt(kCompletedCountKey));
    if (NpcKillCountText) NpcKillCountText->text = std::to_string(Prefs::Get().GetInt(kNpcDeathKey));
    // Taken before any slide has moved the panel, since it is the point each slide returns to.
    if (MissionCompletedPanel) StartingPosition = MissionCompletedPanel->transform()->position();
    RefreshTitles();
    DriveVehicles::OnMissionCompleted.Add(this, &Missions::OnStrangerMission);
}

// Pairs with the Add in Start; the event belongs to DriveVehicles and would otherwise keep a
// handler to a destroyed object.
void Missions::OnDestroy() {
    DriveVehicles::OnMissionCompleted.Remove(this, &Missions::OnStrangerMission);
}

void Missions::Update() {
    // The badge follows the collect buttons actually showing, so collecting one reward leaves it
    // lit while another waits.
    bool waiting = false;
    for (const MissionDetails& m : missionDetails)
        waiting = waiting || (m.MissionCollectImage && m.MissionCollectImage->activeSelf());
    if (UncollectedRewardIcon && UncollectedRewardIcon->activeSelf() != waiting)
        UncollectedRewardIcon->SetActive(waiting);
    // Rewards are paid into the game's cash, so the list opens only where there is one.
    const bool inGame = Currency::instance() != nullptr;
    const bool popupOpen = MissionPopup && MissionPopup->activeSelf();
    // Another open panel (a shop, the pause menu, the phone) owns the screen: the list's button, whose
    // canvas is drawn over the game's, steps aside and the key leaves the list shut until it closes.
    const bool otherPanelOpen = !popupOpen && ModalPanel::AnyOpen();
    if (inGame && toggleKey != KeyCode::None && Input::GetKeyDown(toggleKey)) {
        if (popupOpen) {
            CloseMissionPopup();
        } else if (!otherPanelOpen) {
            ShowMissionPopup();
        }
    }
    // The popup is also shut when Currency disappears while it is open.
    if (!inGame && MissionPopup && MissionPopup->activeSelf()) MissionPopup->SetActive(false);
    if (MissionButton) {
        // The popup is read again here, not taken from popupOpen, because the key or the line
        // above may have changed it in this frame.
        const bool show = inGame && !(MissionPopup && MissionPopup->activeSelf()) && !otherPanelOpen;
        if (MissionButton->activeSelf() != show) MissionButton->SetActive(show);
    }
}

// The count rises once per call, however many rows carry the number. ReportActivity and
// NpcMissions each make sure on their side that they do not complete a mission twice.
void Missions::GetMissionsCollectButton(std::int32_t Index) {
    for (MissionDetails& m : missionDetails) {
        if (m.MissionIndex != Index) continue;
        SetActive(m.MissionCollectImage, true);
        SetActive(m.MissionPriceImage, false);
        SetActive(UncollectedRewardIcon, true);
        // Stored at once, so a reward left uncollected is offered again by Start in the next run.
        SaveStore::Get().Save(std::to_string(m.RewardPrice), true);
        m.isCompleted = true;
        Log::Info("Mission {} completed: {}", Index, m.Title);
    }
    MissionCompletedCount += 1;
    Prefs::Get().SetInt(kCompletedCountKey, MissionCompletedCount);
    if (MissionCompletedText)
        MissionCompletedText->text = std::to_string(Prefs::Get().GetInt(kCompletedCountKey));
    OnMissionCompletedPanel();
}

void Missions::OnMissionCompletedPanel() {
    if (AudioManager* a = AudioManager::instance()) a->LevelCompleteSound();
    if (!MissionCompletedPanel) return;
    // Hidden at the end of the last showing; each completion shows it again.
    ui::SetVisibleAndInteractable(MissionCompletedPanel.get(), true);
    // An earlier showing must end here, or its completion handler would hide the panel during the
    // new one.
    Tweens::Kill(kPanelTween, false);
    Transform* panel = MissionCompletedPanel->transform();
    // Without a TargetPosition the panel appears where it rests and does not travel. It moves in
    // over 1, holds for 2, moves back over 1 and is then hidden.
    const Vec3 target = TargetPosition ? TargetPosition->position() : StartingPosition;
    Tweens::Move(panel, target, 1).SetId(kPanelTween).OnComplete([this, panel] {
        Tweens::Move(panel, StartingPosition, 1).SetDelay(2).SetId(kPanelTween).OnComplete([this] {
            SetMissionCompletedPanel(false);
        });
    });
}

void Missions::SetMissionCompletedPanel(bool value) {
    ui::SetVisibleAndInteractable(MissionCompletedPanel.get(), value);
}

// Index is the place in missionDetails. The checks leave before any flag, cash or row changes, so
// a refused call keeps the mission as it was.
void Missions::CollectButton(std::int32_t Index) {
    PlayTouch();
    CurrentMissionIndex = Index;
    if (Index < 0 || Index >= static_cast<std::int32_t>(missionDetails.size())) {
        Log::Warning("Missions: no mission at place {}", Index);
        return;
    }
    MissionDetails& m = missionDetails[static_cast<std::size_t>(Index)];
    if (m.MissionIndex == Index) {
        // A reward is paid once: a mission already collected (or not completed) pays nothing.
        if (m.isCollected || !m.isCompleted) {
            Log::Warning("Missions: mission {} is {}; nothing to collect", Index,
                         m.isCollected ? "already collected" : "not completed");
            return;
        }
        Currency* currency = Currency::instance();
        // Checked before the flag is saved: without a Currency the reward stays collectable for a
        // later try.
        if (!currency) {
            Log::Error("Missions: no Currency in the scene; mission {} stays uncollected", Index);
            return;
        }
        // Marked collected before the cash is added, so a call that comes back here during AddCash
        // stops at the check above.
        SaveStore::Get().Save(std::to_string(m.MissionIndex), true);
        m.isCollected = true;
        currency->AddCash(m.RewardPrice);
        if (CashAnimationHandler) {
            CashAnimationHandler->SetActive(true);
            // Children count from 0, so 1 is the second child.
            if (Transform* second = CashAnimationHandler->transform()->GetChild(1)) {
                if (auto* label = second->gameObject()->GetComponent<Text>())
                    label->text = "+ " + std::to_string(m.RewardPrice);
            }
            StartSequence(CashAnimationDelay());
        }
        Log::Info("Mission {} collected: +{}", Index, m.RewardPrice);
        // Cleared only now, because the cash, the label and the log line above still read the
        // price.
        m.RewardPrice = 0;
        SetActive(m.MissionCompleteImage, true);
        SetActive(m.MissionPriceImage, false);
    } else {
        // Number and place disagree: nothing is paid or saved, and the row goes back to showing
        // its price.
        SetActive(m.MissionPriceImage, true);
        SetActive(m.MissionCompleteImage, false);
    }
    SetActive(m.MissionCollectImage, false);
    SetActive(UncollectedRewardIcon, false);
}

// Hides the cash effect after half a second; the second wait only lengthens the sequence.
Sequence Missions::CashAnimationDelay() {
    co_await WaitForSeconds{0.5};
    SetActive(CashAnimationHandler, false);
    co_await WaitForSeconds{0.5};
}

void Missions::ShowMissionPopup() {
    PlayTouch();
    SetActive(MissionButton, false);
    SetActive(MissionPopup, true);
    // Read afresh at each opening, since NpcMissions writes the count to the preferences without
    // touching this label.
    if (NpcKillCountText) NpcKillCountText->text = std::to_string(Prefs::Get().GetInt(kNpcDeathKey));
    RefreshTitles();
}

void Missions::CloseMissionPopup() {
    PlayTouch();
    SetActive(MissionPopup, false);
    SetActive(MissionButton, true);
}

void Missions::RefreshTitles() {
    for (const MissionDetails& m : missionDetails) {
        if (!m.MissionPriceImage) continue;
        // MissionDetails is asked for no row, so the row is reached as the parent of its price
        // image; a mission without that image keeps its title unchanged.
        Transform* row = m.MissionPriceImage->transform()->parent();
        Transform* title = row ? row->Find("Title") : nullptr;
        auto* label = title ? title->gameObject()->GetComponent<Text>() : nullptr;
        if (!label) continue;
        label->text = m.Title;
        // With a target of 3 and one report the title ends in " (1/3)". The count is capped at the
        // target, and completed or single-step missions show the plain title.
        if (m.Target > 1 && !m.isCompleted)
            label->text += " (" + std::to_string(std::min(ActivityProgress(m.MissionIndex), m.Target)) + "/" +
                           std::to_string(m.Target) + ")";
    }
}

std::int32_t Missions::ActivityProgress(std::int32_t missionIndex) {
    return Prefs::Get().GetInt(ProgressKey(missionIndex), 0);
}

// One report counts for every unfinished mission bound to the activity. The empty name must be
// turned away, or it would match the missions that are completed by their own callers.
void Missions::ReportActivity(const std::string& activity) {
    Missions* self = instance();
    if (!self || activity.empty()) return;
    for (const MissionDetails& m : self->missionDetails) {
        if (m.Activity != activity || m.isCompleted) continue;
        // With a target of 3 and 2 stored, done is 3 and the mission completes. That sets
        // isCompleted on this same entry, so later reports skip it.
        const std::int32_t done = ActivityProgress(m.MissionIndex) + 1;
        Prefs::Get().SetInt(ProgressKey(m.MissionIndex), done);
        if (done >= m.Target) self->GetMissionsCollectButton(m.MissionIndex);
    }
    self->RefreshTitles();
}

}  // namespace game
