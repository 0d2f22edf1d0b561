/*
 * Follows missions from open to completed to collected, and checks that each state outlives a
 * restart. Boot stands for one run of the game: it closes the stores, builds the scene again and
 * ticks one frame, while the data folder stays in place. Progress comes in by three ways, namely
 * direct completion, reported activities and the NPC death event, and shows in the row images, the
 * badge, the cash and the stored values. The last tests cover when the list may be opened.
 */
#include "missions/progress/Missions.h"

#include <gtest/gtest.h>

#include <memory>

#include "economy/Currency.h"
#include "missions/progress/NpcMissions.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/kit/character/KitCharacter.h"
#include "platform/storage/Prefs.h"
#include "platform/storage/SaveStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/ModalPanel.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "support/TempDataDir.h"

using namespace platform;
using namespace game;

namespace {

// The mission list in the popup, over a data folder that outlives restarts of the game.
class MissionsTest : public ::testing::Test {
protected:
    // Made once per test and not by Boot, so what one run saves is there for the next.
    testing_support::TempDataDir data;
    std::unique_ptr<Engine> engine;
    Missions* missions = nullptr;
    NpcMissions* kills = nullptr;
    GameObject* badge = nullptr;
    GameObject* cashHandler = nullptr;
    Text* cashLabel = nullptr;
    CanvasGroup* completedPanel = nullptr;

    void SetUp() override { Boot(); }
    // Ends the engine before the fixture's members go, so the scene is gone when the data folder
    // is cleaned up.
    void TearDown() override { engine.reset(); }

    static GameObject* Make(const std::string& name, GameObject* parent = nullptr) {
        GameObject* go = GameObject::Create(name);
        if (parent) go->transform()->SetParent(parent->transform(), false);
        return go;
    }

    // A run of the game: the stores opened afresh, the scene built, one frame.
    void Boot() {
        // The old scene goes first, while its stores are still open; then the stores are closed so
        // that the next access reads from disk. The raw pointers of the former run are invalid
        // from here until they are set again below.
        engine.reset();
        SaveStore::CloseShared();
        Prefs::CloseShared();
        engine = std::make_unique<Engine>();
        Make("Cash")->AddComponent<Currency>();
        auto list = std::make_shared<MissionListSo>();
        // The entries cover the special cases: an activity with a target of 3, a reward of 0, and
        // number 7 at place 3, where number and place differ.
        list->missions = {{0, 500, "Kill 8 people", "", 1},
                          {1, 300, "Finish 3 passenger jobs", "PassengerJob", 3},
                          {2, 0, "Look round the city", "", 1},
                          {7, 450, "Numbered out of place", "", 1}};
        GameObject* root = Make("Missions");
        // Inactive until the list, row and panels are assigned, so start-up finds them filled.
        root->SetActive(false);
        missions = root->AddComponent<Missions>();
        kills = root->AddComponent<NpcMissions>();
        missions->missionList = list;
        GameObject* row = Make("Row", root);
        Make("Title", row)->AddComponent<Text>();
        Make("Amount", Make("Price", row))->AddComponent<Text>();
        GameObject* collect = Make("Collect", row);
        collect->AddComponent<Image>();
        collect->AddComponent<Button>();
        Make("Tick", row);
        missions->missionItem = row;
        missions->content = Make("Content", root)->AddComponent<RectTransform>();
        badge = Make("Badge", root);
        missions->UncollectedRewardIcon = badge;
        missions->MissionButton = Make("Button", root);
        missions->MissionPopup = Make("Popup", root);
        missions->MissionPopup->SetActive(false);
        missions->MissionCompletedText = Make("Completed", root)->AddComponent<Text>();
        missions->NpcKillCountText = Make("Kills", root)->AddComponent<Text>();
        cashHandler = Make("CashAnimation", root);
        Make("Icon", cashHandler);
        cashLabel = Make("Amount", cashHandler)->AddComponent<Text>();
        cashHandler->SetActive(false);
        missions->CashAnimationHandler = cashHandler;
        GameObject* panel = Make("CompletedPanel", root);
        completedPanel = panel->AddComponent<CanvasGroup>();
        missions->MissionCompletedPanel = completedPanel;
        missions->TargetPosition = Make("PanelTarget", root)->transform();
        root->SetActive(true);
        Step(1);
    }
    void Step(int n) {
        // One frame is 0.02 s, so 50 steps make a second.
        for (int i = 0; i < n; ++i) engine->Tick(0.02f);
    }
    // Adding 0.5 rounds to the nearest frame. Without it, 0.52 / 0.02 coming out just under 26
    // would be cut to 25.
    void Run(float s) { Step(static_cast<int>(s / 0.02f + 0.5f)); }

