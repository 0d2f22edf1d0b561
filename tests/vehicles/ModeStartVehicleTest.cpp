// The vehicles the main game hands out and parks: each mode's vehicle rides off under the player's
// throttle at once, and the city's parked two-wheelers stand on their wheels.
#include <gtest/gtest.h>

#include <string>

#include "frame/modes/ModeSpawn.h"
#include "frame/modes/ModesDataSo.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/data/DataAsset.h"
#include "platform/input/Input.h"
#include "platform/kit/vehicle/KitVehicle.h"
#include "vehicles/DriveVehicles.h"

using namespace platform;

TEST(ModeStartVehicle, EachModesVehicleRidesTwentyMetresWithinFiveSecondsOfThrottle) {
    Log::SetConsole(false);
    Engine engine;
    engine.Service<InputService>();
    const auto modes = LoadAsset<game::ModesDataSo>("data/Modes.json");
    ASSERT_NE(modes, nullptr);
    int given = 0;
    for (const game::ModesData& entry : modes->modesData) {
        SCOPED_TRACE(std::string(EnumName(entry.SelectModeType)));
        modes->currentModeData = entry.SelectModeType;
        engine.LoadSceneFileNow("scenes/MainGame.json", LoadSceneMode::Single);
        engine.Tick(0.02f);
        const Transform* clones = engine.Find("VehicleSpawner")->transform();
        if (clones->childCount() == 0) continue;
        ++given;
        // A stunt's vehicle stands on its start pad, 14 m short of the boom that shuts the course until
        // it is started: lift the boom so that every vehicle has the same clear way.
        if (GameObject* boom = engine.Find("City/Sites/StuntPark/" +
                                           std::string(EnumName(entry.SelectModeType)) + "/Barriers"))
            boom->SetActive(false);
        GameObject* vehicle = clones->GetChild(0)->gameObject();
        auto* drive = engine.Find("Player")->GetComponent<game::DriveVehicles>();
        drive->VehicleToDrive = vehicle->GetComponent<KitVehicle>();
        drive->DriveVehicle();
        for (int i = 0; i < 300 && !drive->IsDriving; ++i) engine.Tick(0.02f);
        for (int i = 0; i < 30; ++i) engine.Tick(0.02f);  // the door motion's last moments
        ASSERT_TRUE(drive->IsDriving) << vehicle->name;
        const Vec3 start = vehicle->transform()->position();
        Input::QueueAxis("Vertical", 1);
        float seconds = 0;
        while (glm::length(vehicle->transform()->position() - start) < 20 && seconds < 5) {
            engine.Tick(0.02f);
            seconds += 0.02f;
        }
        Input::QueueAxis("Vertical", 0);
        engine.Tick(0.02f);
        EXPECT_LT(seconds, 5.0f) << vehicle->name << " moved only "
                                 << glm::length(vehicle->transform()->position() - start) << " m";
        EXPECT_GT(vehicle->transform()->up().y, 0.9f) << vehicle->name << " upright";
        RecordProperty(std::string(EnumName(entry.SelectModeType)), std::to_string(seconds));
    }
    EXPECT_GE(given, 6) << "the modes give vehicles";
    Input::Reset();
}

TEST(ModeStartVehicle, TheCitysParkedTwoWheelersStandUpright) {
    Log::SetConsole(false);
    Engine engine;
    engine.LoadSceneFileNow("scenes/MainGame.json", LoadSceneMode::Single);
    for (int i = 0; i < 250; ++i) engine.Tick(0.02f);
    for (const char* name :
         {"City/Vehicles/Motorbike", "City/Vehicles/HiddenBike", "City/Vehicles/Bicycle"}) {
        GameObject* bike = engine.Find(name);
        ASSERT_NE(bike, nullptr) << name;
        EXPECT_GT(bike->transform()->up().y, 0.99f) << name << " lies on its side";
    }
}
