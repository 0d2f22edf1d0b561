/*
 * Provides the fixture on which the physics tests build their scenes, and a component that records
 * the contact reports its object receives. Tests create objects through the helpers, attach
 * recorders where needed and call Step to advance the engine. Several recorders can share one log,
 * which then shows the order of reports across objects.
 */
#pragma once
// Small scenes for the physics tests: a ground, boxes, balls, and a recorder of contact reports.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace physics_test {

using namespace platform;

// Writes "<receiver> <event> <other>" lines into a shared log.
class ContactRecorder : public Component {
public:
    // Not owned, and must outlive the recorder's use of it. While null no lines are written, but
    // collisions are still collected.
    std::vector<std::string>* log = nullptr;
    std::vector<Collision> collisions;
    Vec3 velocityBeforeStep{0, 0, 0};
    Vec3 velocityAtEnter{0, 0, 0};
    Vec3 velocityBeforeEnter{0, 0, 0};

    // Keeps the velocity from before the impact, because by the time OnCollisionEnter runs the
    // body may already have its new one.
    void FixedUpdate() override {
        if (auto* rb = GetComponent<Rigidbody>()) velocityBeforeStep = rb->velocity();
    }
    void OnTriggerEnter(Collider& other) override { Write("enter", other); }
    void OnTriggerStay(Collider& other) override { Write("stay", other); }
    void OnTriggerExit(Collider& other) override { Write("exit", other); }
    void OnCollisionEnter(const Collision& c) override {
        collisions.push_back(c);
        if (auto* rb = GetComponent<Rigidbody>()) {
            velocityAtEnter = rb->velocity();
            // Each new collision overwrites both velocities while the collisions list keeps
            // growing, so they belong to its last entry only.
            velocityBeforeEnter = velocityBeforeStep;
        }
        if (log) log->push_back(gameObject()->name + " collide " + c.gameObject->name);
    }

private:
    void Write(const char* what, Collider& other) {
        if (log) log->push_back(gameObject()->name + " " + what + " " + other.gameObject()->name);
    }
};

class PhysicsTest : public ::testing::Test {
protected:
    Engine engine;

    // These settings are static and outlive the engine, so a test that changes gravity or layers
    // would otherwise affect the next.
    void TearDown() override {
        Physics::ResetLayerCollisionMatrix();
        Physics::gravity = Vec3(0, -9.81f, 0);
        Physics::queriesHitTriggers = true;
        LayerMask::ResetNames();
    }

    // Each tick is 0.02 s, so Step(100) advances 2 s.
    void Step(int steps = 1) {
        for (int i = 0; i < steps; ++i) engine.Tick(0.02f);
    }

    // A static slab whose top face is at y = 0.
    GameObject* Ground(float halfSize = 100) {
        GameObject* g = GameObject::Create("Ground");
        g->transform()->SetPosition(Vec3(0, -0.5f, 0));
        auto* box = g->AddComponent<BoxCollider>();
        box->size = Vec3(2 * halfSize, 1, 2 * halfSize);
        return g;
    }

    // Size is the full edge length: 2 around x = 0 spans -1 to 1. A mass of 0 or less adds no
    // Rigidbody, which leaves the box static and makes GetComponent<Rigidbody>() find nothing.
    GameObject* Box(const std::string& name, const Vec3& pos, const Vec3& size, float mass) {
        GameObject* g = GameObject::Create(name);
        g->transform()->SetPosition(pos);
        g->AddComponent<BoxCollider>()->size = size;
        if (mass > 0) g->AddComponent<Rigidbody>()->mass = mass;
        return g;
    }

    // Follows the same mass rule as Box, but takes a radius instead of a full size.
    GameObject* Ball(const std::string& name, const Vec3& pos, float radius, float mass) {
        GameObject* g = GameObject::Create(name);
        g->transform()->SetPosition(pos);
        g->AddComponent<SphereCollider>()->radius = radius;
        if (mass > 0) g->AddComponent<Rigidbody>()->mass = mass;
        return g;
    }
};

}  // namespace physics_test
