/*
 * Gives a driving test an engine that is stepped by hand in 0.02 s ticks, plus builders for the
 * player and vehicles placed in it. A test builds its actors and ticks, then sets VehicleToDrive,
 * calls DriveVehicle and ticks again until IsDriving holds. Nothing moves between ticks, so a
 * result is read only after enough of them. No scene file is loaded and no ground is made here.
 */
#pragma once
// A small world for the driving tests: a player character with the driving action, and cars or bikes
// with the marker transforms the entry and exit motions use.
#include <gtest/gtest.h>

#include <string>

#include "platform/carkit/CarRig.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/kit/character/Animator.h"
#include "platform/kit/character/KitCapsule.h"
#include "platform/kit/character/KitCharacter.h"
#include "platform/kit/character/KitHealth.h"
#include "platform/kit/character/KitRagdoll.h"
#include "platform/kit/vehicle/KitVehicle.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"
#include "support/TempDataDir.h"
#include "vehicles/DriveVehicles.h"

namespace vehicle_test {

using namespace platform;

class DrivingWorld : public ::testing::Test {
protected:
    // Declared before engine because members are destroyed in reverse order: the temporary
    // directory outlives the engine that runs on top of it.
    testing_support::TempDataDir data;
    Engine engine;

    void SetUp() override {
        Input::Reset();
        engine.Service<InputService>();
        // These three flags are static, so a value left by one test would carry into the next
        // within the same process.
        game::DriveVehicles::isAutoJobNotified = false;
        game::DriveVehicles::isBusJobNotified = false;
        game::DriveVehicles::IsFallImmunityEnabled = false;
    }
    void TearDown() override { Input::Reset(); }

    void Steps(int n) {
        for (int i = 0; i < n; ++i) engine.Tick(0.02f);
    }
    // The added half rounds to the nearest tick, since 0.02f is not exact: 0.5 s gives 25 ticks,
    // where plain truncation could lose one.
    void Run(float seconds) { Steps(static_cast<int>(seconds / 0.02f + 0.5f)); }

    game::DriveVehicles* MakePlayer(Vec3 at = {0, 0, -5}) {
        GameObject* go = GameObject::Create("Player");
        go->tag = "Player";
        go->transform()->SetPosition(at);
        auto* body = go->AddComponent<Rigidbody>();
        body->mass = 70;
        body->constraints = RigidbodyConstraints::FreezeRotation;
        auto* capsule = go->AddComponent<CapsuleCollider>();
        capsule->height = 1.8f;
        capsule->radius = 0.3f;
        // Half the height, so the capsule spans 0 to 1.8 above the transform and the player's
        // position is at the feet.
        capsule->center = Vec3(0, 0.9f, 0);
        go->AddComponent<KitCapsule>();
        go->AddComponent<KitHealth>();
        go->AddComponent<Animator>()->layerWeights = {1, 1, 1, 1};
        go->AddComponent<KitRagdoll>();
        go->AddComponent<KitCharacter>();
        return go->AddComponent<game::DriveVehicles>();
    }

    static Transform* Marker(GameObject* parent, const char* name, Vec3 local, Vec3 euler = Vec3(0)) {
        GameObject* m = GameObject::Create(name);
        m->transform()->SetParent(parent->transform(), false);
        m->transform()->SetLocalPosition(local);
        m->transform()->SetLocalEulerAngles(euler);
        return m->transform();
    }

    // A floating car body (no gravity, no wheels): it keeps whatever velocity a test gives it.
    template <class V = KitVehicle>
    V* MakeCar(const std::string& name, Vec3 at = {0, 1, 0}, bool door = true) {
        car_rig::CarParts p = car_rig::BuildBody(name, at, 0);
        p.body->useGravity = false;
        p.body->drag = 0;
        auto* v = p.root->template AddComponent<V>();
        v->doEnterAnimation = door;
        // The markers run inwards on the car's negative x side: start at -1.8, entry at -1.2, edge
        // at -0.7, seat at -0.4. All are local to the root, so they follow the car.
        v->startingLocation = Marker(p.root, "Start", {-1.8f, 0, 0.3f});
        v->entryposition = Marker(p.root, "Entry", {-1.2f, 0.2f, 0.3f});
        v->sitFeetOutCarPosition = Marker(p.root, "Edge", {-0.7f, 0.4f, 0.3f});
        v->exitPosition = Marker(p.root, "Exit", {-1.8f, 0, 0.3f}, {0, -90, 0});
        v->doorLeft = Marker(p.root, "DoorLeft", {-0.9f, 0.8f, 0.9f});
        v->InverseKinematicTargetPositions.PlayerLocation = Marker(p.root, "Seat", {-0.4f, 0.5f, 0.2f});
        v->CharacterExitingPosition = Vec3(-2.5f, 0, 0);
        return v;
    }

    // Brings the yaw into -180 to 180 so that a door's swing has a sign: 290 becomes -70.
    static float DoorYaw(const KitVehicle* v) {
        float y = v->doorLeft->localEulerAngles().y;
        return y > 180 ? y - 360 : y;
    }
};

}  // namespace vehicle_test
