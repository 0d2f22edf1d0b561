/*
 * Counts deaths reported by KitCharacter and hands mission 0 to Missions when the target is met.
 * Awake loads the stored count before Start subscribes, so no death is added to an unloaded count.
 * Each step is stored at once and the counting continues in the next run.
 */
#include "missions/progress/NpcMissions.h"

#include "missions/progress/Missions.h"
#include "platform/core/Log.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/kit/character/KitCharacter.h"
#include "platform/storage/Prefs.h"

namespace game {

using namespace platform;

CD_COMPONENT(NpcMissions);

namespace {
constexpr const char* kDeathCountKey = "NpcDeathCount";
constexpr const char* kCompletedKey = "MissionCompleted";
}  // namespace

void NpcMissions::Fields(FieldList<NpcMissions>& f) {
    f("Count", &NpcMissions::Count);
    f("NpcKillCount", &NpcMissions::NpcKillCount);
}

void NpcMissions::Awake() {
    Count = Prefs::Get().GetInt(kDeathCountKey, 0);
}

void NpcMissions::Start() {
    KitCharacter::OnNpcDead.Add(this, &NpcMissions::IncrementDeathCount);
}

void NpcMissions::OnDisable() {
    KitCharacter::OnNpcDead.Remove(this, &NpcMissions::IncrementDeathCount);
}

void NpcMissions::IncrementDeathCount() {
    // With a target of 8, the death that finds Count at 7 stores 8 and completes the mission;
    // later ones return here.
    if (Count == NpcKillCount) return;  // the counter stops at the target
    Count += 1;
    Prefs& prefs = Prefs::Get();
    prefs.SetInt(kDeathCountKey, Count);
    if (prefs.GetInt(kDeathCountKey) == NpcKillCount && prefs.GetInt(kCompletedKey) == 0) {
        // Kept apart from the count, so the completion is reported only once.
        prefs.SetInt(kCompletedKey, 1);
        if (Missions* missions = Missions::instance()) {
            missions->GetMissionsCollectButton(kMissionIndex);
        } else {
            Log::Error("NpcMissions: no mission list; the kill-count mission cannot be marked");
        }
    }
}

}  // namespace game
