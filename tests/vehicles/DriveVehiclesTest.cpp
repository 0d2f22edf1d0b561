#include <gtest/gtest.h>

#include "platform/kit/character/Animator.h"
#include "platform/kit/character/KitInput.h"
#include "platform/kit/character/KitRagdoll.h"
#include "platform/kit/vehicle/SetBoolVariable.h"
#include "platform/physics/Physics.h"
#include "platform/storage/Prefs.h"
#include "vehicles/VehicleFixture.h"

using namespace platform;
using game::DriveVehicles;

namespace {

class DriveVehiclesTest : public vehicle_test::DrivingWorld {
protected:
    // Seats the player at once (no door motion), then gives the car its door back for the exit.
    DriveVehicles* SeatedIn(KitVehicle* car, bool doorOnExit = true) {
        DriveVehicles* d = MakePlayer();
        Steps(1);
        car->doEnterAnimation = false;
        d->VehicleToDrive = car;
        d->DriveVehicle();
        Steps(2);
        car->doEnterAnimation = doorOnExit;
        return d;
    }
};

}  // namespace

TEST(DriveVehiclesNames, AnalyticsNameDropsBlanksAndBrackets) {
    EXPECT_EQ(DriveVehicles::AnalyticsEventName("Taxi (2)"), "Vehicle_Taxi2_sit");
    EXPECT_EQ(DriveVehicles::AnalyticsEventName("[Police] Car (Clone)"), "Vehicle_PoliceCarClone_sit");
}

TEST_F(DriveVehiclesTest, EntryWalksToTheDoorAndSitsAtTheScaledTimes) {
    KitVehicle* car = MakeCar("Sedan");
    DriveVehicles* d = MakePlayer();
    int entered = 0;
    d->onEnterVehicle.Add([&] { ++entered; });
    Steps(1);
    d->VehicleToDrive = car;
    d->DriveVehicle();
    EXPECT_EQ(entered, 1);  // raised before any waiting
    EXPECT_FALSE(d->IsCarAnimationDone);
    EXPECT_FALSE(d->IsDriving);
    Run(2 * 1.2f / 1.5f + 0.1f);  // the door opens over 1.2/1.5 s after the walk
    EXPECT_NEAR(DoorYaw(car), 50, 1.0f);
    Run(2.5f);  // the whole motion takes 5.1/1.5 s
    EXPECT_TRUE(d->IsDriving);
    EXPECT_TRUE(d->IsCarAnimationDone);
    EXPECT_TRUE(car->IsOn);
    EXPECT_NEAR(DoorYaw(car), 0, 0.5f);
    const Vec3 seat = car->InverseKinematicTargetPositions.PlayerLocation->position();
    EXPECT_LT(glm::length(d->transform()->position() - seat), 0.05f);
    EXPECT_EQ(entered, 1);
}

// "Seated" poses the figure: it sits on the way from the door opening to the seat's edge and stands up on
// its way out, so a standing figure is never at the seat under the roof.
TEST_F(DriveVehiclesTest, TheFigureSitsDownOnItsWayToTheSeatEdge) {
    KitVehicle* car = MakeCar("Sedan");
    DriveVehicles* d = MakePlayer();
    const Animator* anim = d->GetComponent<Animator>();
    Steps(1);
    d->VehicleToDrive = car;
    d->DriveVehicle();
    Run(1.5f);  // walked to the door, climbing into the opening
    EXPECT_TRUE(anim->GetBool("Driving"));
    EXPECT_FALSE(anim->GetBool("Seated"));
    Run(0.5f);  // on the way to the seat's edge, 1.8 s in
    EXPECT_TRUE(anim->GetBool("Seated"));
    Run(1.5f);
    EXPECT_TRUE(d->IsDriving);
    EXPECT_TRUE(anim->GetBool("Seated"));
}