    // Takes the place in the list, not the mission number; the two differ for the last entry. The
    // access is unchecked.
    const MissionDetails& M(int place) const {
        return missions->missionDetails[static_cast<std::size_t>(place)];
    }
    // Which of the row's three images shows: "price", "collect", "tick" (or a mix, joined).
    std::string Shows(int place) const {
        const MissionDetails& m = M(place);
        std::string s;
        auto add = [&](const Ref<GameObject>& g, const char* name) {
            // A joined result such as "price+collect" means two images show at once, so comparing
            // with a single name also proves that the others are hidden.
            if (g && g->activeSelf()) s += (s.empty() ? "" : "+") + std::string(name);
        };
        add(m.MissionPriceImage, "price");
        add(m.MissionCollectImage, "collect");
        add(m.MissionCompleteImage, "tick");
        return s;
    }
    // Goes through the button's click event, so the wiring of the row is tested along with the
    // payment. Calling CollectButton directly skips that part.
    void PressCollect(int place) { M(place).MissionCollectImage->GetComponent<Button>()->onClick.Invoke(); }
    int cash() const { return Currency::instance()->currentCash; }
};

}  // namespace

TEST_F(MissionsTest, RowsStartOpenExceptAMissionWithoutReward) {
    ASSERT_EQ(missions->missionDetails.size(), 4u);
    EXPECT_EQ(Shows(0), "price");
    EXPECT_EQ(Shows(1), "price");
    EXPECT_EQ(Shows(2), "tick") << "no reward counts as collected";
    EXPECT_TRUE(M(2).isCollected);
    EXPECT_FALSE(badge->activeSelf());
    EXPECT_EQ(M(1).MissionPriceImage->transform()->Find("Amount")->gameObject()->GetComponent<Text>()->text,
              "$300");
}

TEST_F(MissionsTest, CollectingACompletedMissionPaysOnceAndSurvivesARestart) {
    // Marks the mission as completed; the reward is not paid until it is collected.
    missions->GetMissionsCollectButton(0);
    EXPECT_EQ(Shows(0), "collect");
    EXPECT_TRUE(badge->activeSelf());
    EXPECT_EQ(Prefs::Get().GetInt("MissionCompletedCount"), 1);
    EXPECT_EQ(completedPanel->alpha, 1);
    // The panel needs 1 + 2 + 1 = 4 s; the extra 0.2 s lets the fade finish.
    Run(4.2f);  // in 1 s, held 2 s, out 1 s
    EXPECT_EQ(completedPanel->alpha, 0);

    PressCollect(0);
    EXPECT_EQ(cash(), 500);
    EXPECT_TRUE(cashHandler->activeSelf());
    EXPECT_EQ(cashLabel->text, "+ 500");
    EXPECT_EQ(Shows(0), "tick");
    EXPECT_FALSE(badge->activeSelf());
    // 26 frames, one more than the 25 that make up half a second.
    Run(0.52f);
    EXPECT_FALSE(cashHandler->activeSelf()) << "the amount shows for half a second";
    missions->CollectButton(0);
    EXPECT_EQ(cash(), 500) << "a second collect pays nothing";

    // Mission 1 completed but left uncollected.
    missions->GetMissionsCollectButton(1);
    Boot();
    EXPECT_EQ(cash(), 500);
    EXPECT_EQ(Shows(0), "tick");
    EXPECT_TRUE(M(0).isCollected);
    EXPECT_EQ(Shows(1), "collect");
    // Mission 0 is settled, but mission 1 still waits to be collected, so the badge is on after
    // the restart.
    EXPECT_TRUE(badge->activeSelf());
    missions->CollectButton(0);
    EXPECT_EQ(cash(), 500) << "collected before the restart: nothing more";
    // Collecting leaves two marks in the store, under the mission's number 0 and under its reward
    // 500, both as text.
    EXPECT_EQ(SaveStore::Get().Load("0", false), true);
    EXPECT_EQ(SaveStore::Get().Load("500", false), true);
    PressCollect(1);
    // The saved 500 plus the 300 of mission 1.
    EXPECT_EQ(cash(), 800);
    // Two completions, one in each mission; collecting and restarting do not add to the count.
    EXPECT_EQ(Prefs::Get().GetInt("MissionCompletedCount"), 2);
}

// Completion goes by mission number while collecting goes by place, so the row numbered 7 can be
// completed but its reward is not paid.
TEST_F(MissionsTest, MisnumberedAndUnknownMissionsPayNothing) {
    missions->GetMissionsCollectButton(7);  // the row at place 3 carries number 7
    EXPECT_EQ(Shows(3), "collect");
    missions->CollectButton(3);
    EXPECT_EQ(cash(), 0);
    EXPECT_EQ(Shows(3), "price") << "only the images go back to the price label";
    missions->GetMissionsCollectButton(42);
    // One count for number 7 and one for 42, although no row has the latter.
    EXPECT_EQ(Prefs::Get().GetInt("MissionCompletedCount"), 2) << "an unknown number still counts";
    missions->CollectButton(1);
    EXPECT_EQ(cash(), 0) << "not completed: nothing to collect";
}

