#include <gtest/gtest.h>

#include "platform/render/Camera.h"
#include "traffic/BoxColliderSide.h"
#include "traffic/GenerateVehicleAi.h"
#include "traffic/LookAt.h"
#include "traffic/TrafficFixture.h"
#include "traffic/TrafficManagement.h"

using namespace platform;
using game::GenerateVehicleAi;

namespace {

class RoadsideTest : public traffic_test::TrafficWorld {};

class LongRoadTest : public traffic_test::TrafficWorld {
protected:
    KitWaypointPath* road = nullptr;

    // Waypoints every 10 m north from z = 0; the player stands south of them, so that how many are in reach
    // (100 m) depends on how far south.
    GenerateVehicleAi* MakeGenerator(int waypoints = 20) {
        road = StraightPath("LongRoad", {0, 0, 0}, waypoints);
        GameObject* go = GameObject::Create("LongRoadTraffic");
        auto* g = go->AddComponent<GenerateVehicleAi>();
        g->player = player;
        g->mountainWaypoints = road;
        for (int i = 0; i < road->WaypointCount(); ++i)
            g->generateVehicleAis.emplace_back(road->GetWaypoint(i)->gameObject());
        for (int i = 0; i < 2; ++i)
            g->carAIs.emplace_back(
                MakeCarTemplate("Car" + std::to_string(i))->GetComponent<game::CarTransitionSetup>());
        g->DontSpawnOn = 1 << traffic_test::kCarLayer;
        return g;
    }
    // Standing so that the waypoints at z = 0 .. 10 * (n - 1) are in reach.
    void InReach(int n) { PlacePlayer({0, 0, 10.0f * static_cast<float>(n - 1) - 99.5f}); }
    static float CarZ(const GenerateVehicleAi& g, int slot) {
        return g.storeCarAi[static_cast<std::size_t>(slot)]->transform()->position().z;
    }
    void Block(Vec3 at) {
        GameObject* go = GameObject::Create("Blocker");
        go->layer = traffic_test::kCarLayer;
        go->transform()->SetPosition(at);
        go->AddComponent<BoxCollider>();
    }
};

TEST_F(LongRoadTest, FiveWaypointsInReachGenerateNothing) {
    InReach(5);
    GenerateVehicleAi* g = MakeGenerator();
    Run(2);
    EXPECT_EQ(g->nearestWayPoints.size(), 5u);
    EXPECT_FALSE(g->isSpawnedfirst[0] || g->isSpawnedfirst[1]);
    EXPECT_EQ(g->transform()->childCount(), 0u);
}

TEST_F(LongRoadTest, OneCarEntersAtEachEndAndCarsOutOfReachAreDestroyed) {
    InReach(7);
    GenerateVehicleAi* g = MakeGenerator();
    Run(0.6f);
    ASSERT_TRUE(g->isSpawnedfirst[0] && g->isSpawnedfirst[1]);
    EXPECT_EQ(CarZ(*g, 0), 60);  // the far end
    EXPECT_EQ(CarZ(*g, 1), 0);   // the near end
    auto* ai = g->storeCarAi[0]->GetComponent<KitVehicleAI>();
    EXPECT_EQ(ai->VehicleSpeed, 3);
    EXPECT_EQ(ai->WaypointPath.get(), road);
    // Facing from the second-to-last towards the last near waypoint, and from the first towards the second.
    EXPECT_NEAR(g->storeCarAi[0]->transform()->forward().z, 1, 1e-4f);
    // The cars drive in; with only five waypoints in reach nothing new comes and both stay while in reach.
    g->storeCarAi[0]->transform()->SetPosition({0, 0, 40});
    g->storeCarAi[1]->transform()->SetPosition({0, 0, 20});
    PlacePlayer({96.5f, 0, 30});
    Run(1.1f);
    EXPECT_EQ(g->nearestWayPoints.size(), 5u);
    EXPECT_TRUE(g->storeCarAi[0] && g->storeCarAi[1]);
    // Walking south until the far car is out of reach: it is destroyed, the near one is kept.
    PlacePlayer({0, 0, -70});
    Run(1.1f);
    EXPECT_FALSE(g->storeCarAi[0]);
    EXPECT_FALSE(g->isSpawnedfirst[0]);
    ASSERT_TRUE(g->storeCarAi[1]);
    EXPECT_EQ(g->transform()->childCount(), 1u);
}

TEST_F(LongRoadTest, ABlockedEndStartsItsCarOneWaypointIn) {
    InReach(8);
    Block({0, 0, 85});   // 15 m from the far end (z 70)
    Block({3, 0, -15});  // 15 m from the near end (z 0)
    GenerateVehicleAi* g = MakeGenerator();
    Run(0.6f);
    ASSERT_TRUE(g->isSpawnedfirst[0] && g->isSpawnedfirst[1]);
    EXPECT_EQ(CarZ(*g, 0), 60);  // the second-to-last near waypoint
    EXPECT_EQ(CarZ(*g, 1), 10);  // the second
    EXPECT_FALSE(g->checkSpawnnableOnPoint({0, 0, 40}, 5));
    EXPECT_TRUE(g->checkSpawnnableOnPoint({0, 0, 80}, 5));
}

TEST_F(LongRoadTest, ACarTakenOverIsLeftToThePlayerAndTheNextStartsOneWaypointIn) {
    InReach(8);
    GenerateVehicleAi* g = MakeGenerator();
    Run(0.6f);
    ASSERT_TRUE(g->storeCarAi[0]);
    Ref<game::CarTransitionSetup> taken = g->storeCarAi[0];
    taken->SetBool(true);
    taken->transform()->SetPosition({30, 0, 500});  // driven far out of reach
    Run(0.5f);
    EXPECT_TRUE(taken) << "the player's car is never destroyed";
    EXPECT_TRUE(g->shouldSpawnLastWaypoint[0]) << "fewer than 9 waypoints in reach";
    Run(0.5f);
    ASSERT_TRUE(g->storeCarAi[0]);
    EXPECT_NE(g->storeCarAi[0].get(), taken.get());
    EXPECT_EQ(CarZ(*g, 0), 60);
}

TEST_F(RoadsideTest, VehicleGroupsRunOnlyWhileThePlayerIsNearOneOfTheirVehicles) {
    GameObject* go = GameObject::Create("Groups");
    auto* tm = go->AddComponent<game::TrafficManagement>();
    tm->player = player;
    tm->thresHold = 50;
    std::vector<KitVehicleAI*> cars;
    for (int i = 0; i < 10; ++i) {
        KitVehicleAI* car = MakeCarTemplate("Group" + std::to_string(i));
        car->gameObject()->SetActive(true);
        car->transform()->SetPosition({100.0f * static_cast<float>(i), 0, 0});
        cars.push_back(car);
        tm->vehicleAis.push_back({{car}});
    }
    PlacePlayer({300, 0, 10});
    Frames(1);
    // Every group is switched off first, then one group is looked at per step (each step at least a frame).
    for (KitVehicleAI* car : cars) EXPECT_FALSE(car->gameObject()->activeSelf());
    Frames(10);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(cars[static_cast<std::size_t>(i)]->gameObject()->activeSelf(), i == 3) << i;
    PlacePlayer({900, 0, 49});
    Frames(10);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(cars[static_cast<std::size_t>(i)]->gameObject()->activeSelf(), i == 9) << i;
}

// A group's vehicle is not switched on where another car came to stand while it was off; it is once the
// place is free. A wrecked one stays where it is, its driver out of the way.
TEST_F(RoadsideTest, AGroupVehicleWaitsForItsPlaceAndAWreckIsLeftStanding) {
    GameObject* go = GameObject::Create("Groups");
    auto* tm = go->AddComponent<game::TrafficManagement>();
    tm->player = player;
    tm->thresHold = 50;
    KitVehicleAI* car = MakeCarTemplate("Group");
    car->gameObject()->SetActive(true);
    KitVehicleAI* other = MakeCarTemplate("Other");
    tm->vehicleAis.push_back({{car, other}});
    other->transform()->SetPosition({0, 0, 20});
    PlacePlayer({0, 0, 200});
    Frames(3);
    ASSERT_FALSE(car->gameObject()->activeSelf());
    GameObject* standing = MakeCarTemplate("Standing")->gameObject();
    standing->transform()->SetPosition({1, 0, 2});
    standing->SetActive(true);
    PlacePlayer({0, 0, 10});
    Frames(3);
    EXPECT_FALSE(car->gameObject()->activeSelf()) << "switched on inside the standing car";
    EXPECT_TRUE(other->gameObject()->activeSelf());
    standing->transform()->SetPosition({1, 0, 40});
    Frames(3);
    EXPECT_TRUE(car->gameObject()->activeSelf());

    car->GetComponent<KitHealth>()->DoDamage(1000);
    EXPECT_TRUE(car->isStopped());
    EXPECT_FALSE(car->enabled());
    EXPECT_TRUE(other->enabled());
}

TEST_F(RoadsideTest, RoadsideObjectsFaceANearCameraAboutTheVertical) {
    GameObject* cam = GameObject::Create("MainCamera");
    cam->tag = "MainCamera";
    cam->AddComponent<Camera>();
    GameObject* sign = GameObject::Create("Sign");
    sign->AddComponent<game::LookAt>();
    cam->transform()->SetPosition({20, 5, 20});
    Frames(1);
    EXPECT_NEAR(sign->transform()->forward().x, std::sqrt(0.5f), 1e-4f);
    EXPECT_NEAR(sign->transform()->forward().y, 0, 1e-4f);
    cam->transform()->SetPosition({0, 0, -40});  // beyond 35 m: left as it was
    Frames(1);
    EXPECT_NEAR(sign->transform()->forward().x, std::sqrt(0.5f), 1e-4f);
}

TEST_F(RoadsideTest, TheBoxFaceTowardsThePlayerIsChosenOnTheLargestLocalComponent) {
    GameObject* go = GameObject::Create("Box");
    auto* box = go->AddComponent<BoxCollider>();
    box->size = Vec3(2, 4, 6);
    go->transform()->SetRotation(QuatFromEuler({0, 90, 0}));  // local x is world -z
    auto* side = go->AddComponent<game::BoxColliderSide>();
    const struct {
        Vec3 at;
        int axis;
        float sign;
    } cases[] = {{{0, 0, -10}, 0, 1},
                 {{0, 10, 0}, 1, 1},
                 {{10, 0, 0}, 2, 1},
                 {{-10, 0, 0}, 2, -1},
                 {{5, 0, 5}, 2, 1}};  // a tie of x and z goes to z
    for (const auto& c : cases) {
        const auto f = side->FaceTowards(c.at);
        EXPECT_EQ(f.axis, c.axis) << c.at.x << "," << c.at.y << "," << c.at.z;
        EXPECT_EQ(f.sign, c.sign);
    }
    side->player = player;
    PlacePlayer({0, 0, -10});
    Frames(1);
    ASSERT_TRUE(side->hasLine);
    EXPECT_NEAR(side->lineEnd.z, -1, 1e-4f);  // the +x face, half of 2 m out
}

}  // namespace