TEST_F(DriveVehiclesTest, TheFigureStandsUpOnItsWayOutOfTheCar) {
    KitVehicle* car = MakeCar("Sedan");
    DriveVehicles* d = SeatedIn(car);  // without the door motion it sits at once
    const Animator* anim = d->GetComponent<Animator>();
    EXPECT_TRUE(anim->GetBool("Seated"));
    d->ExitVehicle();
    Run(1.6f);  // braked, the door open, still on the seat's edge
    EXPECT_FALSE(anim->GetBool("Driving"));
    EXPECT_TRUE(anim->GetBool("Seated"));
    Run(0.4f);  // moving out to the exit point
    EXPECT_FALSE(anim->GetBool("Seated"));
    Run(2.0f);
    EXPECT_FALSE(d->IsDriving);
    EXPECT_FALSE(anim->GetBool("Seated"));
}

TEST_F(DriveVehiclesTest, CarOnItsSideIsEnteredWithoutTheDoorMotion) {
    KitVehicle* car = MakeCar("Sedan");
    car->transform()->SetEulerAngles({0, 0, 70});
    DriveVehicles* d = MakePlayer();
    Steps(1);
    d->VehicleToDrive = car;
    d->DriveVehicle();
    Steps(1);
    EXPECT_TRUE(d->IsDriving);
    EXPECT_TRUE(d->IsCarAnimationDone);
    EXPECT_NEAR(DoorYaw(car), 0, 1e-3f);
    Steps(2);
    const Vec3 seat = car->InverseKinematicTargetPositions.PlayerLocation->position();
    EXPECT_LT(glm::length(d->transform()->position() - seat), 0.05f);
}

TEST_F(DriveVehiclesTest, LeavingBelowTenMetresASecondBrakesThenClimbsOut) {
    KitVehicle* car = MakeCar("Sedan");
    DriveVehicles* d = SeatedIn(car);
    car->rb->SetVelocity({0, 0, 9});
    Steps(1);
    int exited = 0;
    d->onExitVehicle.Add([&] { ++exited; });
    d->ExitVehicle();
    EXPECT_EQ(exited, 1);
    Run(0.2f);
    const float midBrake = glm::length(car->rb->velocity());
    EXPECT_GT(midBrake, 0.5f);
    EXPECT_LT(midBrake, 9);
    Run(0.3f);
    EXPECT_LT(glm::length(car->rb->velocity()), 0.05f);  // stopped after 0.4 s
    EXPECT_FALSE(d->IsCarAnimationDone);
    Run(3.5f);
    EXPECT_TRUE(d->IsCarAnimationDone);
    EXPECT_FALSE(d->IsDriving);
    EXPECT_FALSE(d->VehicleToDrive);
    const Vec3 out = car->GetExitPosition();
    EXPECT_LT(
        glm::length(Vec3(d->transform()->position().x - out.x, 0, d->transform()->position().z - out.z)),
        0.3f);
}

TEST_F(DriveVehiclesTest, LeavingAboveTenMetresASecondJumpsOutSidewaysAndTheCarRollsOn) {
    KitVehicle* car = MakeCar("Sedan");
    DriveVehicles* d = SeatedIn(car);
    car->rb->SetVelocity({0, 0, 11});
    Steps(1);
    d->ExitVehicle();
    Run(1.0f);
    EXPECT_NEAR(car->rb->velocity().z, 11, 0.2f);
    // The seat faces +z, so its left is -x: the jump pushes the character that way, off the car's line.
    EXPECT_LT(d->rb->velocity().x, -2.0f);
    EXPECT_FALSE(d->IsCarAnimationDone);
    Run(5.0f);
    EXPECT_TRUE(d->IsCarAnimationDone);
    EXPECT_FALSE(d->IsDriving);
}

