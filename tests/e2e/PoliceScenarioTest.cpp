// The police in the real main game at the highest quality: one of the city's pedestrians run over makes
// one star and brings a police car; then either the player drives off out of town until the police have
// lost them (the stars go and the escaped panel shows), or sits still in the car beside the police car
// until the arrest screen. The player's car is driven by the car-physics kit's own driver standing in for
// the player's hands, so that the run does not hang on where traffic and pedestrians happen to be.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "frame/hud/InGameUi.h"
#include "frame/menus/Settings.h"
#include "platform/carkit/PhysicsCar.h"
#include "platform/carkit/PhysicsCarAI.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/kit/ai/KitCharacterAI.h"
#include "platform/kit/ai/KitWaypointPath.h"
#include "platform/kit/character/KitCharacter.h"
#include "platform/kit/character/KitHealth.h"
#include "platform/kit/vehicle/KitVehicle.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"
#include "police/PoliceCarSpawner.h"
#include "police/PoliceSpawner.h"
#include "police/WantedLevelManager.h"
#include "support/TempDataDir.h"
#include "traffic/PopulationManager.h"
#include "vehicles/CarTransitionSetup.h"
#include "vehicles/DriveVehicles.h"

namespace {

using namespace platform;

class PoliceScenario : public ::testing::Test {
protected:
    testing_support::TempDataDir data;
    int quality = game::Settings::GraphicsIndex;
    Engine engine;
    GameObject* player = nullptr;
    game::DriveVehicles* drive = nullptr;
    GameObject* car = nullptr;
    PhysicsCar* physics = nullptr;
    PhysicsCarAI* hands = nullptr;  // the player's driving
    GameObject* aim = nullptr;      // where the player drives to
    game::WantedLevelManager* wanted = nullptr;
    game::PoliceCarSpawner* cars = nullptr;
    int arrests = 0;

    void SetUp() override {
        Input::Reset();
        game::Settings::GraphicsIndex = 3;
        ASSERT_NE(engine.LoadSceneFileNow("scenes/MainGame.json", LoadSceneMode::Single), nullptr);
        player = engine.Find("Player");
        drive = player->GetComponent<game::DriveVehicles>();
        wanted = game::WantedLevelManager::instance();
        cars = engine.FindObjectOfType<game::PoliceCarSpawner>();
        ASSERT_TRUE(drive && wanted && cars);
        game::PoliceCarSpawner::OnArrested.Add([this] { ++arrests; });
        Run(1);
        // The player in the city's hatchback, its controls in the driver's hands.
        car = engine.Find("City/Vehicles/Hatchback");
        ASSERT_NE(car, nullptr);
        physics = car->GetComponent<PhysicsCar>();
        player->transform()->SetPosition(car->transform()->position() + Vec3(-3, 0, 0));
        Run(0.2f);
        drive->VehicleToDrive = car->GetComponent<KitVehicle>();
        drive->DriveVehicle();
        Run(4);
        ASSERT_TRUE(drive->IsDriving);
        // Seated; from here the hands on the wheel are the driver's below, not the keys.
        car->GetComponent<game::CarTransitionSetup>()->SetBool(false);
        physics->canControl = true;
        physics->StartEngine();
        aim = GameObject::Create("Aim");
        hands = car->AddComponent<PhysicsCarAI>();
        hands->targetChase = aim->transform();
        hands->roadNetwork = engine.Find("City/TrafficPaths")->transform();
        hands->maximumSpeed = 150;
        hands->stopFollowDistance = 4;
        hands->detectorRadius = 5000;
        aim->transform()->SetPosition(car->transform()->position());
        Run(0.5f);
    }
    void TearDown() override {
        game::PoliceCarSpawner::OnArrested.RemoveAllListeners();
        game::Settings::GraphicsIndex = quality;
        Input::Reset();
    }
    void Run(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds / 0.02f + 0.5f); ++i) engine.Tick(0.02f);
    }
    int Stars() const { return wanted->GetWantedStarSystem()->GetCurrentWantedStar(); }
    float NearestPoliceCar() const {
        float nearest = 1e9f;
        for (const Ref<GameObject>& c : cars->policeCars)
            if (c)
                nearest = std::min(nearest,
                                   glm::length(c->transform()->position() - player->transform()->position()));
        return nearest;
    }

    // Nothing standing (people and cars move) in a strip `width` wide from a to b.
    static bool ClearStrip(Vec3 a, Vec3 b, float width) {
        const Vec3 d = b - a;
        const Quat along = QuatFromEuler({0, std::atan2(d.x, d.z) * kRad2Deg, 0});
        for (Collider* c :
             Physics::OverlapBox((a + b) * 0.5f + Vec3(0, 1, 0), {width / 2, 0.8f, glm::length(d) / 2}, along,
                                 ~((1 << 2) | (1 << 9)), QueryTriggerInteraction::Ignore)) {
            Rigidbody* rb = c->attachedRigidbody();
            if (!rb || rb->isKinematic) return false;
        }
        return true;
    }

    // Runs a pedestrian over: the car is put 20 m behind one walking a clear stretch of pavement and
    // driven into them. Returns the victim.
    KitCharacter* RunSomeoneOver() {
        auto* people = engine.FindObjectOfType<game::PopulationManager>();
        if (!people) return nullptr;
        for (const Ref<KitHealth>& h : people->Npc) {
            KitCharacter* c = h ? h->GetComponent<KitCharacter>() : nullptr;
            auto* brain = c ? c->GetComponent<KitCharacterAI>() : nullptr;
            if (!c || c->IsDead || !c->gameObject()->activeInHierarchy() || !brain || !brain->waypointPath)
                continue;
            const Vec3 at = c->transform()->position();
            Vec3 heading = brain->waypointPath->GetWaypointPosition(brain->currentWaypoint) - at;
            heading.y = 0;
            if (glm::length(heading) < 3) continue;
            heading = glm::normalize(heading);
            const Vec3 start = at - heading * 20.0f;
            if (!ClearStrip(start, at + heading * 4.0f, 2.4f)) continue;
            car->transform()->SetPositionAndRotation(
                start + Vec3(0, 0.3f, 0), QuatFromEuler({0, std::atan2(heading.x, heading.z) * kRad2Deg, 0}));
            car->GetComponent<Rigidbody>()->SetVelocity(heading * 8.0f);
            // Straight at them, whatever they do.
            hands->targetChase = c->transform();
            hands->stopFollowDistance = 0;
            hands->ramSpeed = -1;
            for (int i = 0; i < 400 && !c->IsDead; ++i) Run(0.02f);
            hands->targetChase = aim->transform();
            hands->stopFollowDistance = 4;
            hands->ramSpeed = 8;
            if (c->IsDead) return c;
        }
        return nullptr;
    }
};

}  // namespace

