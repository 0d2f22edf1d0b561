// The arenas in the main game, headless at the lowest quality level (the least traffic round them): the
// whole frame with a football match running (ball, two police cars and the player's car in play) beside
// the same frame with the player's car parked on the pitch and no match, and the whole frame with the
// zombie arena full (twelve zombies at the player, who shoots the nearest every 0.3 s) beside the player
// standing in the empty arena.
#include <benchmark/benchmark.h>

#include <memory>

#include "arenas/football/FootBallMission.h"
#include "arenas/zombie/HandleZombies.h"
#include "arenas/zombie/ZombieArena.h"
#include "frame/menus/Settings.h"
#include "platform/carkit/PhysicsCar.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Instantiate.h"
#include "platform/core/Log.h"
#include "platform/data/SceneLoader.h"
#include "platform/kit/character/KitHealth.h"
#include "platform/kit/vehicle/KitVehicle.h"
#include "platform/kit/weapons/KitInventory.h"
#include "vehicles/DriveVehicles.h"

using namespace platform;

namespace {

constexpr float kDt = 1.0f / 60;

std::unique_ptr<Engine> MainGame(benchmark::State& state) {
    Log::SetConsole(false);
    game::Settings::GraphicsIndex = 0;
    auto engine = std::make_unique<Engine>();
    if (!engine->LoadSceneFileNow("scenes/MainGame.json", LoadSceneMode::Single)) {
        state.SkipWithError("MainGame did not load");
        return nullptr;
    }
    return engine;
}

void Ticks(Engine& engine, float seconds) {
    for (int i = 0; i < static_cast<int>(seconds / kDt); ++i) engine.Tick(kDt);
}

void BM_FootballMatchFrame(benchmark::State& state) {
    const bool match = state.range(0) != 0;
    auto engine = MainGame(state);
    if (!engine) return;
    auto* mission = engine->FindObjectOfType<game::FootBallMission>();
    GameObject* player = engine->FindWithTag("Player");
    auto* drive = player ? player->GetComponent<game::DriveVehicles>() : nullptr;
    GameObject* carPrefab = PrefabStore::Get().Load("prefabs/city/vehicles/Hatchback.json");
    if (!mission || !drive || !carPrefab || mission->spawnCarPosition.empty()) {
        state.SkipWithError("no football ground, player or car");
        return;
    }
    const Transform* kickOff = mission->spawnCarPosition.front().get();
    GameObject* car = Instantiate(carPrefab, kickOff->position(), kickOff->rotation());
    drive->VehicleToDrive = car->GetComponent<KitVehicle>();
    drive->IsDriving = true;
    player->transform()->SetPosition(kickOff->position() + Vec3(0, 0.5f, 0));
    Ticks(*engine, 1);
    if (match) {
        mission->OnMissionAccept();
        Ticks(*engine, 4);  // through the countdown, the police on the ball
    }
    for (auto _ : state) engine->Tick(kDt);
    state.counters["police_cars"] = static_cast<double>(mission->AiControllers.size() * (match ? 1 : 0));
    state.counters["goals"] = mission->PlayerScore + mission->policeScore;
    Log::SetConsole(true);
}
BENCHMARK(BM_FootballMatchFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1200);

void BM_ZombieArenaFrame(benchmark::State& state) {
    const bool fight = state.range(0) != 0;
    auto engine = MainGame(state);
    if (!engine) return;
    game::ZombieArena* arena = game::ZombieArena::instance();
    GameObject* player = engine->FindWithTag("Player");
    if (!player || !arena->CharacterInsideArena) {
        state.SkipWithError("no arena or player");
        return;
    }
    auto* health = player->GetComponent<KitHealth>();
    auto* inventory = player->GetComponent<KitInventory>();
    Ticks(*engine, 1);
    if (fight) {
        arena->StartZombieArena();
        Ticks(*engine, 2.4f + 12.5f);  // the countdown and the twelve slots filled
    } else {
        player->transform()->SetPosition(arena->CharacterInsideArena->position());
    }
    float shot = 0;
    for (auto _ : state) {
        if (health) health->Health = health->MaxHealth;  // the fight goes on as long as the benchmark
        shot += kDt;
        if (fight && shot > 0.3f && inventory) {
            inventory->UseItemInHand();
            shot = 0;
        }
        engine->Tick(kDt);
    }
    state.counters["zombies"] = arena->LiveZombies();
    Log::SetConsole(true);
}
BENCHMARK(BM_ZombieArenaFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1200);

}  // namespace
