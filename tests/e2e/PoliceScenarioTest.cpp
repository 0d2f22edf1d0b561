// The police in the real main game at the highest quality: one of the city's pedestrians run over makes
// one star and brings a police car; then either the player waits out in the open for the police car to pull
// up and let its crew out and drives off until the police have lost them (the stars go and the escaped panel
// shows), or sits still in the car beside the police car until the arrest screen. The player's car is
// driven by the car-physics kit's own driver standing in for the player's hands, so that the run does not
// hang on where traffic and pedestrians happen to be.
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
#include "platform/kit/ai/KitVehicleAI.h"
#include "platform/kit/ai/KitWaypointPath.h"
#include "platform/kit/character/KitCharacter.h"
#include "platform/kit/character/KitHealth.h"
#include "platform/kit/vehicle/KitVehicle.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"
#include "police/PoliceCarAI.h"
#include "police/PoliceCarSpawner.h"
#include "police/PoliceSpawner.h"
#include "police/WantedLevelManager.h"
#include "support/TempDataDir.h"
#include "traffic/PopulationManager.h"
#include "traffic/TrafficManagement.h"
#include "traffic/TrafficManager.h"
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

    bool CrewOut() const {
        for (const Ref<GameObject>& c : cars->policeCars) {
            const auto* ai = c ? c->GetComponent<game::PoliceCarAI>() : nullptr;
            if (ai && ai->crewOut()) return true;
        }
        return false;
    }
    // Drives at `to` until within `within` metres of it (on the ground) or `seconds` have passed, keeping
    // the closest a police car came.
    bool DriveTo(Vec3 to, float within, float seconds, float& closest) {
        aim->transform()->SetPosition(to);
        for (int i = 0; i < static_cast<int>(seconds / 0.02f); ++i) {
            const Vec3 at = car->transform()->position();
            if (glm::length(Vec2(to.x - at.x, to.z - at.z)) < within) return true;
            Run(0.02f);
            closest = std::min(closest, NearestPoliceCar());
        }
        return false;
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
    // driven into them, the nearest to `near` first when given. Returns the victim.
    KitCharacter* RunSomeoneOver(const Vec3* near = nullptr) {
        auto* people = engine.FindObjectOfType<game::PopulationManager>();
        if (!people) return nullptr;
        std::vector<Ref<KitHealth>> order = people->Npc;
        if (near) {
            const auto distance = [near](const Ref<KitHealth>& h) {
                return h ? glm::length(h->transform()->position() - *near) : 1e9f;
            };
            std::stable_sort(
                order.begin(), order.end(),
                [&](const Ref<KitHealth>& a, const Ref<KitHealth>& b) { return distance(a) < distance(b); });
        }
        for (const Ref<KitHealth>& h : order) {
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
    // Someone by the town's south-east corner, so that the way out of town is short.
    const Vec3 corner(182.5f, 0, -182.5f);
    ASSERT_NE(RunSomeoneOver(&corner), nullptr) << "nobody could be run over";
    EXPECT_EQ(npcDeaths, 1);
    EXPECT_EQ(Stars(), 1);
    ASSERT_EQ(cars->policeCars.size(), 1u);

    // Out of town to open ground, the police car following, and waiting there until it has pulled up and
    // let its crew out: a police car is as quick as the player's, so a chase is won by leaving it standing.
    // Through town and out of it, traffic is off the streets: the stand-in driver queues behind cars where a
    // player would go round them, and in a queue, against a lamp or boxed in on a pavement beside the
    // police car, the chase went one way or the other by where things happened to stand.
    auto* traffic = engine.FindObjectOfType<game::TrafficManager>();
    ASSERT_NE(traffic, nullptr);
    traffic->SetEnabled(false);
    for (const Ref<KitVehicleAI>& c : traffic->spawnedVehicles)
        if (c) c->gameObject()->SetActive(false);
    traffic->spawnedVehicles.clear();
    if (auto* groups = engine.FindObjectOfType<game::TrafficManagement>()) {
        groups->gameObject()->SetActive(false);
        for (const game::VehicleAis& group : groups->vehicleAis)
            for (const Ref<KitVehicleAI>& c : group.vehiclesAi)
                if (c) c->gameObject()->SetActive(false);
    }
    const Vec3 open(400, 0, -250);
    float nearest = 1e9f;
    DriveTo(corner, 25, 40, nearest);
    ASSERT_TRUE(DriveTo(open, 8, 40, nearest)) << "never got out of town";
    aim->transform()->SetPosition(car->transform()->position());
    for (int i = 0; i < 30 * 50 && !CrewOut(); ++i) {
        Run(0.02f);
        nearest = std::min(nearest, NearestPoliceCar());
    }
    EXPECT_LE(nearest, 35) << "the police car never came";
    ASSERT_TRUE(CrewOut()) << "the police car never pulled up";
    EXPECT_EQ(arrests, 0);

    // Off across the open country to the south-east as fast as the car goes, leaving the police car and
    // its crew behind: first straight on, away from where the officers come from.
    Vec3 ahead = car->transform()->forward();
    ahead.y = 0;
    const Vec3 way[] = {car->transform()->position() + glm::normalize(ahead) * 120.0f,
                        {850, 0, -700},
                        {300, 0, -700},
                        {-400, 0, -700}};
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
