/*
 * Builds a drivable car from a root object with a body and a box collider, plus four child objects
 * with a wheel collider each. MakeCar returns a TestCar of plain pointers into those objects, so
 * it is usable only while they and their engine exist. Torques and steering angles stay on the
 * wheels until they are set again.
 */
#pragma once
// A 1,200 kg four-wheeled test car on wheel colliders.
#include <array>

#include "PhysicsFixture.h"
#include "platform/physics/WheelCollider.h"

namespace physics_test {

struct TestCar {
    GameObject* root = nullptr;
    Rigidbody* rb = nullptr;
    std::array<WheelCollider*, 4> wheels{};  // front left, front right, rear left, rear right

    Vec3 velocity() const { return rb->velocity(); }
    float forwardSpeed() const { return glm::dot(rb->velocity(), root->transform()->forward()); }
    // The torque goes to each rear wheel and is not shared out: Drive(600) puts 600 on both.
    void Drive(float rearTorque) { wheels[2]->motorTorque = wheels[3]->motorTorque = rearTorque; }
    void Brake(float torque) {
        for (auto* w : wheels) w->brakeTorque = torque;
    }
    void Steer(float degrees) { wheels[0]->steerAngle = wheels[1]->steerAngle = degrees; }
};

inline TestCar MakeCar(const Vec3& position, const std::string& name = "Car") {
    TestCar car;
    car.root = GameObject::Create(name);
    car.root->transform()->SetPosition(position);
    car.rb = car.root->AddComponent<Rigidbody>();
    car.rb->mass = 1200;
    car.rb->SetCenterOfMass(Vec3(0, 0, 0));  // low, as in a real car
    auto* body = car.root->AddComponent<BoxCollider>();
    body->center = Vec3(0, 0.3f, 0);
    // Around the centre at y = 0.3 the box spans 0.05 to 0.55, which encloses the wheel mounts at
    // 0.3.
    body->size = Vec3(1.8f, 0.5f, 4.2f);
    // Suspension mounts inside the body, as on a real car.
    const Vec3 at[4] = {
        {-0.8f, 0.3f, 1.35f}, {0.8f, 0.3f, 1.35f}, {-0.8f, 0.3f, -1.35f}, {0.8f, 0.3f, -1.35f}};
    const char* names[4] = {"WheelFL", "WheelFR", "WheelRL", "WheelRR"};
    for (int i = 0; i < 4; ++i) {
        GameObject* w = GameObject::Create(names[i]);
        w->transform()->SetParent(car.root->transform(), false);
        w->transform()->SetLocalPosition(at[i]);
        auto* wc = w->AddComponent<WheelCollider>();
        wc->radius = 0.35f;
        wc->suspensionDistance = 0.3f;
        // The order of at and names must match the index meaning in TestCar::wheels, since Drive
        // and Steer pick wheels by number.
        car.wheels[static_cast<std::size_t>(i)] = wc;
    }
    return car;
}

}  // namespace physics_test
