#pragma once
// One of the city's own vehicle prefabs (assets/prefabs/city/vehicles) on a flat, wide ground, driven
// through the physics car's input the way the player's controls drive it.
#include <algorithm>
#include <cmath>
#include <string>

#include "platform/carkit/CarRig.h"
#include "platform/carkit/PhysicsCar.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Instantiate.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/data/SceneLoader.h"
#include "platform/kit/character/KitHealth.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"

namespace city_vehicle {

using namespace platform;

inline GameObject* Spawn(const std::string& prefab, Vec3 at, float yaw = 0) {
    GameObject* original = PrefabStore::Get().Load("prefabs/city/vehicles/" + prefab + ".json");
    return original ? Instantiate(original, at, QuatFromEuler({0, yaw, 0})) : nullptr;
}

struct CityCar {
    Engine engine;
    GameObject* go = nullptr;
    PhysicsCar* car = nullptr;
    Rigidbody* body = nullptr;
    KitHealth* health = nullptr;

    explicit CityCar(const std::string& prefab) {
        Log::SetConsole(false);
        car_rig::FlatGround(8000);
        go = Spawn(prefab, {0, 0.05f, 0});
        if (!go) return;
        car = go->GetComponent<PhysicsCar>();
        body = go->GetComponent<Rigidbody>();
        health = go->GetComponent<KitHealth>();
        Steps(50);  // settled on its springs
        // Taken over by a driver.
        car->canControl = true;
        car->StartEngine();
    }
    bool ok() const { return car && body && health; }

    void Steps(int n) {
        for (int i = 0; i < n; ++i) engine.Tick(0.02f);
    }
    void Input(float throttle, float brake, float steer, float handbrake = 0) {
        PhysicsCarInputs in;
        in.throttleInput = throttle;
        in.brakeInput = brake;
        in.steerInput = steer;
        in.handbrakeInput = handbrake;
        car->OverrideInputs(in);
    }
    float Kmh() const { return glm::length(body->velocity()) * 3.6f; }
    Vec3 Position() const { return go->transform()->position(); }
    // Tilt of the body from upright, degrees.
    float Tilt() const { return std::acos(std::clamp(go->transform()->up().y, -1.0f, 1.0f)) * kRad2Deg; }
    // Angle between the heading and the direction of travel, degrees.
    float BodySlip() const {
        const Vec3 v = body->velocity(), f = go->transform()->forward();
        const Vec2 v2(v.x, v.z), f2(f.x, f.z);
        if (glm::length(v2) < 1) return 0;
        return std::acos(std::clamp(glm::dot(glm::normalize(v2), glm::normalize(f2)), -1.0f, 1.0f)) *
               kRad2Deg;
    }
    // Full throttle until the speed is reached; false if it was not within the time.
    bool SpeedUpTo(float kmh, float seconds = 60) {
        for (int i = 0; Kmh() < kmh; ++i) {
            if (i * 0.02f > seconds) return false;
            Input(1, 0, 0);
            Steps(1);
        }
        return true;
    }
    // One step holding a speed, with the given steering.
    void Cruise(float kmh, float steer = 0) {
        Input(std::clamp((kmh - Kmh()) * 0.3f, 0.0f, 1.0f), 0, steer);
        Steps(1);
    }
};

}  // namespace city_vehicle