TEST_F(DriveVehiclesTest, LeavingAnUpsideDownCarPlacesThePlayerAtTheExitAtOnce) {
    KitVehicle* car = MakeCar("Sedan");
    DriveVehicles* d = SeatedIn(car);
    car->transform()->SetEulerAngles({0, 0, 180});
    Steps(1);
    d->ExitVehicle();
    const Vec3 out = car->GetExitPosition();
    EXPECT_LT(glm::length(d->transform()->position() - out), 1e-3f);
    EXPECT_TRUE(d->IsCarAnimationDone);
    Steps(2);
    EXPECT_FALSE(d->IsDriving);
    EXPECT_FALSE(car->IsOn);
}

TEST_F(DriveVehiclesTest, BikeRiderFallsOffAboveTheSpeedAndFinishesTheExitNextFrame) {
    struct Case {
        float speed;
        bool falls;
    };
    for (const Case c : {Case{6, true}, Case{5, false}}) {
        SCOPED_TRACE(c.speed);
        KitVehicle* bike = MakeCar("Bike", {0, 1, 0}, false);
        bike->isBikeRiding = true;
        DriveVehicles* d = SeatedIn(bike, false);
        ASSERT_TRUE(d->IsBikeDriving);
        bike->rb->SetVelocity({0, 0, c.speed});
        Steps(2);
        d->ExitVehicle();
        if (c.falls) {
            EXPECT_EQ(d->Ragdoller->State, RagdollState::Ragdolled);
            EXPECT_TRUE(d->IsDriving);
            EXPECT_TRUE(d->isPlayerExitBike);
            EXPECT_FALSE(bike->DriveVehicles);
            Steps(1);
        }
        EXPECT_FALSE(d->IsDriving);
        EXPECT_FALSE(d->IsBikeDriving);
        platform::Destroy(d->gameObject());
        platform::Destroy(bike->gameObject());
        Steps(1);
    }
}

TEST_F(DriveVehiclesTest, FootballMatchKeepsThePlayerSeatedButStillRaisesTheExit) {
    KitVehicle* car = MakeCar("Sedan");
    DriveVehicles* d = SeatedIn(car);
    d->IsInFootballGround = true;
    int exited = 0;
    d->onExitVehicle.Add([&] { ++exited; });
    d->ExitVehicle();
    Steps(2);
    EXPECT_EQ(exited, 1);
    EXPECT_TRUE(d->IsDriving);
}

TEST_F(DriveVehiclesTest, StrangerVehicleCompletesTheMissionOnlyTheFirstTime) {
    int completed = -1, count = 0;
    auto token = DriveVehicles::OnMissionCompleted.Add([&](int i) {
        completed = i;
        ++count;
    });
    KitVehicle* car = MakeCar("Stranger Car", {0, 1, 0}, false);
    DriveVehicles* d = MakePlayer();
    Steps(1);
    for (int i = 0; i < 2; ++i) {
        d->VehicleToDrive = car;
        d->DriveVehicle();
        Steps(2);
        d->ExitVehicle();
        Steps(20);
    }
    DriveVehicles::OnMissionCompleted.Remove(token);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(completed, 4);
    EXPECT_EQ(Prefs::Get().GetInt("Stranger Car", 0), 1);
}

TEST_F(DriveVehiclesTest, ReleasesThePlayerControlSwitchAfterLeavingAndRecollides) {
    KitVehicle* car = MakeCar("Sedan", {0, 1, 0}, false);
    struct Switch : Component, SetBoolVariable {
        int trues = 0, falses = 0;
        void SetBool(bool v) override { v ? ++trues : ++falses; }
    };
    auto* sw = car->gameObject()->AddComponent<Switch>();
    DriveVehicles* d = SeatedIn(car, false);
    EXPECT_EQ(sw->trues, 1);
    EXPECT_TRUE(Physics::GetIgnoreCollision(d->coll.get(), car->GetComponent<Collider>()));
    d->ExitVehicle();
    EXPECT_EQ(sw->falses, 0);
    Run(0.3f);
    EXPECT_EQ(sw->falses, 1);
    EXPECT_FALSE(Physics::GetIgnoreCollision(d->coll.get(), car->GetComponent<Collider>()));
}

