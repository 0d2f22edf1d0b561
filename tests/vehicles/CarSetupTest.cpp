/*
 * Checks what the car and motorbike components do with input, crashes, damage and a player in the
 * way. The bike tests seat a rider through the normal entry, then hand the bike a made-up
 * collision or damage its health and look at the rider's ragdoll and health. The input test sets
 * the touch stick and reads the values passed to the physics car. The sensor test moves the player
 * in and out of a box in front of an AI car. World steps between these actions let the components
 * react.
 */
#include <gtest/gtest.h>

#include "platform/audio/Audio.h"
#include "platform/carkit/PhysicsCar.h"
#include "platform/kit/ai/KitVehicleAI.h"
#include "platform/kit/ai/KitWaypointPath.h"
#include "platform/kit/character/KitInput.h"
#include "platform/kit/vehicle/KitMotorcycle.h"
#include "platform/physics/Collision.h"
#include "platform/physics/WheelCollider.h"
#include "vehicles/CarControllerSetupV2.h"
#include "vehicles/CarSensor.h"
#include "vehicles/CarTransitionSetup.h"
#include "vehicles/Motorbike.h"
#include "vehicles/VehicleFixture.h"

using namespace platform;
using game::DriveVehicles;

namespace {

// Supplies made-up collisions and a seated rider, so that a bike test can start at the moment of
// the crash.
class CarSetupTest : public vehicle_test::DrivingWorld {
protected:
    // An impact whose impulse over one fixed step is `force` newtons.
    static Collision Impact(float force, float relativeSpeed = 0, GameObject* other = nullptr) {
        Collision c;
        // Impulse is force times time, and a step lasts 0.02 s, so 300000 N becomes 6000 N s.
        c.impulse = Vec3(0, 0, force * 0.02f);
        c.relativeVelocity = Vec3(relativeSpeed, 0, 0);
        c.gameObject = other;
        return c;
    }
    // Seats a new player on a new vehicle of type V, with one step before the entry and one after
    // it. The pointers do not own anything: a test that loops destroys both objects itself before
    // the next case.
    template <class V>
    std::pair<V*, DriveVehicles*> Ridden() {
        V* v = MakeCar<V>("Bike", {0, 1, 0}, false);
        DriveVehicles* d = MakePlayer();
        Steps(1);
        d->VehicleToDrive = v;
        d->DriveVehicle();
        Steps(1);
        return {v, d};
    }
};

}  // namespace

TEST_F(CarSetupTest, AnyBackwardStickIsAFullBrakeAndForwardIsProportional) {
    auto* input = GameObject::Create("Input")->AddComponent<KitInput>();
    KitVehicle* car = MakeCar("Sedan", {0, 1, 0}, false);
    auto* t = car->gameObject()->AddComponent<game::CarTransitionSetup>();
    t->carController = car->gameObject()->AddComponent<PhysicsCar>();
    Steps(1);
    struct Case {
        float stick, throttle, brake;
    };
    // The stick is split by sign and not scaled alike on both sides. A pull of -0.1 already gives
    // brake 1 and throttle 0, while a push of 0.4 gives throttle 0.4 and brake 0. Steering passes
    // through unchanged in every case.
    for (const Case c :
         {Case{-0.1f, 0, 1}, Case{-1, 0, 1}, Case{0, 0, 0}, Case{0.4f, 0.4f, 0}, Case{1, 1, 0}}) {
        input->TouchVertical = c.stick;
        input->TouchHorizontal = -0.7f;
        Steps(1);
        t->OverrideInput();
        EXPECT_FLOAT_EQ(t->newInputs.throttleInput, c.throttle) << c.stick;
        EXPECT_FLOAT_EQ(t->newInputs.brakeInput, c.brake) << c.stick;
        EXPECT_FLOAT_EQ(t->newInputs.steerInput, -0.7f);
        EXPECT_TRUE(t->carController->overrideInputs());
    }
}

TEST_F(CarSetupTest, HardBikeImpactsThrowTheRiderOffAndTheHardestKill) {
    struct Case {
        float force;
        bool cheat, thrown, dies;
    };
    // 100000 N does nothing, 300000 N throws the rider and 1200000 N also kills. The last row
    // repeats the deadliest force with the cheat on: it saves the rider's life but does not keep
    // him on the bike.
    const Case cases[] = {{100000, false, false, false},
                          {300000, false, true, false},
                          {1200000, false, true, true},
                          {1200000, true, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.force);
        // The flag is static and outlives the rider, so each case sets it again.
        DriveVehicles::IsFallImmunityEnabled = c.cheat;
        auto [bike, d] = Ridden<game::CarControllerSetupV2>();
        bike->ActiveRagdoolOnDamage = true;
        // Rotation starts out locked so that its release can be seen. A bike that has lost its
        // rider must be free to fall over, while one that keeps him stays locked.
        bike->rb->constraints = RigidbodyConstraints::FreezeRotation;
        bike->OnCollisionEnter(Impact(c.force));
        EXPECT_EQ(d->Ragdoller->State == RagdollState::Ragdolled, c.thrown);
        EXPECT_EQ(d->TPC->health()->Health == 0, c.dies);
        EXPECT_EQ(bike->rb->constraints == RigidbodyConstraints::None, c.thrown);
        if (c.thrown) {
            Steps(1);
            EXPECT_FALSE(d->IsDriving);  // the ragdoll rule completed the exit
        }
        // The next case puts its bike on the same spot, so this pair is cleared away first.
        platform::Destroy(d->gameObject());
        platform::Destroy(bike->gameObject());
        Steps(1);
    }
}