TEST_F(PoliceScenario, RunSomeoneOverThenDriveOffUntilThePoliceLoseYou) {
    int npcDeaths = 0;
    const ListenerToken token = KitCharacter::OnNpcDead.Add([&] { ++npcDeaths; });
    ASSERT_NE(RunSomeoneOver(), nullptr) << "nobody could be run over";
    EXPECT_EQ(npcDeaths, 1);
    EXPECT_EQ(Stars(), 1);
    ASSERT_EQ(cars->policeCars.size(), 1u);

    // Waiting: the police car comes for the player.
    aim->transform()->SetPosition(car->transform()->position());
    float nearest = 1e9f;
    for (int i = 0; i < 200 && nearest > 35; ++i) {
        Run(0.1f);
        nearest = std::min(nearest, NearestPoliceCar());
    }
    EXPECT_LE(nearest, 35) << "the police car never came";

    // Off out of town and across the open country to the south-east as fast as the car goes: the police
    // car, slower at the top, falls behind.
    const Vec3 way[] = {{182.5f, 0, -182.5f}, {700, 0, -450}, {850, 0, 600}, {300, 0, 650}, {-400, 0, 650}};
    std::size_t next = 0;
    hands->maximumSpeed = 170;
    aim->transform()->SetPosition(way[next]);
    int lostFrame = -1, resetFrame = -1;
    auto* escaped = engine.Find("HUD/EscapedPanel")->GetComponent<CanvasGroup>();
    wanted->GetWantedStarSystem()->OnResetWantedStar.Add(
        [&](game::WantedStarSystem*) { resetFrame = Time::frameCount(); });
    std::size_t lastCars = cars->policeCars.size();
    for (int i = 0; i < 150 * 50 && resetFrame < 0; ++i) {
        Run(0.02f);
        if (next + 1 < std::size(way) && glm::length(Vec2(way[next].x - car->transform()->position().x,
                                                          way[next].z - car->transform()->position().z)) < 25)
            aim->transform()->SetPosition(way[++next]);
        if (cars->policeCars.size() < lastCars && cars->policeCars.empty()) lostFrame = Time::frameCount();
        lastCars = cars->policeCars.size();
    }
    ASSERT_GT(resetFrame, 0) << "still wanted after two and a half minutes";
    EXPECT_EQ(resetFrame, lostFrame + 1) << "the frame after the last police car went";
    EXPECT_EQ(Stars(), 0);
    EXPECT_EQ(wanted->CrimeRate, 0);
    EXPECT_EQ(game::PoliceSpawner::instance()->OfficerCount(), 0);
    EXPECT_EQ(escaped->alpha, 1);
    EXPECT_EQ(arrests, 0);
    KitCharacter::OnNpcDead.Remove(token);
}

TEST_F(PoliceScenario, SitStillBesideThePoliceCarUntilTheArrestScreen) {
    ASSERT_NE(RunSomeoneOver(), nullptr) << "nobody could be run over";
    ASSERT_EQ(Stars(), 1);
    // Parked: the handbrake on and the hands off the wheel.
    hands->SetEnabled(false);
    PhysicsCarInputs parked;
    parked.handbrakeInput = 1;
    physics->OverrideInputs(parked);
    // The police car comes, stops beside the car and lets its crew out; ten seconds later, the arrest.
    float inRange = -1;
    for (int i = 0; i < 60 * 50 && arrests == 0; ++i) {
        Run(0.02f);
        if (inRange < 0 && NearestPoliceCar() < cars->captureRange)
            inRange = static_cast<float>(Time::time());
    }
    ASSERT_GT(inRange, 0) << "no police car came within reach";
    ASSERT_EQ(arrests, 1);
    EXPECT_NEAR(static_cast<float>(Time::time()) - inRange, cars->timerDuration, 1.0f);
    EXPECT_GE(game::PoliceSpawner::instance()->OfficerCount(), 2) << "its crew got out";
    EXPECT_LT(glm::length(car->GetComponent<Rigidbody>()->velocity()), 0.5f);
    // The arrest screen: its message after a second and a half, shown in full half a second later.
    auto* ui = engine.Find("HUD")->GetComponent<game::InGameUi>();
    Run(2.2f);
    EXPECT_EQ(ui->deadTextUI->text, ui->gameTexts[1].text);
    EXPECT_FLOAT_EQ(ui->OnDeadUI->alpha, 1);
    // Officers stand down; nothing arrests twice.
    Run(10);
    EXPECT_EQ(arrests, 1);
}