// Pressed again while the door motion of an entry or an exit runs, the button does nothing: the motion
// finishes, and the player ends seated (or on foot) with a drivable car.
TEST_F(DriveVehiclesTest, TheEnterButtonWaitsWhileADoorMotionRuns) {
    GameObject::Create("Input")->AddComponent<KitInput>();
    KitVehicle* car = MakeCar("Sedan");
    DriveVehicles* d = MakePlayer();
    int entries = 0, exits = 0;
    d->onEnterVehicle.Add([&] { ++entries; });
    d->onExitVehicle.Add([&] { ++exits; });
    Steps(1);
    d->VehicleToDrive = car;
    auto tap = [&] {
        Input::QueueKey(KeyCode::F, true);
        Steps(1);
        Input::QueueKey(KeyCode::F, false);
        Steps(1);
    };
    tap();  // in
    Run(1.5f);
    tap();  // mid-entry
    Run(3.0f);
    EXPECT_EQ(entries, 1);
    ASSERT_TRUE(d->IsDriving);
    EXPECT_TRUE(car->IsOn);

    tap();  // out, by the slow exit
    Run(1.0f);
    tap();  // mid-exit: it used to climb back in while the exit's end cleared the car
    Run(4.0f);
    EXPECT_EQ(exits, 1);
    EXPECT_EQ(entries, 1);
    EXPECT_FALSE(d->IsDriving);
    EXPECT_FALSE(d->VehicleToDrive);
    EXPECT_TRUE(d->IsCarAnimationDone);
    EXPECT_FALSE(car->IsOn);
    EXPECT_FALSE(d->rb->isKinematic);
    EXPECT_FALSE(d->IsActionRunning());
}

// A vehicle destroyed during an entry, an exit or a drive leaves the player on foot and in control: not
// kinematic, with gravity, a solid collider, its locomotion back and no vehicle.
TEST_F(DriveVehiclesTest, AVehicleDestroyedMidMotionLeavesThePlayerOnFootAndInControl) {
    struct Case {
        const char* when;
        float speed;         // of the car when the player leaves it (entries: -1)
        float destroyAfter;  // seconds into the motion
    };
    const Case cases[] = {{"walking to the door", -1, 0.4f},
                          {"climbing in", -1, 2.2f},
                          {"in the slow exit", 5, 1.5f},
                          {"jumping out", 12, 1.0f},
                          {"driving", 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.when);
        KitVehicle* car = MakeCar(std::string("Car ") + c.when, {0, 1, 0});
        DriveVehicles* d = nullptr;
        if (c.speed < 0) {
            d = MakePlayer();
            Steps(1);
            d->VehicleToDrive = car;
            d->DriveVehicle();
        } else {
            d = SeatedIn(car);
            if (c.speed > 0) {
                car->rb->SetVelocity({0, 0, c.speed});
                Steps(1);
                d->ExitVehicle();
            }
        }
        Run(c.destroyAfter);
        Destroy(car->gameObject());
        Run(0.5f);
        EXPECT_FALSE(d->IsDriving);
        EXPECT_FALSE(d->VehicleToDrive);
        EXPECT_TRUE(d->IsCarAnimationDone);
        EXPECT_FALSE(d->rb->isKinematic);
        EXPECT_TRUE(d->rb->useGravity);
        EXPECT_FALSE(d->coll->isTrigger);
        EXPECT_FALSE(d->IsActionRunning());
        Destroy(d->gameObject());
        Steps(1);
    }
}

namespace {

// A car's enter area: a trigger box round it tagged "VehicleArea".
Collider* AreaOf(KitVehicle* car, Vec3 size = {5, 2, 6}) {
    GameObject* area = GameObject::Create("EnterArea");
    area->tag = "VehicleArea";
    area->transform()->SetParent(car->transform(), false);
    auto* box = area->AddComponent<BoxCollider>();
    box->size = size;
    box->isTrigger = true;
    return box;
}

void Ground() {
    auto* box = GameObject::Create("Ground")->AddComponent<BoxCollider>();
    box->center = Vec3(0, -0.5f, 0);
    box->size = Vec3(400, 1, 400);
}

}  // namespace