TEST_F(CarSetupTest, MotorbikeCrashThresholdsAndTheQuietLayer) {
    Audio::Init(AudioBackendKind::Null);
    struct Case {
        float force;
        bool cheat, thrown, dies;
    };
    // This bike throws the rider at 200000 N and kills at 500000 N, so its limits are tested with
    // other forces than the bike above. The cheat again prevents the death and not the fall.
    const Case cases[] = {{100000, false, false, false},
                          {200000, false, true, false},
                          {500000, false, true, true},
                          {500000, true, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.force);
        DriveVehicles::IsFallImmunityEnabled = c.cheat;
        auto [bike, d] = Ridden<game::Motorbike>();
        GameObject* wheel = GameObject::Create("Rear");
        wheel->transform()->SetParent(bike->transform(), false);
        bike->RearWheel = wheel->AddComponent<WheelCollider>();
        // The wheel is given torque beforehand, so that a crash that throws the rider can be seen
        // to cut the drive, and a lighter one to leave it alone.
        bike->RearWheel->motorTorque = 300;
        bike->OnBikeCollision(Impact(c.force, 12));
        EXPECT_EQ(d->Ragdoller->State == RagdollState::Ragdolled, c.thrown);
        EXPECT_EQ(d->TPC->health()->Health == 0, c.dies);
        EXPECT_EQ(bike->RearWheel->motorTorque == 0, c.thrown);
        platform::Destroy(d->gameObject());
        platform::Destroy(bike->gameObject());
        Steps(1);
    }
}

TEST_F(CarSetupTest, BikeDamageHurtsTheRiderAndItsDeathSwitchesTheBikeOff) {
    auto [bike, d] = Ridden<game::Motorbike>();
    auto* health = bike->gameObject()->AddComponent<KitHealth>();
    bike->health = health;
    // Ridden has already stepped the world while the bike had no health component. Start is called
    // by hand so that the bike takes notice of the one just added.
    bike->Start();
    health->DoDamage(30);
    EXPECT_FLOAT_EQ(d->TPC->health()->Health, 90);
    // The two hits add up to 130, which finishes the bike, and the component is disabled within
    // the call, without a further step.
    health->DoDamage(100);
    EXPECT_FALSE(bike->enabled());
}

TEST_F(CarSetupTest, TrafficCarStopsForThePlayerInItsSensorBoxAndDrivesOn) {
    KitVehicle* car = MakeCar("Traffic", {0, 1, 0}, false);
    auto* ai = car->gameObject()->AddComponent<KitVehicleAI>();
    auto* sensor = car->gameObject()->AddComponent<game::CarSensor>();
    // The offset is in the car's own space, 4 m along its forward axis. The player is either at
    // that point or 10 m to the side, well clear of the box.
    sensor->position = Vec3(0, 0, 4);
    sensor->boxSize = Vec3(3, 2, 4);
    DriveVehicles* player = MakePlayer({10, 0, 4});
    Steps(2);
    EXPECT_FALSE(ai->isStopped());
    // The stop must follow the sensor both ways: it begins when the player is found and ends when
    // he leaves, without any other call to set the car going.
    player->transform()->SetPosition({0, 0.2f, 4});
    Steps(2);
    EXPECT_TRUE(sensor->isPlayerDetected);
    EXPECT_TRUE(ai->isStopped());
    player->transform()->SetPosition({10, 0, 4});
    Steps(2);
    EXPECT_FALSE(sensor->isPlayerDetected);
    EXPECT_FALSE(ai->isStopped());
    // The box turns with the car: facing east, in front is east of it.
    car->transform()->SetRotation(QuatFromEuler({0, 90, 0}));
    player->transform()->SetPosition({0, 0.2f, 4});
    Steps(2);
    EXPECT_FALSE(sensor->isPlayerDetected) << "beside the car, where its front was";
    // The spot is worked out from the car's current position and heading, so it lands in the box
    // whichever way the car faces.
    player->transform()->SetPosition(car->transform()->position() + car->transform()->forward() * 4.0f);
    Steps(2);
    EXPECT_TRUE(sensor->isPlayerDetected);
}
