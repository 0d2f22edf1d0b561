/*
 * Builds a complete football match for tests to play. SetUp makes the pitch, then the mission,
 * then the map icons and the panel the mission refers to, and last the player, who is put straight
 * into a running car. A test calls KickOff to accept the mission and sit out the countdown, after
 * which Ball and Police reach what the mission has spawned and RollIntoGoal stages a goal for a
 * chosen car. The mission holds the state that these helpers read, so the ball and the police cars
 * are looked up afresh on each call.
 */
#pragma once
// A walled pitch 66 x 50 m on flat ground, its two goal volumes (Goal_1 at the west end is the player's),
// the match with its panel, clock and score labels, the player driving one of the city's hatchbacks, the
// cash and win effect, two map markers (one shown, one off), and the game's own ball and police team car.
#include <gtest/gtest.h>

#include <vector>

#include "arenas/football/BallGroundUI.h"
#include "arenas/football/CarBallPhysics.h"
#include "arenas/football/ExitGround.h"
#include "arenas/football/FootBallMission.h"
#include "arenas/football/FootballPoliceDriver.h"
#include "arenas/football/Goal.h"
#include "arenas/football/MatchTimer.h"
#include "economy/Currency.h"
#include "missions/map/MapIconManager.h"
#include "missions/progress/OnWinEffect.h"
#include "platform/carkit/CarRig.h"
#include "platform/carkit/PhysicsCar.h"
#include "platform/core/Instantiate.h"
#include "platform/data/SceneLoader.h"
#include "platform/minimap/MinimapItem.h"
#include "platform/minimap/MinimapRenderer.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"
#include "vehicles/VehicleFixture.h"

namespace football_test {

using namespace platform;

class FootballWorld : public vehicle_test::DrivingWorld {
protected:
    game::FootBallMission* mission = nullptr;
    game::BallGroundUI* ui = nullptr;
    game::MatchTimer* clock = nullptr;
    game::DriveVehicles* drive = nullptr;
    game::Currency* currency = nullptr;
    game::MapIconManager* icons = nullptr;
    MinimapItem* shownMarker = nullptr;
    MinimapItem* offMarker = nullptr;
    MinimapRenderer* minimap = nullptr;
    PhysicsCar* playerCar = nullptr;
    GameObject* enterArea = nullptr;
    Transform* goal1 = nullptr;
    Transform* goal2 = nullptr;
    Transform* kickOff = nullptr;
    Transform* exitAt = nullptr;

