// Cost of one 0.02 s physics step: 50 cars on four wheel colliders each, 200 dynamic boxes, a static
// ground. Target: below 1 ms on one core.
#include <benchmark/benchmark.h>

#include <memory>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"

namespace {

using namespace platform;

// Builds one driving-and-stacking world and times it in two ways. Build fills a Scene with ground,
// cars from MakeCar and paired boxes, then runs it until it is in motion; Step times
// PhysicsWorld's fixed step alone, and the tick benchmark times the whole engine frame on the same
// world. Scene owns the engine, while its wheel and box pointers are only borrowed, so it has to
// stay alive for as long as they are used.
struct Scene {
    std::unique_ptr<Engine> engine;
    std::vector<WheelCollider*> wheels;
    std::vector<Rigidbody*> boxes;
};

// Appends four wheels per car, the +z pair first and then the -z pair. Build picks steered and
// driven wheels by index modulo 4, so this order must not change.
GameObject* MakeCar(const Vec3& at, std::vector<WheelCollider*>& wheels) {
    GameObject* car = GameObject::Create("Car");
    car->transform()->SetPosition(at);
    auto* rb = car->AddComponent<Rigidbody>();
    rb->mass = 1200;
    rb->SetCenterOfMass(Vec3(0));
    auto* body = car->AddComponent<BoxCollider>();
    body->center = Vec3(0, 0.3f, 0);
    body->size = Vec3(1.8f, 0.5f, 4.2f);
    const Vec3 mounts[4] = {
        {-0.8f, 0.3f, 1.35f}, {0.8f, 0.3f, 1.35f}, {-0.8f, 0.3f, -1.35f}, {0.8f, 0.3f, -1.35f}};
    for (const Vec3& m : mounts) {
        GameObject* w = GameObject::Create("Wheel");
        w->transform()->SetParent(car->transform(), false);
        w->transform()->SetLocalPosition(m);
        auto* wc = w->AddComponent<WheelCollider>();
        wc->radius = 0.35f;
        wheels.push_back(wc);
    }
    return car;
}

// Cars drive in circles; boxes stand in stacks of two. With `restless` nothing may fall asleep.
Scene Build(bool restless) {
    Scene s;
    s.engine = std::make_unique<Engine>();
    GameObject* ground = GameObject::Create("Ground");
    // A box 1 high centred at -0.5 has its top face at y = 0, the level the starting heights of
    // cars and boxes are set against.
    ground->transform()->SetPosition(Vec3(0, -0.5f, 0));
    ground->AddComponent<BoxCollider>()->size = Vec3(2000, 1, 2000);
    for (int i = 0; i < 50; ++i) {
        // Ten cars to a row, 40 apart: car 23 starts at x = -80, z = -120.
        MakeCar(Vec3(-200 + (i % 10) * 40.0f, 0.6f, -200 + (i / 10) * 40.0f), s.wheels);
    }
    for (std::size_t i = 0; i < s.wheels.size(); ++i) {
        WheelCollider* w = s.wheels[i];
        // Remainders 2 and 3 are the -z wheels, which drive; 0 and 1 are the +z wheels, which
        // steer. For car 3, wheels 12 and 13 steer while 14 and 15 drive. The steering angle stays
        // constant, which is what bends the path into a circle.
        if (i % 4 >= 2) w->motorTorque = 250;
        if (i % 4 < 2) w->steerAngle = 12;
    }
    for (int i = 0; i < 200; ++i) {
        const int column = i / 2;
        GameObject* box = GameObject::Create("Box");
        // Boxes 2k and 2k + 1 share a column, the odd one 1.01 higher. Boxes 74 and 75 are column
        // 37, at x = 114, z = 6, with centres at 0.5 and 1.51.
        box->transform()->SetPosition(
            Vec3(100 + (column % 10) * 2.0f, 0.5f + (i % 2) * 1.01f, (column / 10) * 2.0f));
        box->AddComponent<BoxCollider>();
        auto* rb = box->AddComponent<Rigidbody>();
        rb->mass = 50;
        // Boxes come to rest once stacked and could then sleep and cost next to nothing; a zero
        // threshold keeps them in the step's work.
        if (restless) rb->sleepThreshold = 0;
        s.boxes.push_back(rb);
    }
    for (int i = 0; i < 150; ++i) s.engine->Tick(0.02f);  // settle and get going
    return s;
}

void Step(benchmark::State& state, bool restless) {
    Scene s = Build(restless);
    PhysicsWorld& world = PhysicsWorld::Get();
    // Fetched after Build, which creates the engine. Calling the world directly leaves the
    // engine's other phases out of the time.
    for (auto _ : state) world.OnFixedStep();
    state.counters["bodies"] = static_cast<double>(world.bodyCount());
    state.counters["wheels"] = static_cast<double>(s.wheels.size());
}

void BM_PhysicsStep_50Cars200Boxes(benchmark::State& state) {
    Step(state, false);
}
void BM_PhysicsStep_50Cars200BoxesNeverSleeping(benchmark::State& state) {
    Step(state, true);
}

// The whole frame around it (fixed step plus the engine's own phases).
void BM_EngineTick_50Cars200Boxes(benchmark::State& state) {
    Scene s = Build(false);
    // A tick as long as the fixed step gives one physics step per iteration, so the difference
    // from the bare step is the engine's own share.
    for (auto _ : state) s.engine->Tick(0.02f);
}

}  // namespace

BENCHMARK(BM_PhysicsStep_50Cars200Boxes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PhysicsStep_50Cars200BoxesNeverSleeping)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EngineTick_50Cars200Boxes)->Unit(benchmark::kMicrosecond);
