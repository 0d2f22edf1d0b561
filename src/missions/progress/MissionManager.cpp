/*
 * Opens and shuts the places where activities begin by walking two scene lists: EntryPoints are
 * switched directly as objects, playableStunts through their IPlayableStunt component. Every
 * opening of the stunts ends in SetMissionPlayble, which opens all of them whatever
 * currentTargetMission holds. That number is read from the save store in Start and written back by
 * SetMissionComplete.
 */
#include "missions/progress/MissionManager.h"

#include "frame/singletons/SaveConst.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/storage/SaveStore.h"

namespace game {

using namespace platform;

CD_COMPONENT(MissionManager);

void MissionManager::Fields(FieldList<MissionManager>& f) {
    f("MainPlayer", &MissionManager::MainPlayer);
    f("playableStunts", &MissionManager::playableStunts);
    f("currentTargetMission", &MissionManager::currentTargetMission);
    f("EntryPoints", &MissionManager::EntryPoints);
}

IPlayableStunt* MissionManager::StuntOf(const Ref<GameObject>& entry) {
    return entry ? entry->GetComponent<IPlayableStunt>() : nullptr;
}

void MissionManager::Start() {
    currentTargetMission = SaveStore::Get().Load(SaveConst::CurrentMissionSave, currentTargetMission);
    SetMissionPlayble();
}

// Calls one bool method of the interface on each stunt; empty entries and objects without the
// component are skipped.
void MissionManager::EachStunt(void (IPlayableStunt::*call)(bool), bool value) {
    for (const auto& entry : playableStunts) {
        if (IPlayableStunt* stunt = StuntOf(entry)) (stunt->*call)(value);
    }
}

void MissionManager::SetMissionPlayble() {
    EachStunt(&IPlayableStunt::EnableStartinMissionPoint, true);
}

void MissionManager::EnableMapIcons() {
    SetMissionPlayble();
}

void MissionManager::EnableEntryPoints() {
    for (const auto& point : EntryPoints) {
        if (point) point->SetActive(true);
    }
    SetMissionPlayble();
}

void MissionManager::DisableEntryPoints() {
    for (const auto& point : EntryPoints) {
        if (point) point->SetActive(false);
    }
    EachStunt(&IPlayableStunt::EnableStartinMissionPoint, false);
}

// DisableStartingPoint takes no argument, so this loop cannot go through EachStunt.
void MissionManager::DisableMapIcons() {
    for (const auto& entry : playableStunts) {
        if (IPlayableStunt* stunt = StuntOf(entry)) stunt->DisableStartingPoint();
    }
}

void MissionManager::SetMissionComplete() {
    currentTargetMission += 1;
    SetMissionPlayble();
    SaveStore::Get().Save(SaveConst::CurrentMissionSave, currentTargetMission);
}

void MissionManager::SetMissionOn(WantedStarSystem* /*sender*/, OnAddWantedStarEventArgs /*args*/) {
    SetMissionPlayble();
}

// Shuts the stunts alone; EntryPoints stay as they are, unlike in DisableEntryPoints.
void MissionManager::SetMissionOff(WantedStarSystem* /*sender*/) {
    EachStunt(&IPlayableStunt::EnableStartinMissionPoint, false);
}

void MissionManager::SortStuntsMissions() {
    // Adjacent swaps only where the later number is strictly smaller: equal numbers keep their order.
    const std::size_t n = playableStunts.size();
    // Written as pass + 1 < n because n is unsigned: on an empty list n - 1 would wrap around.
    // Numbers 3, 1, 2 become 1, 3, 2 and then 1, 2, 3 within the first pass.
    for (std::size_t pass = 0; pass + 1 < n; ++pass) {
        for (std::size_t i = 0; i + 1 < n - pass; ++i) {
            IPlayableStunt* a = StuntOf(playableStunts[i]);
            IPlayableStunt* b = StuntOf(playableStunts[i + 1]);
            // An entry without a stunt component is never swapped and keeps its place.
            if (a && b && b->StuntNumber() < a->StuntNumber())
                std::swap(playableStunts[i], playableStunts[i + 1]);
        }
    }
    Log::Info("stunts are ordered");
}

}  // namespace game
