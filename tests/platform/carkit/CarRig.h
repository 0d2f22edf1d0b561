#pragma once
// The default test car and flat ground, shared by the handling scenarios and the vehicle benchmark:
// a 1400 kg saloon on four wheel colliders, rear-wheel drive, with the kit's default engine.
#include <string>

#include "platform/carkit/PhysicsCar.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/kit/ai/KitVehicleAI.h"
#include "platform/kit/vehicle/KitVehicleCar.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"

namespace car_rig {

using namespace platform;

// A static slab whose top face is at y = 0.
inline GameObject* FlatGround(float halfSize = 1500) {
    GameObject* g = GameObject::Create("Ground");
    g->transform()->SetPosition(Vec3(0, -0.5f, 0));
    g->AddComponent<BoxCollider>()->size = Vec3(2 * halfSize, 1, 2 * halfSize);
    return g;
}

struct CarParts {
    GameObject* root = nullptr;
    Rigidbody* body = nullptr;
    WheelCollider* wheels[4] = {};  // FL, FR, RL, RR
};

inline WheelCollider* AddWheel(GameObject* car, const char* name, Vec3 local) {
    GameObject* w = GameObject::Create(name);
    w->transform()->SetParent(car->transform(), false);
    w->transform()->SetLocalPosition(local);
    auto* wc = w->AddComponent<WheelCollider>();
    wc->radius = 0.34f;
    wc->suspensionDistance = 0.25f;
    wc->mass = 30;
    wc->suspensionSpring.spring = 55000;
    wc->suspensionSpring.damper = 4500;
    wc->forwardFriction = WheelFrictionCurve{0.25f, 1.25f, 0.9f, 1.0f, 1};
    wc->sidewaysFriction = WheelFrictionCurve{0.2f, 1.25f, 0.5f, 1.0f, 1};
    return wc;
}

// Builds the body and wheels; the caller adds the controller (PhysicsCar, KitVehicleCar...).
inline CarParts BuildBody(const std::string& name, Vec3 position, float yawDegrees = 0) {
    CarParts p;
    p.root = GameObject::Create(name);
    p.root->transform()->SetPositionAndRotation(position, QuatFromEuler({0, yawDegrees, 0}));
    auto* box = p.root->AddComponent<BoxCollider>();
    box->center = Vec3(0, 0.8f, 0);
    box->size = Vec3(1.8f, 0.9f, 4.3f);
    p.body = p.root->AddComponent<Rigidbody>();
    p.body->mass = 1400;
    p.body->angularDrag = 0.05f;
    p.body->maxAngularVelocity = 10;
    p.wheels[0] = AddWheel(p.root, "FL", {-0.8f, 0.55f, 1.35f});
    p.wheels[1] = AddWheel(p.root, "FR", {0.8f, 0.55f, 1.35f});
    p.wheels[2] = AddWheel(p.root, "RL", {-0.8f, 0.55f, -1.35f});
    p.wheels[3] = AddWheel(p.root, "RR", {0.8f, 0.55f, -1.35f});
    return p;
}

inline PhysicsCar* DefaultCar(const std::string& name, Vec3 position, float yawDegrees = 0) {
    CarParts p = BuildBody(name, position, yawDegrees);
    auto* car = p.root->AddComponent<PhysicsCar>();
    car->FrontLeftWheelCollider = p.wheels[0];
    car->FrontRightWheelCollider = p.wheels[1];
    car->RearLeftWheelCollider = p.wheels[2];
    car->RearRightWheelCollider = p.wheels[3];
    return car;
}

// The same body under the character kit's car and its AI driver (a traffic car), with no route yet.
inline KitVehicleAI* KitTrafficCar(const std::string& name, Vec3 position, float yawDegrees = 0) {
    CarParts p = BuildBody(name, position, yawDegrees);
    auto* car = p.root->AddComponent<KitVehicleCar>();
    car->FrontLeftWheel = p.wheels[0];
    car->FrontRightWheel = p.wheels[1];
    car->RearLeftWheel = p.wheels[2];
    car->RearRightWheel = p.wheels[3];
    car->VehicleEngine.MaxVelocity = 20;
    car->VehicleEngine.TorqueForce = 3000;
    auto* ai = p.root->AddComponent<KitVehicleAI>();
    ai->vehicle = car;
    return ai;
}

}  // namespace car_rig
