// Traffic cost: AI cars (kit car controller on four wheel colliders, driven by the kit's AI along
// closed waypoint paths, with their obstacle rays), physics included, per 0.02 s fixed step.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "../tests/platform/carkit/CarRig.h"
#include "platform/core/Log.h"
#include "platform/kit/ai/KitVehicleAI.h"
#include "platform/kit/ai/KitWaypointPath.h"
#include "platform/kit/vehicle/KitVehicleCar.h"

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
