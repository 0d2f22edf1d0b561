#include <gtest/gtest.h>

#include <memory>

#include "frame/modes/ModesDataSo.h"
#include "platform/carkit/PhysicsCar.h"
#include "platform/carkit/PhysicsCarCamera.h"
#include "platform/kit/ai/KitVehicleAI.h"
#include "platform/kit/character/KitCamera.h"
#include "platform/kit/vehicle/KitVehicleCar.h"
#include "platform/storage/SaveStore.h"
#include "vehicles/CarAiSetup.h"
#include "vehicles/CarControllerSetupV2.h"
#include "vehicles/CarTransitionSetup.h"
#include "vehicles/VehicleFixture.h"

using namespace platform;
using game::DriveVehicles;

namespace {

class CarTakeoverTest : public vehicle_test::DrivingWorld {};

}  // namespace

// A traffic car taken by the player: the AI and kit car hand over to the physics car once the player is
// seated, the take-over is announced once, and the camera blends in over two seconds and back out.
TEST_F(CarTakeoverTest, TrafficCarHandsOverToThePlayerAndTheCameraBlends) {
    KitVehicleCar* car = MakeCar<KitVehicleCar>("Traffic", {0, 1, 0}, false);
    GameObject* go = car->gameObject();
    auto* ai = go->AddComponent<KitVehicleAI>();
    auto* physics = go->AddComponent<PhysicsCar>();
    GameObject* newWheels = GameObject::Create("Wheels");
    newWheels->transform()->SetParent(go->transform(), false);
    newWheels->SetActive(false);
    GameObject* oldWheels = GameObject::Create("OldWheels");
    oldWheels->transform()->SetParent(go->transform(), false);
    auto* t = go->AddComponent<game::CarTransitionSetup>();
    auto* setup = go->AddComponent<game::CarAiSetup>();
    setup->wheelColliders = newWheels;
    setup->wheelCollidersOld = oldWheels;
    GameObject* rig = GameObject::Create("CameraObject");
    auto* tps = rig->AddComponent<KitCamera>();
    auto* carCam = rig->AddComponent<PhysicsCarCamera>();
    carCam->SetEnabled(false);
    t->carCamera = carCam;
    t->tpsCameraController = tps;
    t->VehicleAI = ai;
    int announced = 0;
    t->OnPlayerEnterAiCar.Add([&](KitVehicleAI* who) {
        EXPECT_EQ(who, ai);
        ++announced;
    });
    DriveVehicles* d = MakePlayer();
    Steps(1);
    EXPECT_FALSE(setup->IsAiConverted());

    d->VehicleToDrive = car;
    d->DriveVehicle();
    Steps(2);
    EXPECT_TRUE(t->IsPlayerDriving);
    EXPECT_TRUE(setup->IsAiConverted());
    EXPECT_FALSE(ai->enabled());
    EXPECT_FALSE(car->enabled());
    EXPECT_FALSE(oldWheels->activeSelf());
    EXPECT_TRUE(physics->canControl);
    EXPECT_TRUE(physics->overrideInputs());
    EXPECT_EQ(carCam->playerCar.get(), physics);
    EXPECT_FALSE(tps->enabled());
    EXPECT_FALSE(carCam->enabled());  // still blending
    Run(1.5f);
    EXPECT_FALSE(t->IsEnteringTransitionDone);
    Run(0.6f);
    EXPECT_TRUE(t->IsEnteringTransitionDone);
    EXPECT_TRUE(carCam->enabled());
    EXPECT_EQ(announced, 1);

    d->ExitVehicle();
    Steps(1);
    EXPECT_FALSE(physics->canControl);
    EXPECT_FALSE(physics->engineRunning);
    EXPECT_FALSE(carCam->enabled());
    Run(2.2f);
    EXPECT_TRUE(tps->enabled());
    EXPECT_FALSE(t->IsPlayerDriving);  // released 0.1 s after leaving
    EXPECT_EQ(announced, 1);
    // Left where it stopped: not handed back to the AI.
    EXPECT_FALSE(ai->enabled());

    setup->SetupAi();
    EXPECT_TRUE(ai->enabled());
    EXPECT_TRUE(car->enabled());
    EXPECT_FALSE(setup->IsAiConverted());
    EXPECT_FALSE(physics->enabled());
}

TEST_F(CarTakeoverTest, FirstEntryClearsTheFirstTimeFlagAndTheModesFlagIsSetAgain) {
    KitVehicle* car = MakeCar("Sedan", {0, 1, 0}, false);
    KitVehicle* hidden = MakeCar("HiddenCar", {0, 1, 20}, false);
    DriveVehicles* d = MakePlayer();
    d->modesDataSo = std::make_shared<game::ModesDataSo>();
    Steps(1);
    ASSERT_TRUE(d->isFirstTimeEnteringVehicle);

    d->modesDataSo->shouldPlayVehicleAd = false;  // a mode was just chosen: nothing happens, flag set again
    d->VehicleToDrive = hidden;
    d->DriveVehicle();
    Steps(2);
    d->ExitVehicle();
    Steps(20);
    EXPECT_TRUE(d->isFirstTimeEnteringVehicle);  // the hidden car skips the step altogether
    EXPECT_FALSE(d->modesDataSo->shouldPlayVehicleAd);

    d->VehicleToDrive = car;
    d->DriveVehicle();
    Steps(2);
    EXPECT_TRUE(d->modesDataSo->shouldPlayVehicleAd);
    EXPECT_TRUE(d->isFirstTimeEnteringVehicle);
    d->ExitVehicle();
    Steps(20);
    d->VehicleToDrive = car;
    d->DriveVehicle();
    Steps(2);
    EXPECT_FALSE(d->isFirstTimeEnteringVehicle);
    EXPECT_FALSE(SaveStore::Get().Load("isFirstTimeEnteringVehicle", true));
    EXPECT_TRUE(d->canAdVehicleAdPlay);  // no advert manager: no cool-down
    EXPECT_EQ(d->adCooldownLeft(), 0);
}

