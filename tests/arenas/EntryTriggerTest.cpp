/*
 * Exercises the base trigger zone through a subclass that records its four hooks. It covers both
 * ways a zone learns about the player: the trigger callbacks, which look at the vehicle's kind and
 * speed, and the enter and exit vehicle events, which the zone listens to while the player is
 * inside. Three tests put the zone far off and call its callbacks by hand; the speed test lays it
 * across the bus's path and lets physics raise them. The player is seated before entering, because
 * the kind is judged on arrival.
 */
#include "arenas/EntryTrigger.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vehicles/VehicleFixture.h"

using namespace platform;
using game::DriveVehicles;
using game::EntryTrigger;

namespace {

class RecordingZone : public EntryTrigger {
public:
    std::vector<std::string> calls;

protected:
    void OnEnter() override { calls.push_back("enter"); }
    void OnExit() override { calls.push_back("exit"); }
    void OnVehicleDriving(DriveVehicles* d) override { calls.push_back(d ? "driving" : "driving(null)"); }
    void OnVehicleNotDriving() override { calls.push_back("notDriving"); }
};

enum class Kind { OnFoot, Bus, Auto, Car, Bike };

class EntryTriggerTest : public vehicle_test::DrivingWorld {
protected:
    // The size is the box's full extent around its centre, and the box is a trigger, so vehicles
    // pass through it instead of hitting it.
    RecordingZone* MakeZone(Vec3 at, Vec3 size = {12, 4, 6}) {
        GameObject* go = GameObject::Create("Zone");
        go->transform()->SetPosition(at);
        auto* box = go->AddComponent<BoxCollider>();
        box->isTrigger = true;
        box->size = size;
        return go->AddComponent<RecordingZone>();
    }
    // The player seated at once in a vehicle of the kind (no door motion), or standing.
    DriveVehicles* PlayerIn(Kind kind, Vec3 at = {0, 1, 0}) {
        // The player stands 3 m to the side of the vehicle and 1 m lower: for the default point
        // {0, 1, 0} that is {-3, 0, 0}.
        DriveVehicles* d = MakePlayer(at + Vec3(-3, -1, 0));
        Steps(1);
        if (kind == Kind::OnFoot) return d;
        KitVehicle* v = MakeCar("Vehicle", at, false);
        v->isBus = kind == Kind::Bus;
        v->isAuto = kind == Kind::Auto;
        v->isBikeRiding = kind == Kind::Bike;
        // DriveVehicle takes its target from VehicleToDrive, so the kind flags and this field are
        // set before the call.
        d->VehicleToDrive = v;
        d->DriveVehicle();
        Steps(2);
        return d;
    }
    static Collider& CapsuleOf(DriveVehicles* d) { return *d->GetComponent<CapsuleCollider>(); }
};

}  // namespace

