// The whole headless frame of the main game at the highest quality level (full traffic and pedestrians)
// with the player wanted at five stars (police cars chasing, officers on foot) beside the same frame with
// no wanted level, the player moving round town in both.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "frame/menus/Settings.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/kit/character/KitCharacter.h"
#include "platform/kit/character/KitHealth.h"
#include "platform/physics/Rigidbody.h"
#include "police/PoliceCarSpawner.h"
#include "police/PoliceSpawner.h"
#include "police/WantedLevelManager.h"
#include "traffic/PopulationManager.h"

using namespace platform;

namespace {

// Round the middle of town along the centre lines at 14 m/s, as if driving.
struct Loop {
    std::vector<Vec3> corners{{-90, 0, -90}, {90, 0, -90}, {90, 0, 90}, {-90, 0, 90}};
    std::size_t leg = 0;
    float along = 0;
    void Step(Transform* player, float dt) {
        along += 14 * dt;
        float len = glm::length(corners[(leg + 1) % corners.size()] - corners[leg]);
        if (along > len) {
            along -= len;
            leg = (leg + 1) % corners.size();
        }
        const Vec3 from = corners[leg], to = corners[(leg + 1) % corners.size()];
        const Vec3 dir = glm::normalize(to - from);
        player->SetPositionAndRotation(from + dir * along + Vec3(0, 0.1f, 0),
                                       glm::quatLookAtRH(-dir, Vec3(0, 1, 0)));
    }
};

constexpr float kDt = 1.0f / 60;

void BM_MainGameFrameAtStars(benchmark::State& state) {
    const int stars = static_cast<int>(state.range(0));
    Log::SetConsole(false);
    game::Settings::GraphicsIndex = 3;
    auto engine = std::make_unique<Engine>();
    if (!engine->LoadSceneFileNow("scenes/MainGame.json", LoadSceneMode::Single)) {
        state.SkipWithError("MainGame did not load");
        return;
    }
    GameObject* player = engine->FindWithTag("Player");
    if (auto* body = player->GetComponent<Rigidbody>()) body->isKinematic = true;
    Loop loop;
    for (int i = 0; i < 60; ++i) {
        loop.Step(player->transform(), kDt);
        engine->Tick(kDt);
    }
    // The kills each star needs: twelve people run over make five stars.
    constexpr int kKillsFor[] = {0, 1, 3, 6, 9, 12};
    const int kills = kKillsFor[std::clamp(stars, 0, 5)];
    auto* people = engine->FindObjectOfType<game::PopulationManager>();
    int killed = 0;
    for (const Ref<KitHealth>& h : people ? people->Npc : std::vector<Ref<KitHealth>>{}) {
        if (killed >= kills) break;
        if (KitCharacter* c = h ? h->GetComponent<KitCharacter>() : nullptr; c && !c->IsDead) {
            c->KillCharacter();
            ++killed;
        }
    }
    // The police arrive.
    for (int i = 0; i < 10 * 60; ++i) {
        loop.Step(player->transform(), kDt);
        engine->Tick(kDt);
    }
    for (auto _ : state) {
        loop.Step(player->transform(), kDt);
        engine->Tick(kDt);
    }
    auto* wanted = game::WantedLevelManager::instance();
    auto* officers = game::PoliceSpawner::instance();
    auto* cars = engine->FindObjectOfType<game::PoliceCarSpawner>();
    state.counters["stars"] = wanted ? wanted->GetWantedStarSystem()->GetCurrentWantedStar() : -1;
    state.counters["police_cars"] = cars ? static_cast<double>(cars->policeCars.size()) : 0;
    state.counters["officers"] = officers ? officers->OfficerCount() : 0;
    state.counters["pedestrians"] = people ? static_cast<double>(people->Npc.size()) : 0;
    Log::SetConsole(true);
}
BENCHMARK(BM_MainGameFrameAtStars)->Arg(0)->Arg(5)->Unit(benchmark::kMillisecond)->Iterations(1800);

}  // namespace
