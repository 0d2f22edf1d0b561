/*
 * Populates the walking paths once and from then on manages only visibility. Start settles the
 * count per path and hands evenly stepped waypoints to SpawnNpc, which clones a random template,
 * wires its damage event to its brain and records its health component in Npc. NpcChecking then
 * runs as a sequence over that list, so a pedestrian without a health component is not hidden or
 * shown by it.
 */
#include "traffic/PopulationManager.h"

#include <cmath>

#include "frame/menus/Settings.h"
#include "platform/core/GameObject.h"
#include "platform/core/Instantiate.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/kit/ai/KitCharacterAI.h"
#include "platform/kit/ai/KitWaypointPath.h"
#include "platform/kit/character/KitHealth.h"
#include "traffic/WaypointMath.h"

namespace game {

using namespace platform;

void PopulationSettings::Fields(FieldList<PopulationSettings>& f) {
    f("graphics", &PopulationSettings::graphics);
    f("CountPerWayPath", &PopulationSettings::CountPerWayPath);
}

void PopulationManager::Fields(FieldList<PopulationManager>& f) {
    f("npcAi", &PopulationManager::npcAi);
    f("waypointPaths", &PopulationManager::waypointPaths);
    f("PopulationSettings", &PopulationManager::PopulationSettings);
    f("countPerWayPath", &PopulationManager::countPerWayPath);
    f("playerPosition", &PopulationManager::playerPosition);
    f("distanceAppear", &PopulationManager::distanceAppear);
    f("timeStep", &PopulationManager::timeStep);
}
CD_COMPONENT(PopulationManager);

// Must run before the spawning loop, which reads and lowers countPerWayPath.
void PopulationManager::SetupSettings() {
    const int entry = Settings::QualityEntryIndex();
    if (entry < 0) return;  // an unknown level keeps the designer value
    if (entry >= static_cast<int>(PopulationSettings.size())) {
        Log::Warning("PopulationManager {}: no population settings for quality level {}", name(), entry);
        return;
    }
    countPerWayPath = PopulationSettings[static_cast<std::size_t>(entry)].CountPerWayPath;
}

void PopulationManager::Start() {
    SetupSettings();
    for (const Ref<KitWaypointPath>& ref : waypointPaths) {
        KitWaypointPath* path = ref.get();
        if (!path) continue;
        const int n = path->WaypointCount();
        // Lowered for good: a short path also thins out every path after it.
        if (countPerWayPath >= n - 1) countPerWayPath = n - 2;
        // Zero or less places no one on this path, and the test also keeps the next line from
        // dividing by zero.
        if (countPerWayPath <= 0) continue;
        // With 21 waypoints and 5 pedestrians the step is 20 / 5 - 1 = 3, giving indices 3, 6, 9,
        // 12 and 15. The highest index is at most n - 1 - countPerWayPath, so the waypoint after
        // it, handed over as the first goal, exists too.
        const int step = (n - 1) / countPerWayPath - 1;
        for (int k = 1; k <= countPerWayPath; ++k) {
            const int index = k * step;
            SpawnNpc(path->GetWaypoint(index), path, index + 1);
        }
    }
    StartSequence(NpcChecking());
}

void PopulationManager::SpawnNpc(Transform* spawnPosition, KitWaypointPath* waypointPath,
                                 int currentWayPointToFollow) {
    if (!spawnPosition || !waypointPath || npcAi.empty()) return;
    const Vec3 at = spawnPosition->position();
    // The last waypoint has nothing ahead and a next one in the same spot gives no direction; both
    // keep this identity rotation.
    Quat rotation(1, 0, 0, 0);
    const int next = spawnPosition->GetSiblingIndex() + 1;
    if (next < waypointPath->WaypointCount()) {
        const Vec3 ahead = waypointPath->GetWaypointPosition(next);
        if (glm::length(ahead - at) > 1e-5f) rotation = LookRotation(ahead - at);
    }
    const Ref<GameObject>& templ =
        npcAi[static_cast<std::size_t>(Random::Index(static_cast<int>(npcAi.size())))];
    if (!templ) {
        Log::Warning("PopulationManager {}: a pedestrian template is missing", name());
        return;
    }
    GameObject* npc = Instantiate(templ.get(), at, rotation, nullptr);
    if (!npc) return;
    npc->SetActive(true);
    KitHealth* health = npc->GetComponentInChildren<KitHealth>();
    KitCharacterAI* brain = npc->GetComponentInChildren<KitCharacterAI>();
    if (!health || !brain) {
        Log::Warning("PopulationManager {}: pedestrian {} lacks a health or a brain", name(), npc->name);
    }
    if (health && brain) {
        // The listener holds a Ref and tests it, because the brain may be gone when the damage
        // event fires.
        const Ref<KitCharacterAI> b(brain);
        health->OnAttackedDamage.Add([b](float, Vec3) {
            if (b) b->ShouldPlayerAttack = true;
        });
    }
    if (brain) {
        brain->waypointPath = waypointPath;
        brain->currentWaypoint = currentWayPointToFollow;
    }
    npc->transform()->SetParent(transform(), true);
    if (health) Npc.emplace_back(health);
}

// With 100 pedestrians and a step of 0.3 s a full round takes about 30 s, so a change in distance
// can show that late.
Sequence PopulationManager::NpcChecking() {
    std::size_t i = 0;
    for (;;) {
        if (i >= Npc.size()) i = 0;
        if (!Npc.empty()) {
            KitHealth* h = Npc[i].get();
            if (h && playerPosition) {
                const float d =
                    glm::length(h->transform()->position() - playerPosition->transform()->position());
                // Exactly distanceAppear counts as far. A dead pedestrian is hidden like the rest
                // but fails the test for being shown again.
                if (!(d < distanceAppear)) {
                    h->gameObject()->SetActive(false);
                } else if (!h->IsDead) {
                    h->gameObject()->SetActive(true);
                }
            }
            ++i;
        }
        // Waits even when the list is empty; otherwise the endless loop would not hand control
        // back.
        co_await WaitForSeconds{timeStep};
    }
}

}  // namespace game
