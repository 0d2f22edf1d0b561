// Vehicle costs per 0.02 s fixed step.
// - One city car (the hatchback prefab under the physics car: suspension, tyre slip curves solved with the
//   body, drive, brakes, the stability aid) beside Bullet's own btRaycastVehicle with the same mass, box
//   and four wheels (a raycast suspension and a friction impulse, no slip model), in one run.
// - Traffic: AI cars (kit car controller on four wheel colliders, driven by the kit's AI along closed
//   waypoint paths, with their obstacle rays), physics included.
#include <BulletDynamics/Vehicle/btRaycastVehicle.h>
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <memory>
#include <string>

#include "../tests/platform/carkit/CarRig.h"
#include "platform/carkit/PhysicsCar.h"
#include "platform/core/Instantiate.h"
#include "platform/core/Log.h"
#include "platform/data/SceneLoader.h"
#include "platform/kit/ai/KitVehicleAI.h"
#include "platform/kit/ai/KitWaypointPath.h"
#include "platform/kit/vehicle/KitVehicleCar.h"
#include "platform/physics/PhysicsWorld.h"

using namespace platform;

namespace {

KitWaypointPath* OvalPath(Vec3 centre, int index) {
    GameObject* go = GameObject::Create("Path " + std::to_string(index));
    for (int i = 0; i < 20; ++i) {
        const float a = 6.2831853f * static_cast<float>(i) / 20.0f;
        GameObject* wp = GameObject::Create("Waypoint " + std::to_string(i));
        wp->transform()->SetParent(go->transform(), false);
        wp->transform()->SetPosition(centre + Vec3(80 * std::sin(a), 0, 50 * std::cos(a)));
    }
    auto* path = go->AddComponent<KitWaypointPath>();
    path->loop = true;
    path->RefreshWaypoints();
    return path;
}

void AddTrafficCar(KitWaypointPath* path, int waypoint, int index) {
    const Vec3 at = path->GetWaypointPosition(waypoint);
    const Vec3 next = path->GetWaypointPosition((waypoint + 1) % path->WaypointCount());
    const float yaw = std::atan2(next.x - at.x, next.z - at.z) * kRad2Deg;
    car_rig::CarParts p = car_rig::BuildBody("Traffic " + std::to_string(index), at + Vec3(0, 0.3f, 0), yaw);
    auto* car = p.root->AddComponent<KitVehicleCar>();
    car->FrontLeftWheel = p.wheels[0];
    car->FrontRightWheel = p.wheels[1];
    car->RearLeftWheel = p.wheels[2];
    car->RearRightWheel = p.wheels[3];
    car->VehicleEngine.TorqueForce = 3000;
    auto* ai = p.root->AddComponent<KitVehicleAI>();
    ai->vehicle = car;
    ai->WaypointPath = path;
    ai->CurrentWaypoint = waypoint;
    ai->VehicleSpeed = 12;
    ai->PlanRouteToCurrentWaypoint();
}

}  // namespace

static void BM_ThirtyAiCarsPerFixedStep(benchmark::State& state) {
    Log::SetConsole(false);
    Engine engine;
    car_rig::FlatGround(1000);
    const int cars = static_cast<int>(state.range(0));
    const int perPath = 6;
    int made = 0;
    for (int path = 0; made < cars; ++path) {
        KitWaypointPath* p = OvalPath(Vec3(-600.0f + 250.0f * static_cast<float>(path % 5), 0,
                                           -300.0f + 250.0f * static_cast<float>(path / 5)),
                                      path);
        for (int k = 0; k < perPath && made < cars; ++k) AddTrafficCar(p, k * 20 / perPath, made++);
    }
    for (int i = 0; i < 250; ++i) engine.Tick(0.02f);  // under way
    for (auto _ : state) engine.Tick(0.02f);           // one frame = one fixed step
    // Shown so a run where the traffic had stalled cannot pass for a fast one.
    float speed = 0;
    for (KitVehicleCar* c : engine.FindObjectsOfType<KitVehicleCar>()) speed += c->ForwardSpeed();
    state.counters["cars"] = cars;
    state.counters["meanSpeed_mps"] = speed / static_cast<float>(cars);
}
BENCHMARK(BM_ThirtyAiCarsPerFixedStep)->Arg(30)->Unit(benchmark::kMicrosecond);

namespace {

// Throttle and a weaving steer, the same for both cars, so they keep moving and turning.
float SteerAt(int step) {
    return 0.6f * std::sin(static_cast<float>(step) * 0.02f);
}

}  // namespace

