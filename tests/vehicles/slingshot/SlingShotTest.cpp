// The sling shot with a car on flat ground: the cradle hooks the car, drawing it back slows the car down
// to a stop at the rope's length, letting go launches it forwards the faster the further it was drawn,
// once however many pedals let go, and the cradle is back at rest about 2.2 s later.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/carkit/CarRig.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/kit/character/KitButton.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "vehicles/slingshot/SlingShot.h"

using namespace platform;
using game::SlingShot;

namespace {

// Hands the car its inputs each frame from its update, as the player's controls do.
class Driver : public Component {
public:
    PhysicsCarInputs in;
    Ref<PhysicsCar> car;
    void Update() override {
        if (car) car->OverrideInputs(in);
    }
};

class SlingShotTest : public ::testing::Test {
protected:
    std::unique_ptr<Engine> engine;
    SlingShot* sling = nullptr;
    PhysicsCar* car = nullptr;
    GameObject* barrier = nullptr;
    KitButton* back = nullptr;
    KitButton* race = nullptr;
    Transform* center = nullptr;
    Driver* driver = nullptr;

    // A fresh world: the cradle 12 m ahead of a car facing it, launching along +z.
    void Build() {
        engine.reset();
        engine = std::make_unique<Engine>();
        Log::SetConsole(false);
        car_rig::FlatGround(500);
        GameObject* group = GameObject::Create("SlingShot");
        center = GameObject::Create("Center")->transform();
        center->SetParent(group->transform(), false);
        center->SetPosition({0, 0.8f, 12});
        GameObject* cradle = GameObject::Create("Sling");
        cradle->transform()->SetParent(group->transform(), false);
        cradle->transform()->SetPosition(center->position());
        auto* box = cradle->AddComponent<BoxCollider>();
        box->isTrigger = true;
        box->size = {3, 1.2f, 0.6f};
        sling = cradle->AddComponent<SlingShot>();
        sling->Center = center;
        sling->ropeDistance = 6;
        barrier = GameObject::Create("Gate");
        barrier->transform()->SetPosition({0, 0.5f, 16});
        barrier->AddComponent<BoxCollider>()->size = {3, 1, 0.2f};
        sling->colliders.emplace_back(barrier);
        back = GameObject::Create("Back")->AddComponent<KitButton>();
        race = GameObject::Create("Race")->AddComponent<KitButton>();
        sling->BackButton = back;
        sling->RaceButton = race;
        car = car_rig::DefaultCar("Car", {0, 0.3f, 0});
        driver = car->gameObject()->AddComponent<Driver>();
        driver->car = car;
        Steps(30);
    }
    void Steps(int n, const PhysicsCarInputs* in = nullptr) {
        if (in) driver->in = *in;
        for (int i = 0; i < n; ++i) engine->Tick(0.02f);
    }
    // Creeps into the cradle, then backs away until drawn to `pull` and holds there on the handbrake.
    void DrawTo(float pull) {
        PhysicsCarInputs in;
        in.throttleInput = 0.3f;
        for (int i = 0; i < 600 && !sling->isActive; ++i) Steps(1, &in);
        ASSERT_TRUE(sling->isActive) << "hooked";
        in = {};
        in.brakeInput = 1;  // to a stop, then backing away
        back->PointerDown();
        for (int i = 0; i < 1500; ++i) {
            Steps(1, &in);
            const bool behind =
                glm::dot(sling->transform()->position() - center->position(), center->forward()) < 0;
            if (behind && sling->Pull() >= pull - 0.01f) break;
        }
        in = {};
        in.handbrakeInput = 1;
        Steps(10, &in);
    }
};

}  // namespace

TEST_F(SlingShotTest, TheFurtherItIsDrawnTheSlowerTheHookedCarMovesAndTheFasterItLeaves) {
    float lastLaunch = 0;
    for (float pull : {0.25f, 0.5f, 1.0f}) {
        SCOPED_TRACE("drawn " + std::to_string(pull));
        Build();
        DrawTo(pull);
        const float t = sling->Pull();
        EXPECT_NEAR(t, pull, 0.15f);
        EXPECT_NEAR(car->maxspeed, sling->_maxSpeed * (1 - t), 0.5f);
        EXPECT_FALSE(barrier->activeSelf()) << "barriers off while a car is held";
        if (pull == 1.0f) {
            // At the rope's length backing away gets it nowhere.
            const float z = car->transform()->position().z;
            PhysicsCarInputs in;
            in.brakeInput = 1;
            Steps(100, &in);
            EXPECT_GT(car->transform()->position().z, z - 0.3f);
        }
        back->PointerUp();
        PhysicsCarInputs coast;
        Steps(1, &coast);
        EXPECT_EQ(sling->launches(), 1);
        EXPECT_FALSE(sling->isActive);
        EXPECT_FLOAT_EQ(car->maxspeed, sling->_maxSpeed) << "its top speed back";
        const float launch = car->rigid()->velocity().z;
        EXPECT_NEAR(launch, 1 + sling->force * t, 1.5f);
        EXPECT_GT(launch, lastLaunch + 3) << "faster than drawn less";
        lastLaunch = launch;
        // Let go of the car after 0.4 s, and back at rest after the wait and the swing home: 2.2 s in all.
        Steps(65);
        EXPECT_EQ(sling->transform()->parent(), center->parent());
        EXPECT_GT(glm::length(sling->transform()->position() - center->position()), 0.3f);
        EXPECT_FALSE(barrier->activeSelf());
        Steps(50);
        EXPECT_LT(glm::length(sling->transform()->position() - center->position()), 0.05f);
        EXPECT_TRUE(barrier->activeSelf());
        EXPECT_EQ(sling->transform()->parent(), center->parent());
    }
}

TEST_F(SlingShotTest, RollingIntoTheBandBrakesAndBothPedalsLetGoLaunchOnce) {
    Build();
    PhysicsCarInputs in;
    in.throttleInput = 0.3f;
    for (int i = 0; i < 600 && !sling->isActive; ++i) Steps(1, &in);
    ASSERT_TRUE(sling->isActive);
    // Still rolling forwards into the band: braked as hard as it is stretched, and let off the pedal here
    // it is not launched.
    race->PointerDown();
    float braked = 0;
    for (int i = 0; i < 100; ++i) {
        Steps(1, &in);
        if (car->speed() > 0.5f) braked = std::max(braked, car->brakeInput - sling->Pull());
    }
    EXPECT_GE(braked, -0.01f);
    EXPECT_LT(car->speed(), 1.0f) << "held by the band";
    race->PointerUp();
    Steps(2);
    EXPECT_EQ(sling->launches(), 0) << "not drawn back";
    EXPECT_TRUE(sling->isActive);

    DrawTo(0.5f);
    back->PointerUp();
    race->PointerDown();
    Steps(1);
    race->PointerUp();
    back->PointerDown();
    back->PointerUp();
    Steps(3);
    EXPECT_EQ(sling->launches(), 1);
}
