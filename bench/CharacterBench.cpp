// Pedestrians walking their paths and zombies chasing the player: AI plus character physics per frame.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/kit/ai/KitCharacterAI.h"
#include "platform/kit/ai/KitWaypointPath.h"
#include "platform/kit/ai/KitZombieAI.h"
#include "platform/kit/character/KitCharacter.h"
#include "platform/kit/character/KitHealth.h"
#include "platform/physics/BoxCollider.h"

using namespace platform;

namespace {

KitCharacter* Spawn(const std::string& name, Vec3 at, const std::string& tag = "Untagged") {
    GameObject* go = GameObject::Create(name);
    go->tag = tag;
    go->transform()->SetPosition(at);
    go->AddComponent<KitHealth>();
    return go->AddComponent<KitCharacter>();
}

// 200 pedestrians on 20 looping square paths of a city block, 12 zombies after a player in the middle.
void BM_PedestriansAndZombies(benchmark::State& state) {
    Log::SetConsole(false);
    Engine engine;
    GameObject* ground = GameObject::Create("Ground");
    auto* box = ground->AddComponent<BoxCollider>();
    box->size = Vec3(1000, 1, 1000);
    box->center = Vec3(0, -0.5f, 0);
    Spawn("Player", Vec3(0, 0.02f, 0), "Player");

    const int pedestrians = 200;
    for (int p = 0; p < 20; ++p) {
        GameObject* root = GameObject::Create("Path" + std::to_string(p));
        const float ox = static_cast<float>(p % 5) * 60 - 150, oz = static_cast<float>(p / 5) * 60 - 120;
        const Vec3 corners[] = {{0, 0, 0}, {40, 0, 0}, {40, 0, 40}, {0, 0, 40}};
        for (int i = 0; i < 4; ++i) {
            GameObject* wp = GameObject::Create("WP");
            wp->transform()->SetParent(root->transform(), false);
            wp->transform()->SetLocalPosition(Vec3(ox, 0, oz) + corners[i]);
        }
        auto* path = root->AddComponent<KitWaypointPath>();
        path->loop = true;
        for (int k = 0; k < pedestrians / 20; ++k) {
            const float t = static_cast<float>(k) * 16.0f;  // spread round the 160 m loop
            const int side = static_cast<int>(t / 40);
            const Vec3 a = corners[side], b = corners[(side + 1) % 4];
            const Vec3 at = Vec3(ox, 0.02f, oz) + a + (b - a) * ((t - 40.0f * side) / 40.0f);
            KitCharacter* c = Spawn("Pedestrian", at);
            auto* brain = c->gameObject()->AddComponent<KitCharacterAI>();
            brain->waypointPath = path;
            brain->currentWaypoint = (side + 1) % 4;
        }
    }
    for (int z = 0; z < 12; ++z) {
        const float angle = static_cast<float>(z) * 0.5236f;
        KitCharacter* c = Spawn("Zombie", Vec3(std::cos(angle) * 25, 0.02f, std::sin(angle) * 25));
        auto* brain = c->gameObject()->AddComponent<KitZombieAI>();
        brain->ShouldPlayerAttack = true;
        brain->AttackDamage = 0;  // the player must outlive the run
    }
    for (int i = 0; i < 50; ++i) engine.Tick(0.02f);  // settle on the ground, first target checks
    // One fixed step per frame (0.02 s): every character's physics and brain run every frame.
    for (auto _ : state) engine.Tick(0.02f);
    state.counters["characters"] = pedestrians + 12;
}
BENCHMARK(BM_PedestriansAndZombies)->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace
