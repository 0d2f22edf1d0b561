/*
 * Brings a dead character back after a delay. The death event, listened to only while the
 * component is enabled, starts the BackOnTheRoad sequence, which waits, gets the character out of
 * a vehicle, revives it and then moves it to the nearest road waypoint. Without a road it is still
 * revived, but stays where it is.
 */
#include "vehicles/PlayerRespawn.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/kit/character/KitCharacter.h"
#include "platform/physics/Rigidbody.h"
#include "vehicles/DriveVehicles.h"
#include "vehicles/RoadPoints.h"

namespace game {

using namespace platform;

void PlayerRespawn::Fields(FieldList<PlayerRespawn>& f) {
    f("roads", &PlayerRespawn::roads);
    f("respawnDelay", &PlayerRespawn::respawnDelay);
    f("lift", &PlayerRespawn::lift);
}
CD_COMPONENT(PlayerRespawn);

void PlayerRespawn::OnEnable() {
    character_ = GetComponent<KitCharacter>();
    if (character_) character_->OnPlayerDead.Add(this, &PlayerRespawn::OnPlayerDead);
}

void PlayerRespawn::OnDisable() {
    if (character_) character_->OnPlayerDead.Remove(this, &PlayerRespawn::OnPlayerDead);
}

void PlayerRespawn::OnPlayerDead() {
    StartSequence(BackOnTheRoad());
}

Sequence PlayerRespawn::BackOnTheRoad() {
    co_await WaitForSeconds{respawnDelay};
    KitCharacter* c = character_.get();
    // Checked again after the wait, since the character may be gone or already alive by now.
    if (!c || !c->IsDead) co_return;
    // A driver killed in the seat (an explosion) has not been thrown out yet.
    if (auto* drive = GetComponent<DriveVehicles>(); drive && drive->IsDriving) {
        drive->ExitVehicle();
        // Leaves the exit one frame before the character is revived and moved.
        co_await NextFrame{};
    }
    c->Revive();
    // Read after the exit, so the search starts from where the character is now.
    const Vec3 from = transform()->position();
    if (const std::optional<RoadPoint> road = NearestRoadPoint(roads.get(), from)) {
        const Vec3 to = road->position + Vec3(0, lift, 0);
        transform()->SetPositionAndRotation(to, QuatFromEuler({0, road->yaw, 0}));
        if (Rigidbody* rb = c->body()) {
            rb->SetVelocity(Vec3(0));
            rb->SetAngularVelocity(Vec3(0));
        }
        Log::Info("{} is back on the road at ({:.1f}, {:.1f}, {:.1f})", name(), to.x, to.y, to.z);
    } else {
        Log::Info("{} is back on its feet where it fell: no road to go to", name());
    }
}

}  // namespace game