    static Text* Label(GameObject* parent, const char* name) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetParent(parent->transform(), false);
        return go->AddComponent<Text>();
    }
    static GameObject* Child(GameObject* parent, const char* name) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetParent(parent->transform(), false);
        return go;
    }
    void Wall(Vec3 at, Vec3 size) {
        GameObject* w = GameObject::Create("Wall");
        w->transform()->SetPosition(at);
        w->AddComponent<BoxCollider>()->size = size;
    }
    // The goal volume is 0.5 m thick: at x = 32.25 it spans 32.0 to 32.5, just clear of the wall's
    // inner face at 33. It is a trigger, so the ball rolls into it rather than bouncing off.
    Transform* GoalAt(const char* name, float x) {
        GameObject* g = GameObject::Create(name);
        g->transform()->SetPosition({x, 1.5f, 0});
        auto* box = g->AddComponent<BoxCollider>();
        box->isTrigger = true;
        box->size = {0.5f, 3, 6};
        g->AddComponent<game::Goal>()->footBallMission = mission;
        return g->transform();
    }

    void SetUp() override {
        DrivingWorld::SetUp();
        car_rig::FlatGround(400);
        // The walls are 1 m thick and centred half a metre outside the pitch, which puts their
        // inner faces at z = 25 and -25 and x = 33 and -33. Their lengths of 68 and 52 m close the
        // corners.
        Wall({0, 1.5f, 25.5f}, {68, 3, 1});
        Wall({0, 1.5f, -25.5f}, {68, 3, 1});
        Wall({33.5f, 1.5f, 0}, {1, 3, 52});
        Wall({-33.5f, 1.5f, 0}, {1, 3, 52});
        currency = GameObject::Create("Currency")->AddComponent<game::Currency>();
        auto* win = GameObject::Create("WinEffect")->AddComponent<game::OnWinEffect>();

        GameObject* m = GameObject::Create("Football");
        mission = m->AddComponent<game::FootBallMission>();
        // GoalAt copies the mission pointer into the goal, so the mission has to exist by now.
        goal1 = GoalAt("Goal_1", -32.25f);
        goal2 = GoalAt("Goal_2", 32.25f);
        mission->playerGoal = goal1;
        mission->policeGoal = goal2;
        mission->onWinEffect = win;
        mission->policeCar = PrefabStore::Get().Load("prefabs/city/arenas/FootballPoliceCar.json");
        mission->carBall = PrefabStore::Get().Load("prefabs/city/arenas/CarBall.json");
        // Stops the set-up here if either prefab failed to load, before a match tries to spawn
        // from it.
        ASSERT_TRUE(mission->policeCar && mission->carBall);
        // The player's car and the police start on opposite halves and are turned by 90 and -90
        // degrees, so their headings are opposed.
        kickOff = Marker(m, "KickOff", {-14, 0.3f, 0}, {0, 90, 0});
        mission->spawnCarPosition = {kickOff};
        mission->policeCarSpawnPositions = {Marker(m, "Police1", {12, 0.3f, -6}, {0, -90, 0}),
                                            Marker(m, "Police2", {12, 0.3f, 6}, {0, -90, 0})};
        mission->ballSpawnPosition = Marker(m, "Ball", {0, 1.2f, 0});
        // Well outside the pitch, as the south wall's outer face is at z = -26.
        exitAt = Marker(m, "Exit", {0, 0.3f, -45});
        mission->exitPosition = exitAt;
        enterArea = Child(m, "EnterArea");
        mission->EnterArea = enterArea;
        minimap = GameObject::Create("Minimap")->AddComponent<MinimapRenderer>();
        mission->someMinimapRenderer = minimap;

        GameObject* iconsObject = GameObject::Create("MapIcons");
        icons = iconsObject->AddComponent<game::MapIconManager>();
        shownMarker = Child(iconsObject, "Shown")->AddComponent<MinimapItem>();
        GameObject* off = Child(iconsObject, "Off");
        offMarker = off->AddComponent<MinimapItem>();
        // Off before the match begins, so a test can tell restoring the earlier state from simply
        // switching every marker on.
        off->SetActive(false);
        icons->mapItems = {shownMarker, offMarker};
        mission->mapIconManager = icons;

        GameObject* panel = GameObject::Create("UI");
        ui = panel->AddComponent<game::BallGroundUI>();
        clock = Child(panel, "Clock")->AddComponent<game::MatchTimer>();
        // The length of a full period; the running value is remainigTime, which tests shorten to
        // reach the final whistle quickly.
        clock->RemainingTime = 60;
        clock->timerText = Label(panel, "ClockText");
        ui->MatchTimer = clock;
        ui->CountDownText = Label(panel, "CountDown");
        ui->ScoringText = Label(panel, "Scoring");
        ui->PlayerScore = Label(panel, "PlayerScore");
        ui->PoliceScore = Label(panel, "PoliceScore");
        ui->matchText = Label(panel, "MatchText");
        ui->MatchStats = Child(panel, "MatchStats");
        ui->AdUI = Child(panel, "AdUI");
        ui->MatchOverUI = Child(panel, "MatchOver");
        ui->missionExitUI = Child(panel, "ExitQuestion")->AddComponent<CanvasGroup>();
        ui->onWinEffect = win;
        mission->ballGroundUI = ui;

        drive = MakePlayer({0, 0.05f, -120});
        GameObject* car = Instantiate(PrefabStore::Get().Load("prefabs/city/vehicles/Hatchback.json"),
                                      Vec3{-20, 0.05f, -10}, Quat(1, 0, 0, 0));
        ASSERT_NE(car, nullptr);
        playerCar = car->GetComponent<PhysicsCar>();
        drive->VehicleToDrive = car->GetComponent<KitVehicle>();
        // Set directly instead of going through DriveVehicle, so the player counts as driving with
        // no boarding involved, although the player object was made far from the car.
        drive->IsDriving = true;
        // Gives the car time to settle on its wheels before it gets control and a running engine.
        Steps(30);
        playerCar->canControl = true;
        playerCar->StartEngine();
    }

    void TearDown() override {
        // The exit question sets the time scale to 0. The scale is global, so a test that ends
        // while it is open would otherwise leave time stopped for the next one.
        Time::SetTimeScale(1);
        DrivingWorld::TearDown();
    }

    // Accepted and through the countdown.
    void KickOff() {
        mission->OnMissionAccept();
        // Slightly longer than the 2.4 s countdown, so play is under way on return.
        Run(2.5f);
    }
    game::CarBallPhysics* Ball() const { return mission->carBallPhysics.get(); }
    std::vector<PhysicsCar*> Police() const {
        std::vector<PhysicsCar*> out;
        // Empty references are skipped, so callers can use each pointer unchecked, but an index
        // counts only the cars that still exist.
        for (const auto& c : mission->AiControllers)
            if (c) out.push_back(c.get());
        return out;
    }
    // The ball put just in front of a goal line, last touched by `car`, rolling in.
    void RollIntoGoal(Transform* goal, PhysicsCar* car) {
        game::CarBallPhysics* b = Ball();
        // The sign points from the centre to the goal. For the goal at x = 32.25 the ball starts
        // at 29.25 and rolls at 6 m/s, so it covers the 2.75 m to the volume in about half a
        // second, within the one second run below.
        const float s = goal->position().x < 0 ? -1.0f : 1.0f;
        b->rb->SetVelocity({s * 6, 0, 0});
        b->transform()->SetPosition({goal->position().x - s * 3, 1.2f, 0});
        // Names the last toucher outright, so the side that scores does not depend on a real
        // collision.
        b->carController = car;
        Run(1.0f);
    }
};

}  // namespace football_test