TEST_F(MissionsTest, TheKillCountSurvivesARestartAndCompletesMissionZeroOnce) {
    // The event belongs to the class and not to one character, so deaths can be reported without
    // any character in the scene.
    for (int i = 0; i < 5; ++i) KitCharacter::OnNpcDead.Invoke();
    EXPECT_EQ(Prefs::Get().GetInt("NpcDeathCount"), 5);
    Boot();
    EXPECT_EQ(kills->Count, 5);
    // 5 stored and 2 more make 7, one short of the target, so the row must still show its price.
    for (int i = 0; i < 2; ++i) KitCharacter::OnNpcDead.Invoke();
    EXPECT_EQ(Shows(0), "price");
    KitCharacter::OnNpcDead.Invoke();  // the eighth
    EXPECT_EQ(Shows(0), "collect");
    EXPECT_EQ(Prefs::Get().GetInt("MissionCompleted"), 1);
    // Eleven deaths have been reported by now, but the stored count stays at 8.
    for (int i = 0; i < 3; ++i) KitCharacter::OnNpcDead.Invoke();
    EXPECT_EQ(Prefs::Get().GetInt("NpcDeathCount"), 8) << "the counter stops at the target";
    EXPECT_EQ(Prefs::Get().GetInt("MissionCompletedCount"), 1) << "completed once";
    missions->ShowMissionPopup();
    // Read after the popup has been opened, so the label shows the count as of that moment.
    EXPECT_EQ(missions->NpcKillCountText->text, "8");
    EXPECT_TRUE(missions->MissionPopup->activeSelf());
}

TEST_F(MissionsTest, ActivitiesCountTowardsTheirMissionAcrossRestarts) {
    Missions::ReportActivity("PassengerJob");
    Missions::ReportActivity("PassengerJob");
    Missions::ReportActivity("StuntWon");  // bound to nothing here
    EXPECT_EQ(Shows(1), "price");
    // Climbs from the price image to its row and finds the title there. The row is looked up anew
    // at each call, so the lambda also works after Boot has replaced the rows.
    const auto title = [&] {
        return M(1)
            .MissionPriceImage->transform()
            ->parent()
            ->Find("Title")
            ->gameObject()
            ->GetComponent<Text>()
            ->text;
    };
    EXPECT_EQ(title(), "Finish 3 passenger jobs (2/3)");
    Boot();
    EXPECT_EQ(title(), "Finish 3 passenger jobs (2/3)");
    // The third report, counted on top of the two from the run before, reaches the target; the
    // progress suffix then goes from the title.
    Missions::ReportActivity("PassengerJob");
    EXPECT_EQ(Shows(1), "collect");
    EXPECT_EQ(title(), "Finish 3 passenger jobs");
    Missions::ReportActivity("PassengerJob");
    EXPECT_EQ(Prefs::Get().GetInt("MissionCompletedCount"), 1) << "a completed mission counts no further";
}

TEST_F(MissionsTest, TheListOpensOnlyWhereThereIsCash) {
    EXPECT_TRUE(missions->MissionButton->activeSelf());
    missions->ShowMissionPopup();
    // The button's state is brought up to date by a frame, so each change is followed by a step
    // before it is read.
    Step(1);
    EXPECT_FALSE(missions->MissionButton->activeSelf());
    missions->CloseMissionPopup();
    Step(1);
    EXPECT_TRUE(missions->MissionButton->activeSelf());
    // The key opens and closes it too.
    engine->Service<InputService>();
    // Each pass presses and releases J with a frame for each, so the second pass counts as a new
    // press: the first opens the list and the second closes it.
    for (bool open : {true, false}) {
        Input::QueueKey(KeyCode::J, true);
        Step(1);
        Input::QueueKey(KeyCode::J, false);
        Step(1);
        EXPECT_EQ(missions->MissionPopup->activeSelf(), open);
    }
    Destroy(Currency::instance()->gameObject());  // the title screen: no game, no cash
    // Two frames, so the removal of the cash object has taken effect before the button is looked
    // at.
    Step(2);
    EXPECT_FALSE(missions->MissionButton->activeSelf());
}

// A shop's panel (or any other) open over the game: the list's button, drawn on a canvas above the
// game's, is hidden under it and the key leaves the list shut; once the panel closes both come back.
TEST_F(MissionsTest, AnotherOpenPanelHidesTheButtonAndKeepsTheListShut) {
    engine->Service<InputService>();
    GameObject* shop = Make("ShopPanel");
    // The component alone marks the object as an open panel; nothing connects the shop to the
    // mission list.
    shop->AddComponent<ModalPanel>();
    Step(1);
    EXPECT_FALSE(missions->MissionButton->activeSelf());
    Input::QueueKey(KeyCode::J, true);
    Step(1);
    Input::QueueKey(KeyCode::J, false);
    Step(1);
    EXPECT_FALSE(missions->MissionPopup->activeSelf());
    // Hiding the panel is enough for it to count as closed; the object still exists.
    shop->SetActive(false);
    Step(1);
    EXPECT_TRUE(missions->MissionButton->activeSelf());
}
