// The passenger jobs' part of the generated city as the game loads it: every zone in the job manager's
// lists, the waiting people's places clear of the street furniture, the zones over the road beside their
// sites, and job vehicles and drop-off points that can carry and let out a full group.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "missions/jobs/DropPointTrigger.h"
#include "missions/jobs/JobVehicle.h"
#include "missions/jobs/PickDropManager.h"
#include "missions/jobs/PickUpTrigger.h"
#include "missions/progress/MissionManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/kit/ai/KitCharacterAI.h"
#include "platform/kit/character/KitAutoDestroy.h"
#include "platform/kit/character/KitCharacter.h"
#include "platform/kit/character/KitHealth.h"
#include "platform/kit/vehicle/KitVehicle.h"
#include "platform/minimap/MinimapItem.h"
#include "platform/physics/BoxCollider.h"

namespace {

using namespace platform;
using namespace game;

class JobSites : public ::testing::Test {
protected:
    static inline Engine* engine = nullptr;

    static void SetUpTestSuite() {
        Log::SetConsole(false);
        engine = new Engine();
        engine->LoadSceneFileNow("scenes/MainGame.json", LoadSceneMode::Single);
        engine->Tick(0.02f);
    }
    static void TearDownTestSuite() {
        delete engine;
        engine = nullptr;
        Log::SetConsole(true);
    }
    static PickDropManager* Manager() { return engine->FindObjectOfType<PickDropManager>(true); }
    // Whether a world point lies in a zone's trigger volume (its own frame, no scale).
    static bool Inside(const EntryTrigger* zone, Vec3 world) {
        const auto* box = zone->GetComponent<BoxCollider>();
        const Vec3 local = zone->transform()->InverseTransformPoint(world) - box->center;
        return std::fabs(local.x) <= box->size.x / 2 && std::fabs(local.y) <= box->size.y / 2 &&
               std::fabs(local.z) <= box->size.z / 2;
    }
};

}  // namespace

TEST_F(JobSites, TheJobManagerListsEveryZoneAndTheyRestInactive) {
    PickDropManager* m = Manager();
    ASSERT_NE(m, nullptr);
    ASSERT_TRUE(m->missionManager);
    ASSERT_TRUE(m->TimeBarPanel && m->TimeBar && m->TimeText);
    const auto picks = engine->FindObjectsOfType<PickUpTrigger>(true);
    const auto drops = engine->FindObjectsOfType<DropPointTrigger>(true);
    EXPECT_GE(picks.size(), 4u);
    EXPECT_GE(drops.size(), 6u);
    EXPECT_EQ(m->PickUpTriggers.size(), picks.size());
    EXPECT_EQ(m->DropPoints.size(), drops.size());
    for (const auto& p : m->PickUpTriggers) {
        ASSERT_TRUE(p);
        EXPECT_TRUE(p->isBus && p->isAuto) << p->gameObject()->name;
        EXPECT_TRUE(p->pickUp) << p->gameObject()->name;
    }
    for (const auto& d : m->DropPoints) {
        ASSERT_TRUE(d);
        EXPECT_TRUE(d->dropItem) << d->gameObject()->name;
    }
    // Started once: exactly the offered point is active.
    int active = 0;
    for (auto* p : picks) active += p->gameObject()->activeSelf() ? 1 : 0;
    EXPECT_EQ(active, 1);
    for (auto* d : drops) EXPECT_FALSE(d->gameObject()->activeSelf()) << d->gameObject()->name;
    EXPECT_FALSE(m->missionManager->EntryPoints.empty());
}

TEST_F(JobSites, WaitingPeopleStandOnThePavementClearOfTreesAndLampsAndTheZoneCoversTheRoad) {
    std::vector<Vec3> furniture;
    for (auto* box : engine->FindObjectsOfType<BoxCollider>(true)) {
        const std::string& n = box->gameObject()->name;
        if (n.rfind("Tree_", 0) == 0 || n.rfind("Lamp_", 0) == 0)
            furniture.push_back(box->transform()->position());
    }
    ASSERT_GT(furniture.size(), 50u);
    for (const auto& p : Manager()->PickUpTriggers) {
        SCOPED_TRACE(p->gameObject()->name);
        ASSERT_FALSE(p->positions.empty());
        EXPECT_GE(p->Passengers.size(), p->positions.size()) << "a person for every place";
        for (const auto& place : p->positions) {
            const Vec3 at = place->position();
            EXPECT_TRUE(Inside(p.get(), at + Vec3(0, 1, 0))) << "people wait inside the zone";
            for (const Vec3& f : furniture)
                EXPECT_GT(std::hypot(at.x - f.x, at.z - f.z), 1.0f) << "at " << at.x << ", " << at.z;
        }
        // Both lanes of the road beside the point: from the kerb 2.5 m in, and the far lane's centre.
        const Vec3 toRoad = p->transform()->rotation() * Vec3(-1, 0, 0);
        const Vec3 site = p->transform()->position();
        for (float d : {5.0f, 10.0f}) EXPECT_TRUE(Inside(p.get(), site + toRoad * d + Vec3(0, 1.2f, 0))) << d;
    }
}

TEST_F(JobSites, JobVehiclesSeatAFullGroupAndEveryDropOffCanLetThemOut) {
    std::size_t places = 0;
    for (const auto& p : Manager()->PickUpTriggers) places = std::max(places, p->positions.size());
    std::set<std::string> kinds;
    for (auto* job : engine->FindObjectsOfType<JobVehicle>(true)) {
        SCOPED_TRACE(job->gameObject()->name);
        const auto* vehicle = job->GetComponent<KitVehicle>();
        ASSERT_NE(vehicle, nullptr);
        kinds.insert(vehicle->isBus ? "bus" : vehicle->isAuto ? "auto" : "other");
        EXPECT_GE(job->passengers.size(), places);
        EXPECT_FALSE(job->spawnPositions.empty());
        for (std::size_t seat = 0; seat < job->passengers.size(); ++seat)
            EXPECT_FALSE(job->IsSeatShown(static_cast<int>(seat))) << "hidden at rest";
        for (const auto& d : Manager()->DropPoints) EXPECT_GE(d->Passengers.size(), job->passengers.size());
    }
    EXPECT_EQ(kinds, (std::set<std::string>{"bus", "auto"}));
    // The people templates: hurt by attacks, with a voice, and left alone while they wait.
    for (const auto& t : Manager()->PickUpTriggers.front()->Passengers) {
        ASSERT_TRUE(t);
        EXPECT_NE(t->GetComponent<KitHealth>(), nullptr);
        EXPECT_NE(t->GetComponent<KitCharacterAI>(), nullptr);
        const auto* gone = t->GetComponent<KitAutoDestroy>();
        ASSERT_NE(gone, nullptr);
        EXPECT_FALSE(gone->DestroyWhenFar);
    }
}