static void BM_OneCityCarStep_OurWheelModel(benchmark::State& state) {
    Log::SetConsole(false);
    Engine engine;
    car_rig::FlatGround(5000);
    GameObject* go = Instantiate(PrefabStore::Get().Load("prefabs/city/vehicles/Hatchback.json"),
                                 Vec3(0, 0.05f, 0), Quat(1, 0, 0, 0));
    auto* car = go->GetComponent<PhysicsCar>();
    car->canControl = true;
    car->StartEngine();
    PhysicsCarInputs in;
    in.throttleInput = 0.4f;
    int step = 0;
    for (; step < 250; ++step) {
        in.steerInput = SteerAt(step);
        car->OverrideInputs(in);
        engine.Tick(0.02f);
    }
    PhysicsWorld& world = PhysicsWorld::Get();
    // The car's own step and the physics step it drives (what a frame's fixed step costs for it).
    for (auto _ : state) {
        in.steerInput = SteerAt(step++);
        car->OverrideInputs(in);
        car->FixedUpdate();
        world.OnFixedStep();
    }
    state.counters["kmh"] = car->speed();
}
BENCHMARK(BM_OneCityCarStep_OurWheelModel)->Unit(benchmark::kMicrosecond);

static void BM_OneCityCarStep_BulletRaycastVehicle(benchmark::State& state) {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher(&config);
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &config);
    world.setGravity(btVector3(0, -9.81f, 0));
    world.getSolverInfo().m_numIterations = 6;  // as our world

    // Bullet's rays lose precision on a box as large as our ground; its plane is the usual ground.
    btStaticPlaneShape groundShape(btVector3(0, 1, 0), 0);
    btRigidBody ground(btRigidBody::btRigidBodyConstructionInfo(0, nullptr, &groundShape));
    world.addRigidBody(&ground);

    // The hatchback: 1100 kg, its 1.7 x 1.3 x 3.8 m box, the centre of mass 0.5 m up.
    const float mass = 1100;
    btBoxShape box(btVector3(0.85f, 0.65f, 1.9f));
    btCompoundShape chassisShape;
    chassisShape.addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(0, 0.5f, 0)), &box);
    btVector3 inertia;
    chassisShape.calculateLocalInertia(mass, inertia);
    btDefaultMotionState motion(btTransform(btQuaternion::getIdentity(), btVector3(0, 0.5f, 0)));
    btRigidBody chassis(btRigidBody::btRigidBodyConstructionInfo(mass, &motion, &chassisShape, inertia));
    chassis.setActivationState(DISABLE_DEACTIVATION);
    world.addRigidBody(&chassis);

    btRaycastVehicle::btVehicleTuning tuning;
    tuning.m_suspensionStiffness = 20;
    tuning.m_suspensionDamping = 2.3f;
    tuning.m_suspensionCompression = 4.4f;
    tuning.m_frictionSlip = 1.0f;
    tuning.m_maxSuspensionForce = 60000;
    btDefaultVehicleRaycaster raycaster(&world);
    btRaycastVehicle vehicle(tuning, &chassis, &raycaster);
    vehicle.setCoordinateSystem(0, 1, 2);
    world.addAction(&vehicle);
    const btVector3 down(0, -1, 0), axle(-1, 0, 0);
    for (int i = 0; i < 4; ++i) {
        const float x = (i % 2 == 0) ? -0.725f : 0.725f;
        const float z = i < 2 ? 1.2f : -1.2f;
        vehicle.addWheel(btVector3(x, 0, z), down, axle, 0.3f, 0.32f, tuning, i < 2);
    }
    int step = 0;
    auto drive = [&] {
        const float steer = SteerAt(step++) * 0.5f;
        vehicle.setSteeringValue(steer, 0);
        vehicle.setSteeringValue(steer, 1);
        const float force = vehicle.getCurrentSpeedKmHour() < 50 ? 900.0f : 0.0f;  // cruising as ours does
        vehicle.applyEngineForce(force, 2);
        vehicle.applyEngineForce(force, 3);
        world.stepSimulation(0.02f, 0, 0.02f);
    };
    for (int i = 0; i < 250; ++i) drive();
    for (auto _ : state) drive();
    state.counters["kmh"] = vehicle.getCurrentSpeedKmHour();
    world.removeAction(&vehicle);
    world.removeRigidBody(&chassis);
    world.removeRigidBody(&ground);
}
BENCHMARK(BM_OneCityCarStep_BulletRaycastVehicle)->Unit(benchmark::kMicrosecond);
