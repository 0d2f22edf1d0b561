#pragma once
// A small world for the police: flat ground on the ground layer, the player on foot with the driving
// action and a camera behind it looking north (+z), the cash, and one object with the wanted level, the
// officers' spawner and the police cars' spawner, using the game's own officer and police car prefabs.
// The police cars' spawn points are a ring of four at 60 m: behind, to either side, and 80 m behind.
#include <gtest/gtest.h>

#include <string>

#include "economy/Currency.h"
#include "platform/core/Instantiate.h"
#include "platform/data/SceneLoader.h"
#include "platform/kit/ai/KitPatrolAI.h"
#include "platform/render/Camera.h"
#include "police/PoliceCarSpawner.h"
#include "police/PoliceSpawner.h"
#include "police/WantedLevelManager.h"
#include "vehicles/VehicleFixture.h"

namespace police_test {

using namespace platform;

constexpr int kGroundLayer = 9;
constexpr int kSpawnBlockers = ~((1 << 2) | (1 << kGroundLayer));

class PoliceWorld : public vehicle_test::DrivingWorld {
protected:
    GameObject* player = nullptr;
    game::DriveVehicles* drive = nullptr;
    Camera* camera = nullptr;
    game::Currency* currency = nullptr;
    game::WantedLevelManager* manager = nullptr;
    game::PoliceSpawner* officers = nullptr;
    game::PoliceCarSpawner* cars = nullptr;
    std::vector<Vec3> ring{{0, 0, -60}, {60, 0, 0}, {-60, 0, 0}, {0, 0, -80}};

    void SetUp() override {
        DrivingWorld::SetUp();
        game::PoliceCarSpawner::OnArrested.RemoveAllListeners();
        GameObject* ground = GameObject::Create("Ground");
        ground->layer = kGroundLayer;
        ground->transform()->SetPosition({0, -0.5f, 0});
        ground->AddComponent<BoxCollider>()->size = {2000, 1, 2000};

        drive = MakePlayer({0, 0.05f, 0});
        player = drive->gameObject();
        GameObject* cam = GameObject::Create("MainCamera");
        cam->tag = "MainCamera";
        cam->transform()->SetParent(player->transform(), false);
        cam->transform()->SetLocalPosition({0, 2, -4});
        camera = cam->AddComponent<Camera>();

        currency = GameObject::Create("Currency")->AddComponent<game::Currency>();

        GameObject* police = GameObject::Create("Police");
        manager = police->AddComponent<game::WantedLevelManager>();
        officers = police->AddComponent<game::PoliceSpawner>();
        cars = police->AddComponent<game::PoliceCarSpawner>();
        manager->_carSpawner = cars;
        manager->_policeSpawner = officers;

        officers->PlayerPosition = player;
        officers->PoliceNpc = Prefab("prefabs/city/police/PoliceOfficer.json")->GetComponent<KitPatrolAI>();
        officers->NotLayerSpawnOnLayer = kSpawnBlockers;
        officers->spawnPositionRadius = 1.2f;
        officers->playerPoliceSpawnAreaSize = {35, 0.3f, 35};

        cars->carPrefab = Prefab("prefabs/city/police/PoliceChaseCar.json");
        cars->CharacterCheck.layers = kSpawnBlockers;
        cars->CharacterCheck.size = {2.6f, 1.6f, 5.4f};
        cars->valueSpawnY = 0.4f;
        GameObject* origin = GameObject::Create("PoliceCarSpawns");
        origin->transform()->SetParent(police->transform(), false);
        cars->spawnPositionOrigin = origin->transform();
        for (std::size_t i = 0; i < ring.size(); ++i) {
            GameObject* p = GameObject::Create("Spawn_" + std::to_string(i + 1));
            p->transform()->SetParent(origin->transform(), false);
            p->transform()->SetLocalPosition(ring[i]);
            cars->spawnTransform.emplace_back(p->transform());
        }
        Steps(2);
    }
    void TearDown() override {
        game::PoliceCarSpawner::OnArrested.RemoveAllListeners();
        DrivingWorld::TearDown();
    }

    static GameObject* Prefab(const std::string& path) {
        GameObject* t = PrefabStore::Get().Load(path);
        EXPECT_NE(t, nullptr) << path;
        return t;
    }

    // A person who can die: character, health and capsule, standing at `at`.
    KitCharacter* Person(const std::string& name, Vec3 at) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPosition(at);
        go->AddComponent<Rigidbody>()->mass = 70;
        auto* capsule = go->AddComponent<CapsuleCollider>();
        capsule->height = 1.8f;
        capsule->center = {0, 0.9f, 0};
        go->AddComponent<KitHealth>();
        return go->AddComponent<KitCharacter>();
    }

    // Kills people near nobody until the crime count reaches `kills`.
    void Kill(int kills) {
        for (int i = 0; i < kills; ++i)
            Person("Victim", {200.0f + 3.0f * static_cast<float>(i), 0.05f, 200})->KillCharacter();
    }
    int Stars() const { return manager->GetWantedStarSystem()->GetCurrentWantedStar(); }
    int Officers() const { return officers->OfficerCount(); }
};

}  // namespace police_test
