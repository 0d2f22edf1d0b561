/*
 * Follows a stunt from its offer through acceptance to a win, a failure, a restart or giving up,
 * and checks that a saved win survives. The base set-up makes the panels and prepares the player,
 * but each test calls MakeStunt itself, because the stunt reads the save store on waking and one
 * test has to write there first. Zone and gate messages are sent by hand, while the distance watch
 * needs frames to run. Buttons are pressed through their click events, and panel alpha tells
 * whether a panel shows.
 */
#include "arenas/stunts/PlayableStunt.h"

#include <gtest/gtest.h>

#include "arenas/BeginStunt.h"
#include "arenas/stunts/StuntWinTrigger.h"
#include "arenas/stunts/StuntsUI.h"
#include "missions/jobs/JobsFixture.h"
#include "platform/storage/SaveStore.h"
#include "support/AdvertsOff.h"

using namespace platform;
using namespace game;

namespace {

// Stunt 3 at the origin: its barriers, its start marker with the entry zone, a spawn point, and a win gate
// 100 m east whose front faces back west; the shared panels.
class StuntTest : public jobs_test::JobsWorld {
protected:
    // The stunt, gate, barriers and marker stay null until MakeStunt runs; the panel pointers are
    // filled by SetUp.
    PlayableStunt* stunt = nullptr;
    StuntWinTrigger* gate = nullptr;
    StuntsUI* panels = nullptr;
    GameObject* barriers = nullptr;
    GameObject* marker = nullptr;
    CanvasGroup* offer = nullptr;
    CanvasGroup* failed = nullptr;
    Text* title = nullptr;
    Text* price = nullptr;

    // The base set-up has to come first: it provides the mission manager and the player used
    // below.
    void SetUp() override {
        JobsWorld::SetUp();
        testing_support::AdvertsOff();
        GameObject* ui = Make("StuntsUI");
        panels = ui->AddComponent<StuntsUI>();
        offer = Make("Offer", ui)->AddComponent<CanvasGroup>();
        failed = Make("Failed", ui)->AddComponent<CanvasGroup>();
        panels->stuntOption = offer;
        panels->missionFailPanel = failed;
        title = Make("Title", offer->gameObject())->AddComponent<Text>();
        price = Make("Price", offer->gameObject())->AddComponent<Text>();
        panels->stuntUIText = title;
        panels->priceText = price;
        panels->acceptButtons = Make("Accept", offer->gameObject())->AddComponent<Button>();
        panels->failRestartButton = Make("Restart", failed->gameObject())->AddComponent<Button>();
        panels->failContinueButton = Make("Continue", failed->gameObject())->AddComponent<Button>();
        missionManager->MainPlayer = player->gameObject();
        // Keeps the player exactly where a test puts it, which matters for distances only a metre
        // either side of the limit.
        player->GetComponent<Rigidbody>()->isKinematic = true;
    }

    // Built inactive and woken like a scene's object, so that it reads the save store before its first
    // frame.
    void MakeStunt() {
        GameObject* root = Make("Stunt_3");
        root->SetActive(false);
        stunt = root->AddComponent<PlayableStunt>();
        stunt->stunt = 3;
        stunt->price = 300;
        barriers = Make("Barriers", root);
        marker = Make("StartMarker", root);
        // The entry zone is a child of the marker, which is where Offer looks it up.
        Make("Zone", marker)->AddComponent<BeginStunt>();
        stunt->barriers = barriers;
        stunt->StartingPoint = marker;
        stunt->spawnPosition = Make("SpawnPoint", root, {0, 1, 10})->transform();
        GameObject* g = Make("WinGate", root, {100, 0, 0});
        // A yaw of -90 turns the forward axis from +z to -x, so x = 95 is in front of the gate and
        // x = 105 behind it.
        g->transform()->SetLocalEulerAngles({0, -90, 0});  // its front faces the start
        gate = g->AddComponent<StuntWinTrigger>();
        // Lets the mission manager reach the stunt, which the test of EnableMapIcons relies on.
        missionManager->playableStunts = {root};
        root->SetActive(true);
        Steps(1);
    }

    // Sends enter and then stay, as physics would, without moving the player into the zone.
    // MakeStunt must have run, since the marker is null before it.
    void Offer() {
        BeginStunt* zone = marker->GetComponentsInChildren<BeginStunt>().front();
        Collider& capsule = *player->GetComponent<CapsuleCollider>();
        zone->OnTriggerEnter(capsule);
        zone->OnTriggerStay(capsule);
    }
    // The player crossing the gate's volume from one x to another.
    void Cross(float fromX, float toX) {
        // The position is set before each message because the gate judges the direction by where
        // the player is on entry and on exit: 95 then 105 wins, while 105 then 95 and 95 then 95
        // do not.
        Collider& capsule = *player->GetComponent<CapsuleCollider>();
        player->transform()->SetPosition({fromX, 0, 0});
        gate->OnTriggerEnter(capsule);
        player->transform()->SetPosition({toX, 0, 0});
        gate->OnTriggerExit(capsule);
    }
};

}  // namespace