// The selected car stays selected while other cars' areas come and go round the player; leaving its own
// area hands the selection to an area the player still stands in.
TEST_F(DriveVehiclesTest, OnlyLeavingTheSelectedCarsAreaLetsGoOfIt) {
    KitVehicle* parked = MakeCar("Parked", {0, 1, 0});
    AreaOf(parked);
    KitVehicle* passing = MakeCar("Passing", {30, 1, -4.5f});
    AreaOf(passing, {5, 2, 10});
    Ground();
    DriveVehicles* d = MakePlayer({-1.8f, 0.05f, 0});
    Steps(2);
    ASSERT_EQ(d->VehicleToDrive.get(), parked);
    // A car driving past through the player's spot: its area is entered and left.
    passing->rb->SetVelocity({-15, 0, 0});
    Run(3.0f);
    ASSERT_LT(passing->transform()->position().x, -10);
    EXPECT_EQ(d->VehicleToDrive.get(), parked) << "a car passing by cancelled the entry";
    EXPECT_TRUE(d->VehicleDrivableNearby);
    // A car stopping by the player is offered (the area walked into last); when it drives off, the parked
    // car the player still stands by is offered again.
    passing->rb->SetVelocity(Vec3(0));
    passing->transform()->SetPosition({-4, 1, -4});
    Steps(2);
    EXPECT_EQ(d->VehicleToDrive.get(), passing);
    passing->transform()->SetPosition({-40, 1, -4});
    Steps(2);
    EXPECT_EQ(d->VehicleToDrive.get(), parked);
    EXPECT_TRUE(d->VehicleDrivableNearby);
    parked->transform()->SetPosition({20, 1, 0});
    Steps(2);
    EXPECT_EQ(d->VehicleToDrive.get(), nullptr);
    EXPECT_FALSE(d->VehicleDrivableNearby);
}

// Out of the car, still inside its area, the player can get straight back in (the car is offered the
// moment the exit ends, not only once the character collides with the car again); walking away lets go.
TEST_F(DriveVehiclesTest, TheCarJustLeftCanBeGotIntoAgainFromBesideIt) {
    Ground();
    for (bool door : {true, false}) {
        SCOPED_TRACE(door ? "door motion" : "no door motion");
        KitVehicle* car = MakeCar(door ? "Door" : "NoDoor", {door ? 0.0f : 40.0f, 1, 0}, door);
        AreaOf(car, {8, 3, 8});
        DriveVehicles* d = MakePlayer(car->transform()->position() + Vec3(-1.8f, -0.95f, 0));
        Steps(2);
        ASSERT_EQ(d->VehicleToDrive.get(), car);
        for (int round = 0; round < 2; ++round) {
            d->DriveVehicle();
            Run(4.0f);
            ASSERT_TRUE(d->IsDriving) << "round " << round;
            d->ExitVehicle();
            Steps(1);
            for (int i = 0; i < 300 && !d->IsCarAnimationDone; ++i) Steps(1);
            ASSERT_FALSE(d->IsDriving);
            EXPECT_EQ(d->VehicleToDrive.get(), car) << "round " << round;
            EXPECT_TRUE(d->VehicleDrivableNearby);
            Run(1.0f);
            EXPECT_EQ(d->VehicleToDrive.get(), car);
        }
        d->transform()->SetPosition(car->transform()->position() + Vec3(-15, -0.95f, 0));
        Steps(3);
        EXPECT_EQ(d->VehicleToDrive.get(), nullptr);
        engine.Destroy(d->gameObject());
        engine.Destroy(car->gameObject());
        Steps(1);
    }
}
