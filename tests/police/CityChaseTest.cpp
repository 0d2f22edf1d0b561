// The police car in the main game's city: it finds its way round the blocks to a player out of sight and
// gets to them, on the road or off it between the houses, and lets its crew out there.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/carkit/PhysicsCar.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Instantiate.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/data/SceneLoader.h"
#include "platform/input/Input.h"
#include "platform/kit/ai/KitPatrolAI.h"
#include "police/PoliceCarAI.h"
#include "police/PoliceSpawner.h"
#include "support/TempDataDir.h"

using namespace platform;

namespace {

class CityChaseTest : public ::testing::Test {
protected:
    testing_support::TempDataDir data;
    Engine engine;
    GameObject* player = nullptr;

    void SetUp() override {
        Input::Reset();
        ASSERT_NE(engine.LoadSceneFileNow("scenes/MainGame.json", LoadSceneMode::Single), nullptr);
        player = engine.Find("Player");
        ASSERT_NE(player, nullptr);
        Run(0.2f);
    }
    void TearDown() override { Input::Reset(); }
    void Run(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds / 0.02f + 0.5f); ++i) engine.Tick(0.02f);
    }
};

}  // namespace

TEST_F(CityChaseTest, APoliceCarGetsRoundTheBlocksToAPlayerOutOfSight) {
    struct Case {
        const char* what;
        Vec3 police;
        float yaw;
        Vec3 player;
        float seconds;  // at most, to the crew getting out
    };
    const Case cases[] = {
        // The far side of a block of houses: round its corner and back.
        {"behind the block", {2.5f, 0.4f, 45}, 0, {87.5f, 0.08f, 45}, 40},
        // Across town, starting the wrong way.
        {"across town", {-92.5f, 0.4f, -45}, 180, {45, 0.08f, 92}, 50},
        // Off the road in a yard between houses.
        {"between the houses", {-2.5f, 0.4f, 20}, 180, {45, 0.08f, 50}, 50},
    };
    GameObject* prefab = PrefabStore::Get().Load("prefabs/city/police/PoliceChaseCar.json");
    ASSERT_NE(prefab, nullptr);
    for (const Case& c : cases) {
        player->transform()->SetPosition(c.player);
        GameObject* car = Instantiate(prefab, c.police, QuatFromEuler({0, c.yaw, 0}));
        auto* ai = car->GetComponent<game::PoliceCarAI>();
        ai->targetChase = player->transform();
        ai->roadNetwork = engine.Find("City/TrafficPaths")->transform();
        float t = 0;
        while (!ai->crewOut() && t < c.seconds) {
            Run(0.5f);
            t += 0.5f;
            player->transform()->SetPosition(c.player);  // standing where it hides
        }
        EXPECT_TRUE(ai->crewOut()) << c.what << ": the car ended " << ai->distanceToTarget()
                                   << " from the player after " << t << " s";
        EXPECT_LT(ai->distanceToTarget(), 45) << c.what;
        RecordProperty(c.what, std::to_string(t));
        // The crew comes on on foot, into shooting range.
        float nearest = 1e9f;
        for (int i = 0; i < 30 && nearest > 15.5f; ++i) {
            Run(0.5f);
            player->transform()->SetPosition(c.player);
            for (const auto& officer : game::PoliceSpawner::instance()->patrolAIs)
                if (officer)
                    nearest = std::min(nearest, glm::length(officer->transform()->position() - c.player));
        }
        EXPECT_LE(nearest, 15.5f) << c.what;
        Destroy(car);
        if (game::PoliceSpawner* s = game::PoliceSpawner::instance()) s->RemovePoliceNpc();
        Run(0.1f);
    }
}