TEST_F(StuntTest, AcceptingOpensTheCourseAndPutsTheVehicleAtTheSpawn) {
    MakeStunt();
    EXPECT_TRUE(barriers->activeSelf());
    EXPECT_TRUE(marker->activeSelf());
    BoardBus();
    // Gives the bus some speed, so that the zero velocity at the end proves that accepting stops
    // it.
    bus->GetComponent<Rigidbody>()->SetVelocity({5, 0, 0});
    Offer();
    EXPECT_EQ(offer->alpha, 1);
    EXPECT_EQ(title->text, "Stunt 3");
    EXPECT_EQ(price->text, "Win Cash : 300");
    // No frame runs between this click and the checks, so everything below has to happen inside
    // the click handler.
    panels->acceptButtons->onClick.Invoke();
    EXPECT_EQ(offer->alpha, 0);
    EXPECT_TRUE(stunt->isUnlocked);
    EXPECT_FALSE(barriers->activeSelf());
    EXPECT_FALSE(marker->activeSelf());
    EXPECT_NEAR(bus->transform()->position().z, 10, 0.01f);
    EXPECT_EQ(bus->GetComponent<Rigidbody>()->velocity(), Vec3(0));
}

TEST_F(StuntTest, TheGateWinsOnlyTheRightWayAndPaysEveryTime) {
    MakeStunt();
    const int missions = missionManager->currentTargetMission;
    Cross(105, 95);  // in from the back
    EXPECT_EQ(cash(), 0);
    EXPECT_FALSE(stunt->isWon);
    Cross(95, 95);  // in from the front and back out the same way
    EXPECT_EQ(cash(), 0);

    Cross(95, 105);
    EXPECT_TRUE(stunt->isWon);
    EXPECT_EQ(cash(), 300);
    EXPECT_EQ(winText->text, "You won: 300");
    EXPECT_EQ(missionManager->currentTargetMission, missions + 1);
    // The key ends in the stunt's number. The default of false means that this passes only if the
    // win was really stored.
    EXPECT_TRUE(SaveStore::Get().Load("IsWonStunt3", false));
    Run(3);
    Cross(95, 105);
    EXPECT_EQ(cash(), 600) << "every win pays";
    EXPECT_EQ(missionManager->currentTargetMission, missions + 1) << "counted once";
}

TEST_F(StuntTest, DrivingAwayFailsOnceAndRestartOrContinueFollow) {
    MakeStunt();
    BoardBus();
    Offer();
    panels->acceptButtons->onClick.Invoke();
    LeaveVehicle();
    // One metre short of z = 250 nothing happens; one metre past it the stunt fails.
    player->transform()->SetPosition({0, 0, 249});
    Steps(2);
    EXPECT_EQ(failed->alpha, 0);
    player->transform()->SetPosition({0, 0, 251});
    Steps(2);
    EXPECT_EQ(failed->alpha, 1);
    EXPECT_TRUE(stunt->canShowMissionFailed);

    // Restart moves the last driven vehicle although the player is on foot, and the watch comes back.
    bus->transform()->SetPosition({50, 1, 50});
    // Restart takes the bus back to the spawn point at z = 10 but leaves the player far out, so
    // the watch soon fails the stunt again.
    panels->failRestartButton->onClick.Invoke();
    EXPECT_EQ(failed->alpha, 0);
    EXPECT_NEAR(bus->transform()->position().z, 10, 0.01f);
    Run(0.2f);
    EXPECT_EQ(failed->alpha, 1) << "still far away: failed again";

    panels->failContinueButton->onClick.Invoke();
    EXPECT_FALSE(stunt->isUnlocked);
    EXPECT_TRUE(barriers->activeSelf());
    EXPECT_TRUE(marker->activeSelf());
    // Five times as long as the 0.2 s in which the failure came back after the restart, so a watch
    // still running would show here.
    Run(1);
    EXPECT_EQ(failed->alpha, 0) << "given up: no more watching";
}

TEST_F(StuntTest, AWonStuntStaysWonAfterARestart) {
    // Must be stored before MakeStunt, as the stunt looks up its result when it wakes.
    SaveStore::Get().Save("IsWonStunt3", true);
    MakeStunt();
    EXPECT_TRUE(stunt->isWon);
    EXPECT_TRUE(stunt->isUnlocked);
    EXPECT_FALSE(barriers->activeSelf());
    EXPECT_FALSE(marker->activeSelf()) << "no start marker, whatever the mission manager asks";
    missionManager->EnableMapIcons();
    EXPECT_FALSE(marker->activeSelf());
    // Four times the distance that fails a stunt not yet won.
    player->transform()->SetPosition({0, 0, 1000});
    Steps(3);
    EXPECT_EQ(failed->alpha, 0) << "a won stunt never fails";
}
