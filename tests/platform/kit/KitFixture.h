/*
 * Gives a test its own engine with a flat ground box and clears the static input state before and
 * after it. Tests place characters and waypoint paths through the helpers, then use Run to step
 * simulated time before checking the outcome.
 */
#pragma once
// Small worlds for the character kit tests: a ground plane, characters, paths.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/kit/ai/KitWaypointPath.h"
#include "platform/kit/character/KitCharacter.h"
#include "platform/kit/character/KitHealth.h"
#include "platform/kit/character/KitInput.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"

namespace kit_test {

using namespace platform;

class KitWorld : public ::testing::Test {
protected:
    Engine engine;

    void SetUp() override {
        Input::Reset();
        engine.Service<InputService>();
        GameObject* ground = GameObject::Create("Ground");
        auto* box = ground->AddComponent<BoxCollider>();
        box->size = Vec3(400, 1, 400);
        // Half the box's one-metre thickness down, so its top face lies at y = 0.
        box->center = Vec3(0, -0.5f, 0);
    }
    void TearDown() override { Input::Reset(); }

    void Run(float seconds) {
        // Adding 0.5 rounds to the nearest step: 0.1 s gives about 5.5, cut to 5 ticks, even when
        // the float division lands just under 5.
        for (int i = 0, n = static_cast<int>(seconds / 0.02f + 0.5f); i < n; ++i) engine.Tick(0.02f);
    }

    template <class C = KitCharacter>
    C* MakeCharacter(const std::string& name, Vec3 at, const std::string& tag = "Untagged") {
        GameObject* go = GameObject::Create(name);
        go->tag = tag;
        go->transform()->SetPosition(at);
        // Health goes on first, so it is already there when C is added.
        go->AddComponent<KitHealth>();
        return go->AddComponent<C>();
    }

    KitWaypointPath* MakePath(const std::vector<Vec3>& points) {
        GameObject* root = GameObject::Create("Path");
        for (std::size_t i = 0; i < points.size(); ++i) {
            GameObject* wp = GameObject::Create("WP" + std::to_string(i));
            wp->transform()->SetParent(root->transform(), false);
            wp->transform()->SetLocalPosition(points[i]);
        }
        // Added last, once the waypoint children are in place.
        return root->AddComponent<KitWaypointPath>();
    }

    static float Flat(Vec3 a, Vec3 b) {
        a.y = b.y = 0;
        return glm::length(a - b);
    }
};

}  // namespace kit_test