// The first frames of an animated entry run the camera transition out; with a car-specific camera
// distance it must not "restore" distances that were never saved.
TEST_F(CarTakeoverTest, CarSpecificCameraDistanceIsSetWhileDrivingAndRestoredAfter) {
    auto* car = MakeCar<game::CarControllerSetupV2>("Van", {0, 1, 0}, true);
    auto* t = car->gameObject()->AddComponent<game::CarTransitionSetup>();
    t->carController = car->gameObject()->AddComponent<PhysicsCar>();
    car->carTransitionSetup = t;
    auto* carCam = GameObject::Create("CarCamera")->AddComponent<PhysicsCarCamera>();
    carCam->TPSDistance = 6.5f;
    carCam->TPSHeight = 2.2f;
    t->carCamera = carCam;
    t->modifyCameraTransform = true;
    t->C_DistanceZHeightY = Vec3(0, 3, 9);
    DriveVehicles* d = MakePlayer();
    Steps(1);
    d->VehicleToDrive = car;
    d->DriveVehicle();
    Run(2.5f);  // still walking to the seat: the transition out has run its course
    EXPECT_FLOAT_EQ(carCam->TPSDistance, 6.5f);
    EXPECT_FLOAT_EQ(carCam->TPSHeight, 2.2f);
    Run(1.5f);
    ASSERT_TRUE(d->IsDriving);
    EXPECT_FLOAT_EQ(carCam->TPSDistance, 9);
    EXPECT_FLOAT_EQ(carCam->TPSHeight, 3);
    d->ExitVehicle();
    Run(2.5f);
    EXPECT_FLOAT_EQ(carCam->TPSDistance, 6.5f);
    EXPECT_FLOAT_EQ(carCam->TPSHeight, 2.2f);
}

// However the player looked on foot (across the car from either side, or at its front), once seated the
// view comes round behind the car within the two-second blend, never cutting through the car on the way,
// and after getting out the on-foot camera carries on from the car camera's heading.
TEST_F(CarTakeoverTest, TheViewComesRoundBehindTheCarWithinTheBlendFromEverySide) {
    struct Case {
        const char* side;
        Vec3 player;
        float yaw;  // the on-foot camera's heading: it looks along this
    };
    const Case cases[] = {{"from the left, looking across", {-3, 0.05f, 0}, 90},
                          {"from the right, looking across", {3, 0.05f, 0}, -90},
                          {"from the front, looking back at it", {0, 0.05f, 5}, 180}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.side);
        GameObject* ground = GameObject::Create("Ground");
        ground->transform()->SetPosition({0, -0.5f, 0});
        ground->AddComponent<BoxCollider>()->size = Vec3(200, 1, 200);
        auto* car = MakeCar<game::CarControllerSetupV2>("Car", {0, 1, 0}, false);  // facing +z
        auto* t = car->gameObject()->AddComponent<game::CarTransitionSetup>();
        t->carController = car->gameObject()->AddComponent<PhysicsCar>();
        car->carTransitionSetup = t;
        // The scene's rig: the orbit camera moves the pivot and the camera under it; the car camera
        // sits on that camera.
        DriveVehicles* d = MakePlayer(c.player);
        GameObject* rig = GameObject::Create("CameraObject");
        GameObject* view = GameObject::Create("MainCamera");
        view->transform()->SetParent(rig->transform(), false);
        auto* tps = rig->AddComponent<KitCamera>();
        tps->target = d->transform();
        tps->cameraTransform = view->transform();
        tps->Yaw = c.yaw;
        tps->UseInput = false;
        auto* carCam = view->AddComponent<PhysicsCarCamera>();
        carCam->SetEnabled(false);
        t->carCamera = carCam;
        t->tpsCameraController = tps;
        Steps(2);
        const Vec3 carForward = car->transform()->forward();
        ASSERT_LT(glm::dot(view->transform()->forward(), carForward), 0.1f) << "not behind it to start with";

        d->VehicleToDrive = car;
        d->DriveVehicle();
        for (int i = 0; i < 100; ++i) {
            Steps(1);
            const Vec3 p = view->transform()->position();
            // The car's body is 1.8 x 0.9 x 4.3 round its centre; the view never enters it.
            const Vec3 local = car->transform()->InverseTransformPoint(p);
            EXPECT_FALSE(std::abs(local.x) < 0.9f && std::abs(local.z) < 2.15f && local.y > 0.35f &&
                         local.y < 1.25f)
                << "inside the car at frame " << i;
        }
        const Vec3 behind = view->transform()->position() - car->transform()->position();
        EXPECT_LT(glm::dot(behind, carForward), -5.0f);
        EXPECT_GT(glm::dot(view->transform()->forward(), carForward), 0.9f);

        d->ExitVehicle();
        Run(2.5f);
        ASSERT_TRUE(tps->enabled());
        EXPECT_GT(glm::dot(view->transform()->forward(), carForward), 0.8f)
            << "no swing back to the old view";
        for (GameObject* g : {ground, car->gameObject(), d->gameObject(), rig}) Destroy(g);
        Steps(1);
    }
}
