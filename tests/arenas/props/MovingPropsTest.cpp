/*
 * Checks four scripted movers by letting simulated time pass and reading positions at chosen
 * moments. The lift tests build a shaft whose trigger starts the ride and a separate platform that
 * does the moving. One lets physics report the rider, the other calls the trigger handlers by hand
 * to control their timing. The shuttle, bob and spin tests need no trigger and compare against
 * positions worked out from speed and elapsed time.
 */
#include <gtest/gtest.h>

#include "arenas/props/MoveTo.h"
#include "arenas/props/MoveWithPlatform.h"
#include "arenas/props/MoveY.h"
#include "arenas/props/Rotate.h"
#include "vehicles/VehicleFixture.h"

using namespace platform;
using game::MoveTo;
using game::MoveWithPlatform;

namespace {

class MovingPropsTest : public vehicle_test::DrivingWorld {
protected:
    static GameObject* Point(const char* name, Vec3 at) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPosition(at);
        return go;
    }

    // A lift: a kinematic platform, its two points 6 m apart, and the shaft's volume over it.
    MoveWithPlatform* MakeLift(float speed) {
        // Half a metre thick and centred at -0.25, so its top is level with y = 0 at the bottom
        // and y = 6 at the top stop, where the rider's feet are expected.
        GameObject* platform = Point("Platform", {0, -0.25f, 0});
        platform->AddComponent<BoxCollider>()->size = Vec3(4, 0.5f, 4);
        platform->AddComponent<Rigidbody>()->isKinematic = true;
        GameObject* shaft = Point("Shaft", {0, 0, 0});
        auto* box = shaft->AddComponent<BoxCollider>();
        box->isTrigger = true;
        // With the centre below, the volume spans y 0 to 10, so a rider is still inside it at the
        // upper stop; a shorter one would report an exit during the ride.
        box->size = Vec3(4, 10, 4);
        box->center = Vec3(0, 5, 0);
        auto* lift = shaft->AddComponent<MoveWithPlatform>();
        lift->lift = platform->transform();
        lift->pointA = Point("A", {0, -0.25f, 0})->transform();
        lift->pointB = Point("B", {0, 5.75f, 0})->transform();
        lift->duration = 1;
        lift->speed = speed;
        return lift;
    }
    // The component sits on the shaft, which stays put, so the height has to come from the
    // platform it moves.
    static float LiftY(const MoveWithPlatform* lift) { return lift->lift->position().y; }
};

}  // namespace

TEST_F(MovingPropsTest, TheLiftCarriesACharacterUpAndGoesBackWhenItStepsOff) {
    MoveWithPlatform* lift = MakeLift(2);
    Run(1);
    EXPECT_NEAR(LiftY(lift), -0.25f, 1e-4f) << "nobody on it: it stays";
    game::DriveVehicles* player = MakePlayer({0, 0.05f, 0});
    Run(0.8f);
    EXPECT_NEAR(LiftY(lift), -0.25f, 1e-4f) << "halted for its duration first";
    // 4.8 s since boarding: 1 s of halt plus 6 m at 2 m/s needs 4 s.
    Run(4);
    EXPECT_NEAR(LiftY(lift), 5.75f, 1e-4f) << "stops exactly on its destination";
    EXPECT_NEAR(player->transform()->position().y, 6, 0.15f) << "the character rode up on it";

    // Off the side at the top: halted, then back down.
    player->transform()->SetPosition({10, 6, 0});
    // Kinematic, so the character does not fall once it is beside the platform.
    player->GetComponent<Rigidbody>()->isKinematic = true;
    Run(0.8f);
    EXPECT_NEAR(LiftY(lift), 5.75f, 1e-4f);
    Run(1.5f);
    EXPECT_LT(LiftY(lift), 5.0f);
    Run(3);
    EXPECT_NEAR(LiftY(lift), -0.25f, 1e-4f);
}

TEST_F(MovingPropsTest, ALiftWithoutSpeedNeverMovesAndARenewedEntryWaitsOnlyForTheFirstHalt) {
    MoveWithPlatform* still = MakeLift(0);
    // Parked 50 m away so that physics sends no trigger messages of its own; the calls below are
    // the lift's sole input.
    Collider& someone = *MakePlayer({50, 0, 0})->GetComponent<CapsuleCollider>();
    still->OnTriggerEnter(someone);
    Run(3);
    EXPECT_NEAR(LiftY(still), -0.25f, 1e-4f);

    still->speed = 2;
    still->OnTriggerExit(someone);  // t = 0: halt to 1 s, then down (already there)
    Run(0.5f);
    still->OnTriggerEnter(someone);  // t = 0.5: its own halt would end at 1.5 s
    Run(0.6f);                       // t = 1.1: the first halt has ended, heading up
    EXPECT_GT(LiftY(still), -0.25f);
}

TEST_F(MovingPropsTest, TheShuttleWaitsAtEachEndAndTravelsAtItsSpeeds) {
    GameObject* go = Point("Shuttle", {0, 0, 0});
    // Only the end points are set, so the waits and speeds checked here are the component's
    // defaults.
    auto* shuttle = go->AddComponent<MoveTo>();
    shuttle->pointA = Point("A", {0, 0, 0})->transform();
    shuttle->pointB = Point("B", {10, 0, 0})->transform();
    auto x = [&] { return go->transform()->position().x; };
    Run(1.9f);
    EXPECT_NEAR(x(), 0, 1e-4f) << "2 s at A";
    Run(2.1f);  // t = 4: 2 s at 2 m/s
    EXPECT_NEAR(x(), 4, 0.1f);
    Run(3);  // t = 7: at B since 6.75 (within 0.5 m), waiting a second
    EXPECT_NEAR(x(), 9.5f, 0.1f);
    Run(1.5f);  // t = 8.5: on the way back at 5 m/s since about 7.8
    EXPECT_NEAR(x(), 9.5f - 5 * 0.7f, 0.25f);
}

TEST_F(MovingPropsTest, TheBobAndTheSpinLoop) {
    GameObject* bob = Point("Bob", {0, 2, 0});
    auto* y = bob->AddComponent<game::MoveY>();
    y->yValue = 1;
    y->duration = 1;
    // At constant speed a 0.02 s frame is worth 0.02 m, well within the tolerance.
    y->ease = Ease::Linear;
    GameObject* wheel = Point("Wheel", {0, 0, 0});
    wheel->AddComponent<game::Rotate>()->speed = 90;
    Run(1);
    EXPECT_NEAR(bob->transform()->position().y, 3, 0.05f);
    EXPECT_NEAR(wheel->transform()->localEulerAngles().z, 90, 1);
    Run(1);
    EXPECT_NEAR(bob->transform()->position().y, 2, 0.05f) << "back down on the second loop";
    EXPECT_NEAR(wheel->transform()->localEulerAngles().z, 180, 1);
}
