/*
 * Checks a stunt entrance zone by calling its trigger callbacks directly with the player's capsule
 * instead of driving into it. The recording activity writes down each call it gets as a word, so
 * one comparison of the list covers which calls came, how often and in which order. MakeEntrance
 * builds the chain of parents through which the zone finds its activity; the player is then made
 * and given its driving state, and enter, stay and exit follow by hand.
 */
#include "arenas/BeginStunt.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vehicles/VehicleFixture.h"

using namespace platform;
using game::BeginStunt;
using game::DriveVehicles;

namespace {

// An activity standing in for the football arena or a stunt.
class RecordingActivity : public Component, public game::IBeginStunt {
public:
    std::vector<std::string> calls;
    void InfoPlayerNoVehicle(bool value) override { calls.push_back(value ? "warning" : "buttons"); }
    void StartStunt() override { calls.push_back("offer"); }
    void ExitStunt() override { calls.push_back("hide"); }
    // A null argument gets its own word, so handing over no player cannot pass as "set".
    void SetDriveVehicles(DriveVehicles* d) override { calls.push_back(d ? "set" : "set(null)"); }
    void UnSetDriveVehicles() override { calls.push_back("unset"); }
};

class BeginStuntTest : public vehicle_test::DrivingWorld {
protected:
    RecordingActivity* activity = nullptr;
    BeginStunt* zone = nullptr;

    // The activity, a holder under it, and the zone under the holder: the zone finds the activity two
    // levels up.
    void MakeEntrance(bool twoWheeler) {
        GameObject* owner = GameObject::Create("Activity");
        activity = owner->AddComponent<RecordingActivity>();
        GameObject* holder = GameObject::Create("Entrance");
        holder->transform()->SetParent(owner->transform(), false);
        GameObject* z = GameObject::Create("Zone");
        z->transform()->SetParent(holder->transform(), false);
        zone = z->AddComponent<BeginStunt>();
        zone->twoWheeler = twoWheeler;
        // The parents are in place before this step, so the zone can find the activity before a
        // test calls its callbacks.
        Steps(1);
    }
};

}  // namespace

TEST_F(BeginStuntTest, TheOfferShowsOncePerEntryAndTheWarningFollowsTheVehicleEveryStep) {
    struct Case {
        const char* what;
        bool twoWheeler, driving, bike;
        const char* info;
    } cases[] = {
        {"car zone, on foot", false, false, false, "warning"},
        {"car zone, bike", false, true, true, "warning"},
        {"car zone, car", false, true, false, "buttons"},
        {"bike zone, car", true, true, false, "buttons"},
        {"bike zone, bike", true, true, true, "buttons"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MakeEntrance(c.twoWheeler);
        DriveVehicles* d = MakePlayer({50, 0, 50});
        d->IsDriving = c.driving;
        d->IsBikeDriving = c.bike;
        Collider& capsule = *d->GetComponent<CapsuleCollider>();
        zone->OnTriggerEnter(capsule);
        zone->OnTriggerStay(capsule);
        zone->OnTriggerStay(capsule);
        // One enter and two stays give two info calls but a single offer and a single "set", which
        // is how once per entry is told from every step.
        EXPECT_EQ(activity->calls, (std::vector<std::string>{c.info, "offer", "set", c.info}));
        activity->calls.clear();
        zone->OnTriggerExit(capsule);  // tagged "Player"
        EXPECT_EQ(activity->calls, (std::vector<std::string>{"hide", "unset"}));
        EXPECT_TRUE(zone->isEntered);
        // Each case builds its own player, so the last one is switched off before the next is
        // made.
        d->gameObject()->SetActive(false);
    }
}

TEST_F(BeginStuntTest, AZoneWithoutAnActivityTwoLevelsUpIsReportedAndStaysInert) {
    GameObject* z = GameObject::Create("LoneZone");
    auto* lone = z->AddComponent<BeginStunt>();
    Steps(1);
    EXPECT_TRUE(Log::Contains("no activity two levels up", LogLevel::Error));
    DriveVehicles* d = MakePlayer();
    // Neither callback has an activity to call here, yet both must return normally and the entry
    // is still noted in isEntered.
    lone->OnTriggerEnter(*d->GetComponent<CapsuleCollider>());
    lone->OnTriggerStay(*d->GetComponent<CapsuleCollider>());
    EXPECT_TRUE(lone->isEntered);
}
