#pragma once
// Small worlds for the traffic tests: flat ground, a player, straight waypoint paths with numbered
// waypoints, still car templates (health, repair, hand-over and an AI driver with nothing to drive, so
// that cars stay where they are placed) and driving ones (the kit's car on wheels, which the AI drives).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame/menus/Settings.h"
#include "platform/carkit/CarRig.h"
#include "platform/carkit/PhysicsCar.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/kit/ai/KitVehicleAI.h"
#include "platform/kit/ai/KitWaypointPath.h"
#include "platform/kit/character/KitHealth.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "vehicles/CarTransitionSetup.h"
#include "vehicles/Repair_Vehicle.h"

namespace traffic_test {

using namespace platform;

inline constexpr int kCarLayer = 8;

class TrafficWorld : public ::testing::Test {
protected:
    Engine engine;
    GameObject* player = nullptr;

    void SetUp() override {
        game::Settings::GraphicsIndex = -1;
        GameObject* ground = GameObject::Create("Ground");
        auto* box = ground->AddComponent<BoxCollider>();
        box->size = Vec3(2000, 1, 2000);
        box->center = Vec3(0, -0.5f, 0);
        player = GameObject::Create("Player");
        player->tag = "Player";
    }
    void TearDown() override { game::Settings::GraphicsIndex = -1; }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Tick(0.02f);
    }
    void Run(float seconds) { Frames(static_cast<int>(seconds / 0.02f + 0.5f)); }

    void PlacePlayer(Vec3 at, float yaw = 0) {
        player->transform()->SetPositionAndRotation(at, QuatFromEuler({0, yaw, 0}));
    }

    // Waypoints "Waypoint 0".. at the given points.
    KitWaypointPath* MakePath(const std::string& name, const std::vector<Vec3>& points, bool loop = false) {
        GameObject* root = GameObject::Create(name);
        for (std::size_t i = 0; i < points.size(); ++i) {
            GameObject* wp = GameObject::Create("Waypoint " + std::to_string(i));
            wp->transform()->SetParent(root->transform(), false);
            wp->transform()->SetLocalPosition(points[i]);
        }
        auto* path = root->AddComponent<KitWaypointPath>();
        path->loop = loop;
        path->RefreshWaypoints();
        return path;
    }
    // n waypoints every `step` metres north from `from`.
    KitWaypointPath* StraightPath(const std::string& name, Vec3 from, int n, float step = 10) {
        std::vector<Vec3> pts;
        for (int i = 0; i < n; ++i) pts.push_back(from + Vec3(0, 0, step * static_cast<float>(i)));
        return MakePath(name, pts);
    }

    // An inactive car template on the car layer.
    KitVehicleAI* MakeCarTemplate(const std::string& name) {
        GameObject* go = GameObject::Create(name);
        go->layer = kCarLayer;
        auto* box = go->AddComponent<BoxCollider>();
        box->center = Vec3(0, 0.8f, 0);
        box->size = Vec3(1.8f, 1.2f, 4.3f);
        auto* body = go->AddComponent<Rigidbody>();
        body->mass = 1200;
        body->useGravity = false;
        body->isKinematic = true;
        go->AddComponent<KitHealth>()->SetMaxHealth(100);
        auto* physics = go->AddComponent<PhysicsCar>();
        physics->SetEnabled(false);
        go->AddComponent<game::CarTransitionSetup>();
        go->AddComponent<game::Repair_Vehicle>();
        auto* ai = go->AddComponent<KitVehicleAI>();
        go->SetActive(false);
        return ai;
    }
    // An inactive car template that drives: the kit's car on four wheels, its AI at the wheel. It is
    // built out of the way, since its body is in the world until it is switched off.
    KitVehicleAI* MakeDrivingTemplate(const std::string& name) {
        KitVehicleAI* ai = car_rig::KitTrafficCar(name, Vec3(0, 0.3f, -900));
        ai->gameObject()->layer = kCarLayer;
        ai->gameObject()->SetActive(false);
        return ai;
    }
    std::vector<Ref<KitVehicleAI>> Templates(int n) {
        std::vector<Ref<KitVehicleAI>> out;
        for (int i = 0; i < n; ++i) out.emplace_back(MakeCarTemplate("Car" + std::to_string(i)));
        return out;
    }
};

}  // namespace traffic_test
