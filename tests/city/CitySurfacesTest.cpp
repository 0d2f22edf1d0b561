// The main game's ground tells the wheels what they roll on: asphalt, pavement, grass and dirt where the
// city lays them, through the painted layers of the one ground collider.
#include <gtest/gtest.h>

#include "platform/carkit/PhysicsCarSceneManager.h"
#include "platform/carkit/PhysicsGroundMaterials.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/BoxCollider.h"

using namespace platform;

// Loads the main scene, ticks it once and looks up the ground table's row at fixed world points.
// Each lookup passes the same collider material and car scene manager, so only the position can
// change the answer.
TEST(CitySurfaces, TheGroundRowUnderAWheelFollowsTheCitysSurfaces) {
    Log::SetConsole(false);
    Engine engine;
    engine.LoadSceneFileNow("scenes/MainGame.json", LoadSceneMode::Single);
    engine.Tick(0.02f);
    GameObject* ground = engine.Find("City/Environment/Ground");
    ASSERT_NE(ground, nullptr);
    const PhysicMaterial* material = ground->GetComponent<BoxCollider>()->sharedMaterial.get();
    ASSERT_NE(material, nullptr);
    const PhysicsGroundMaterials& table = PhysicsGroundMaterials::Instance();
    const PhysicsCarSceneManager* scene = PhysicsCarSceneManager::Instance();
    // A table shorter than five rows ends the test here, before rows 0 to 3 are looked up.
    ASSERT_GE(table.frictions.size(), 5u);
    struct Place {
        const char* what;
        Vec3 at;
        int row;  // 0 road, 1 pavement, 2 grass, 3 dirt
    };
    // Rows follow the surface, not the kind of place: the car park expects the pavement row and
    // the stunt park the road row.
    const Place places[] = {
        {"the middle north-south road", {1, 0, 45}, 0},
        {"its pavement", {7, 0, 45}, 1},
        {"the car park by the start", {-16, 0, -45}, 1},
        {"the park's lawn", {-30, 0, 45}, 2},
        {"the football pitch", {105, 0, -45}, 2},
        {"the zombie arena's floor", {-135, 0, 150}, 3},
        {"the checkpoint park", {-420, 0, 60}, 3},
        {"the railway's bed", {100, 0, -240}, 3},
        {"the long road where it crosses the railway", {240, 0, 0}, 0},
        {"the stunt park", {0, 0, -420}, 0},
        {"the open country", {600, 0, 500}, 2},
    };
    // A wrong row is reported with its place's name and the loop goes on, so one run shows every
    // mismatch.
    for (const Place& p : places) EXPECT_EQ(table.GroundIndexAt(material, p.at, scene), p.row) << p.what;
    Log::SetConsole(true);
}
