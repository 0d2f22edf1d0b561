/*
 * Clones officers round the player and keeps them in patrolAIs until they are destroyed. The two
 * SpawnPoliceNpc sequences feed spawnPolice, which sets up each clone and hooks its death; a death
 * leads through HandleDeath to a delayed removal. Update moves stragglers to fresh places found by
 * IsPositionValidToSpawn, the same search that random spawning uses. The list holds Refs, so an
 * officer destroyed elsewhere reads as empty and is skipped or erased.
 */
#include "police/PoliceSpawner.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Instantiate.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/kit/ai/KitPatrolAI.h"
#include "platform/kit/character/KitCharacter.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "vehicles/DriveVehicles.h"

namespace game {

using namespace platform;

namespace {
constexpr int kPlaceTries = 200;
constexpr float kCatchUpDistance = 100;
constexpr float kOfficerViewRadius = 80;
constexpr float kSpawnInterval = 0.2f;
}  // namespace

CD_COMPONENT(PoliceSpawner);

void PoliceSpawner::Fields(FieldList<PoliceSpawner>& f) {
    f("cam", &PoliceSpawner::cam);
    f("PlayerPosition", &PoliceSpawner::PlayerPosition);
    f("PoliceNpc", &PoliceSpawner::PoliceNpc);
    f("NotLayerSpawnOnLayer", &PoliceSpawner::NotLayerSpawnOnLayer);
    f("StartRunningAtDistance", &PoliceSpawner::StartRunningAtDistance);
    f("attackAtDistance", &PoliceSpawner::attackAtDistance);
    f("spawnPositionRadius", &PoliceSpawner::spawnPositionRadius);
    f("playerPoliceSpawnAreaSize", &PoliceSpawner::playerPoliceSpawnAreaSize);
    f("destroyDelayPolice", &PoliceSpawner::destroyDelayPolice);
    f("driveVehicles", &PoliceSpawner::driveVehicles);
    f("maxPoliceEntries", &PoliceSpawner::maxPoliceEntries);
}

void PoliceSpawner::Start() {
    if (!cam) cam = Camera::main();
    if (!driveVehicles) driveVehicles = Engine::Get().FindObjectOfType<DriveVehicles>();
    // Without a player the frame loop moves nobody, and random spawn points fall round the world
    // origin.
    if (!PlayerPosition) Log::Error("PoliceSpawner on '{}': no PlayerPosition set", gameObject()->name);
    if (!PoliceNpc) Log::Error("PoliceSpawner on '{}': no officer template (PoliceNpc)", gameObject()->name);
}

void PoliceSpawner::Update() {
    setPolicePositionOnDistance();
}

// Counting also erases entries from patrolAIs, so do not call this while looping over that list.
int PoliceSpawner::OfficerCount() {
    std::erase_if(patrolAIs, [](const Ref<KitPatrolAI>& p) { return !p; });
    return static_cast<int>(patrolAIs.size());
}

Sequence PoliceSpawner::SpawnPoliceNpc(std::int32_t count) {
    // Runs on whoever started it: stop if this spawner goes first.
    Ref<PoliceSpawner> self = this;
    // The cap is tested once, before the first clone, not per officer: with 7 of 8 in place, a
    // request for 3 ends at 10.
    if (OfficerCount() >= maxPoliceEntries) {
        co_await NextFrame{};
        co_return;
    }
    for (std::int32_t i = 0; i < count; ++i) {
        spawnPolice(IsPositionValidToSpawn());
        co_await WaitForSeconds{kSpawnInterval};
        if (!self) co_return;
    }
}

// The positions are taken by value because the coroutine goes on reading them after its waits,
// when a caller's own list may be gone. They are used as given, without the checks for free space
// and view.
Sequence PoliceSpawner::SpawnPoliceNpc(std::vector<Vec3> spawnPositions) {
    Ref<PoliceSpawner> self = this;
    if (OfficerCount() >= maxPoliceEntries) {
        co_await NextFrame{};
        co_return;
    }
    for (const Vec3& p : spawnPositions) {
        spawnPolice(p);
        co_await WaitForSeconds{kSpawnInterval};
        if (!self) co_return;
    }
}

KitPatrolAI* PoliceSpawner::spawnPolice(const Vec3& position) {
    KitPatrolAI* officer = Instantiate(PoliceNpc, position, Quat(1, 0, 0, 0));
    if (!officer) {
        Log::Error("PoliceSpawner on '{}': no officer template to clone", gameObject()->name);
        return nullptr;
    }
    officer->ShouldPlayerAttack = true;
    officer->StartRunningAtDistance = StartRunningAtDistance;
    officer->FieldOfViewRadius = kOfficerViewRadius;
    officer->AttackAtDistance = attackAtDistance;
    if (KitCharacter* c = officer->character()) {
        // The handler sits on the officer's character and can fire after this spawner has gone, so
        // it captures Refs and tests both instead of holding raw pointers.
        Ref<PoliceSpawner> self = this;
        Ref<KitPatrolAI> who = officer;
        c->OnDeath.Add([self, who] {
            if (self && who) self->HandleDeath(who.get());
        });
    }
    patrolAIs.emplace_back(officer);
    Log::Info("Police officer {} at ({:.1f}, {:.1f}, {:.1f})", patrolAIs.size(), position.x, position.y,
              position.z);
    return officer;
}

void PoliceSpawner::HandleDeath(KitPatrolAI* officer) {
    StartSequence(OnNpcDeath(officer));
}

Sequence PoliceSpawner::OnNpcDeath(Ref<KitPatrolAI> officer) {
    co_await WaitForSeconds{destroyDelayPolice};
    // The escape reset may have taken it already.
    if (!officer) co_return;
    Destroy(officer->gameObject());
    // Matching on the officer as well as on empty Refs drops this entry whether or not its Ref
    // already reads as empty after Destroy.
    std::erase_if(patrolAIs, [&](const Ref<KitPatrolAI>& p) { return !p || p == officer; });
}

void PoliceSpawner::RemovePoliceNpc() {
    for (const Ref<KitPatrolAI>& p : patrolAIs) {
        if (p) Destroy(p->gameObject());
    }
    patrolAIs.clear();
}

Vec3 PoliceSpawner::GetSpawnPosition() const {
    // With the player at (100, 2, 50) and the default area (30, 0, 30), x falls in 70 to 130, z in
    // 20 to 80, and y stays 2.
    const Vec3 p = PlayerPosition ? PlayerPosition->transform()->position() : Vec3(0);
    const Vec3& s = playerPoliceSpawnAreaSize;
    return {Random::Range(p.x - s.x, p.x + s.x), Random::Range(p.y, p.y + s.y),
            Random::Range(p.z - s.z, p.z + s.z)};
}

bool PoliceSpawner::InPlayerView(const GameObject* view, const Vec3& targetPosition) {
    if (!view) return false;
    const Vec3 d = targetPosition - view->transform()->position();
    const float length = glm::length(d);
    const Vec3 u = length <= 1e-5f ? Vec3(0) : d / length;
    // The dot product is the cosine of the angle to the camera's forward axis, so only points more
    // than 120 degrees off it count as unseen. A point straight to the side gives 0 and is in
    // view; one directly behind gives -1 and is not. A point at the camera itself gives 0 too.
    // Walls and distance play no part.
    return !(glm::dot(u, view->transform()->forward()) < -0.5f);
}

Vec3 PoliceSpawner::IsPositionValidToSpawn() {
    const GameObject* view = cam ? cam->gameObject() : nullptr;
    Vec3 p = GetSpawnPosition();
    for (int i = 0; i < kPlaceTries; ++i) {
        // Trigger volumes are ignored, so a mission or shop zone does not block a place; only
        // solid colliders on the chosen layers do.
        if (!Physics::CheckSphere(p, spawnPositionRadius, NotLayerSpawnOnLayer.value,
                                  QueryTriggerInteraction::Ignore) &&
            !InPlayerView(view, p))
            return p;
        p = GetSpawnPosition();
    }
    return p;  // unchecked: the officer comes anyway
}

void PoliceSpawner::setPolicePositionOnDistance() {
    if (!PlayerPosition) return;
    const Vec3 player = PlayerPosition->transform()->position();
    const bool driving = driveVehicles && driveVehicles->IsDriving;
    // Officers left behind by a driving player stay put until the player is on foot again.
    if (driving) return;
    for (const Ref<KitPatrolAI>& p : patrolAIs) {
        if (!p) continue;
        Transform* t = p->transform();
        if (glm::length(t->position() - player) <= kCatchUpDistance) continue;
        // With the default area the new place is at most about 42 away on the ground, well inside
        // 100, so an officer is not moved again next frame. An area reaching past 100 would break
        // that.
        t->SetPosition(IsPositionValidToSpawn());
    }
}

}  // namespace game