TEST_F(EntryTriggerTest, TheZonesVehicleKindsDecideWhichHookArrivingCalls) {
    struct Case {
        const char* what;
        bool any, bus, autoRickshaw, twoWheeler;
        Kind kind;
        const char* hook;
    } cases[] = {
        {"bus zone, bus", false, true, false, false, Kind::Bus, "driving"},
        {"bus zone, auto-rickshaw", false, true, false, false, Kind::Auto, "notDriving"},
        {"bus zone, car", false, true, false, false, Kind::Car, "notDriving"},
        {"bus zone, on foot", false, true, false, false, Kind::OnFoot, "notDriving"},
        {"job zone, auto-rickshaw", false, true, true, false, Kind::Auto, "driving"},
        {"bike zone, bike", false, false, false, true, Kind::Bike, "driving"},
        {"bike zone, car", false, false, false, true, Kind::Car, "notDriving"},
        {"any vehicle, car", true, false, false, false, Kind::Car, "driving"},
        {"any vehicle, on foot", true, false, false, false, Kind::OnFoot, "notDriving"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DriveVehicles* d = PlayerIn(c.kind);
        RecordingZone* zone = MakeZone({100, 0, 100});  // far away: only the call below enters it
        zone->AnyVehicle = c.any;
        zone->isBus = c.bus;
        zone->isAuto = c.autoRickshaw;
        zone->twoWheeler = c.twoWheeler;
        zone->OnTriggerEnter(CapsuleOf(d));
        // The flags add up rather than exclude each other: the job zone has both isBus and isAuto
        // set and accepts an auto-rickshaw, which the zone with isBus alone turns down.
        EXPECT_EQ(zone->calls, (std::vector<std::string>{"enter", c.hook}));
        // The zone holds on to the player even when the vehicle is of the wrong kind, as the rows
        // ending in "notDriving" show.
        EXPECT_EQ(zone->_driveVehicles.get(), d);
        zone->OnTriggerExit(CapsuleOf(d));
        d->VehicleToDrive = nullptr;
        d->gameObject()->SetActive(false);
    }
}

// Driving through the zone faster than its limit does nothing at all (the zone still follows the
// player); coming back slowly boards.
TEST_F(EntryTriggerTest, ArrivingFasterThanTheLimitCallsNoHookAndASlowReturnDoes) {
    DriveVehicles* d = PlayerIn(Kind::Bus, {0, 1, 0});
    // The zone is 4 m deep around z = 25, so it spans z = 23 to 27 and the bus starts well short
    // of it.
    RecordingZone* zone = MakeZone({0, 1, 25}, {12, 6, 4});
    zone->isBus = true;
    KitVehicle* bus = d->VehicleToDrive.get();
    bus->rb->SetVelocity({0, 0, 14});  // 196 m²/s² > 120
    Run(3);
    EXPECT_EQ(zone->calls, (std::vector<std::string>{"enter", "exit"}));
    EXPECT_GT(bus->transform()->position().z, 30.0f);
    // Emptied so that the first two entries below can only come from the way back.
    zone->calls.clear();
    bus->rb->SetVelocity({0, 0, -5});  // 25 < 120
    Run(4);
    ASSERT_FALSE(zone->calls.empty());
    EXPECT_EQ(zone->calls[0], "enter");
    ASSERT_GE(zone->calls.size(), 2u);
    EXPECT_EQ(zone->calls[1], "driving");
}

// Inside a bike-only zone: leaving the car is "not driving", getting back in is "driving" whatever the
// vehicle (the event path has no filter). Walking out and back in subscribes once per stay.
TEST_F(EntryTriggerTest, LeavingAndReenteringTheVehicleInsideTheZoneFollowsTheEvents) {
    DriveVehicles* d = PlayerIn(Kind::Car);
    RecordingZone* zone = MakeZone({100, 0, 100});
    zone->twoWheeler = true;
    // Counted before entering, so the checks measure only the zone's own subscription.
    const std::size_t before = d->onEnterVehicle.ListenerCount();
    zone->OnTriggerEnter(CapsuleOf(d));
    EXPECT_EQ(d->onEnterVehicle.ListenerCount(), before + 1);
    KitVehicle* car = d->VehicleToDrive.get();
    d->ExitVehicle();
    Steps(2);
    ASSERT_FALSE(d->IsDriving);
    d->VehicleToDrive = car;
    d->DriveVehicle();
    Steps(2);
    ASSERT_TRUE(d->IsDriving);
    // In order: the entry, the car refused by the bike filter, the exit event, and the enter
    // event, which reports "driving" for the same car the filter refused.
    EXPECT_EQ(zone->calls, (std::vector<std::string>{"enter", "notDriving", "notDriving", "driving"}));
    zone->OnTriggerEnter(CapsuleOf(d));  // a second overlap while inside: no second subscription
    EXPECT_EQ(d->onEnterVehicle.ListenerCount(), before + 1);
    zone->OnTriggerExit(CapsuleOf(d));
    EXPECT_EQ(d->onEnterVehicle.ListenerCount(), before);
    EXPECT_EQ(d->onExitVehicle.ListenerCount(), 0u);
    EXPECT_FALSE(zone->_driveVehicles);
}

// Switching the zone off unsubscribes it but runs no OnExit, and unlike a real exit it leaves
// _driveVehicles pointing at the player.
TEST_F(EntryTriggerTest, DisablingTheZoneDropsTheListenersWithoutAnExit) {
    DriveVehicles* d = PlayerIn(Kind::OnFoot);
    RecordingZone* zone = MakeZone({100, 0, 100});
    zone->OnTriggerEnter(CapsuleOf(d));
    zone->gameObject()->SetActive(false);
    EXPECT_FALSE(zone->isSubscribed);
    EXPECT_EQ(zone->_driveVehicles.get(), d);
    EXPECT_EQ(d->onEnterVehicle.ListenerCount(), 0u);
    EXPECT_EQ(zone->calls, (std::vector<std::string>{"enter", "notDriving"}));
}
