// The city's motorbike parked on its stand: people walking, running or sprinting into it from any side
// leave it standing; a car driven into it knocks it over, and it stays down.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/kit/character/KitCapsule.h"
#include "platform/kit/character/KitCharacter.h"
#include "vehicles/CityVehicleFixture.h"
#include "vehicles/Motorbike.h"

using namespace platform;

namespace {

// A bike that no one rides: unlike a ridden one, isPlayerDriving and IsOn are not set here, so
// what holds it up is its parked state.
struct ParkedBike {
    Engine engine;
    GameObject* go = nullptr;
    game::Motorbike* bike = nullptr;

    ParkedBike() {
        Log::SetConsole(false);
        car_rig::FlatGround(400);
        go = city_vehicle::Spawn("Motorbike", {0, 0.05f, 0});
        if (go) bike = go->GetComponent<game::Motorbike>();
        Steps(50);  // settled on its stand
    }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) engine.Tick(0.02f);
    }
    // The cosine of the tilt from vertical: 0.99 is about 8 degrees, 0.9 about 26 and 0.5 is 60.
    float Up() const { return go->transform()->up().y; }

    // A person built as the player is (70 kg, a 1.8 m capsule), standing at `from`.
    KitCharacter* Person(Vec3 from) {
        GameObject* p = GameObject::Create("Person");
        p->transform()->SetPosition(from);
        auto* rb = p->AddComponent<Rigidbody>();
        rb->mass = 70;
        p->AddComponent<KitCapsule>();
        p->AddComponent<KitHealth>();
        return p->AddComponent<KitCharacter>();
    }
};

}  // namespace

TEST(ParkedBike, PeopleWalkingIntoItLeaveItStanding) {
    struct Case {
        const char* what;
        Vec3 from;
        KitCharacter::Gait gait;
    };
    // The small offsets in x or z make some of the pushes land off the bike's centre or at a
    // slant.
    const Case cases[] = {
        {"walking into its side", {2.5f, 0.05f, 0}, KitCharacter::Gait::Walk},
        {"running into its side", {-3, 0.05f, 0.3f}, KitCharacter::Gait::Run},
        {"sprinting into its side", {4, 0.05f, -0.4f}, KitCharacter::Gait::Sprint},
        {"sprinting into its front", {0, 0.05f, 4}, KitCharacter::Gait::Sprint},
        {"running into its tail at a slant", {-2.5f, 0.05f, -2.5f}, KitCharacter::Gait::Run},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ParkedBike b;
        ASSERT_NE(b.bike, nullptr);
        KitCharacter* person = b.Person(c.from);
        float lowest = 1;
        // Three seconds of pushing on through the bike, then left alone.
        for (int i = 0; i < 150; ++i) {
            // The direction is worked out afresh each step, so a person who slides along the bike
            // turns back towards it and keeps pushing.
            const Vec3 to = b.go->transform()->position() - person->transform()->position();
            person->Move(to, c.gait);
            b.Steps(1);
            // Keeps the worst tilt during the push, since a bike that rocked far over and came
            // back would pass a check made only at the end.
            lowest = std::min(lowest, b.Up());
        }
        person->Stop();
        b.Steps(150);
        EXPECT_FALSE(b.bike->fallen());
        EXPECT_GT(lowest, 0.9f) << "it barely rocks";
        EXPECT_GT(b.Up(), 0.99f) << "upright on its stand";
    }
}

TEST(ParkedBike, ACarDrivenIntoItKnocksItOver) {
    ParkedBike b;
    ASSERT_NE(b.bike, nullptr);
    // Turned 90 degrees, the car faces along +x from 30 m away, towards the side of the bike,
    // which points along z.
    GameObject* go = city_vehicle::Spawn("Sedan", {-30, 0.05f, 0}, 90);
    ASSERT_NE(go, nullptr);
    b.Steps(50);
    auto* car = go->GetComponent<PhysicsCar>();
    car->canControl = true;
    car->StartEngine();
    PhysicsCarInputs in;
    in.throttleInput = 1;
    // Full throttle until the car's origin comes within 1 m of the bike's starting x, or for 6 s
    // at most.
    for (int i = 0; i < 300 && go->transform()->position().x < -1; ++i) {
        car->OverrideInputs(in);
        b.Steps(1);
    }
    const float kmh = glm::length(go->GetComponent<Rigidbody>()->velocity()) * 3.6f;
    // Guards the result below: a car that barely moved would say nothing about a hard knock.
    ASSERT_GT(kmh, 25.0f) << "driven in at speed";
    in.throttleInput = 0;
    in.brakeInput = 1;
    car->OverrideInputs(in);
    // Five seconds with the car braking, so the bike has to be still down at the end and not just
    // tipped for a moment.
    b.Steps(250);
    EXPECT_TRUE(b.bike->fallen());
    EXPECT_LT(b.Up(), 0.5f) << "lying on its side";
}
