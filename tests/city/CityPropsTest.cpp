// Where the main game's props stand once loaded: the sling shot on the stunt park's north strip with its
// pedals on the HUD, the stunt courses beneath it, spike strips on the checkpoint courses, and the train at
// the platform with its station stop.
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/railkit/Locomotive.h"
#include "vehicles/slingshot/SlingShot.h"
#include "vehicles/train/TrainControllerv2.h"

using namespace platform;

namespace {

Vec3 At(Engine& engine, const std::string& path) {
    GameObject* go = engine.Find(path);
    EXPECT_NE(go, nullptr) << path;
    return go ? go->transform()->position() : Vec3(1e9f);
}

}  // namespace

TEST(CityProps, TheSlingShotSpikesAndTrainStandWhereTheyArePlaced) {
    Log::SetConsole(false);
    Engine engine;
    engine.LoadSceneFileNow("scenes/MainGame.json", LoadSceneMode::Single);
    engine.Tick(0.02f);

    // Groups inside groups: a course's start where its world position says.
    const Vec3 start = At(engine, "City/Sites/StuntPark/Stunt_1/StartMarker");
    EXPECT_NEAR(start.x, -200, 0.01f);
    EXPECT_NEAR(start.z, -330, 0.01f);

    GameObject* cradle = engine.Find("City/Sites/StuntPark/SlingShot/Sling");
    ASSERT_NE(cradle, nullptr);
    auto* sling = cradle->GetComponent<game::SlingShot>();
    ASSERT_NE(sling, nullptr);
    EXPECT_NEAR(cradle->transform()->position().x, 40, 0.01f);
    EXPECT_NEAR(cradle->transform()->position().z, -304, 0.01f);
    EXPECT_GT(sling->Center->forward().x, 0.99f) << "launches east";
    EXPECT_TRUE(sling->BackButton && sling->RaceButton);
    EXPECT_TRUE(cradle->GetComponent<BoxCollider>()->isTrigger);
    // North of the courses' barriers and clear of the courses' starts.
    EXPECT_GT(cradle->transform()->position().z, start.z + 12);
    const Vec3 ramp = At(engine, "City/Sites/StuntPark/SlingShot/LaunchRamp");
    EXPECT_NEAR(ramp.z, -304, 0.01f);
    EXPECT_GT(ramp.x, 60);

    for (const char* course : {"RampStunt", "RampStunt_2"}) {
        for (int k = 1; k <= 2; ++k) {
            const std::string path =
                std::string("City/Sites/CheckpointPark/") + course + "/SpikeStrip_" + std::to_string(k);
            GameObject* strip = engine.Find(path);
            ASSERT_NE(strip, nullptr) << path;
            auto* box = strip->GetComponent<BoxCollider>();
            ASSERT_TRUE(box && box->sharedMaterial) << path;
            EXPECT_EQ(box->sharedMaterial.get(), LoadAsset<PhysicMaterial>("data/physics/Spikes.json").get());
            EXPECT_LT(strip->transform()->position().x, -300) << path << " in the checkpoint park";
        }
    }

    GameObject* train = engine.Find("City/Vehicles/Train");
    ASSERT_NE(train, nullptr);
    EXPECT_NE(train->GetComponent<game::TrainControllerv2>(), nullptr);
    auto* loco = train->GetComponent<Locomotive>();
    ASSERT_NE(loco, nullptr);
    ASSERT_EQ(loco->stations.size(), 1u);
    EXPECT_NEAR(loco->DistanceToNextStation(), 1868 - 20, 40) << "a lap ahead, the way it faces";
    const Vec3 platform = At(engine, "City/Sites/Station/Platform");
    EXPECT_LT(std::abs(train->transform()->position().x - platform.x), 35) << "at the platform";
    Log::SetConsole(true);
}
