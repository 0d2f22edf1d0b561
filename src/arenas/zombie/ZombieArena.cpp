/*
 * Moves the player in and out of the arena and keeps its slots filled while canStartMission is
 * set. StartZombieArena resets zID, places the character, starts the pistol hand-out and passes
 * the countdown to the UI, which calls back StartSpawningZombies when it ends. From there two
 * sequences restart themselves, one creating zombies and one playing vocals, and both end at their
 * next check once ExitZombieArena clears the flag. Zombies are made as children of this object,
 * and both the aim assist and the live count find them by walking those children.
 */
#include "arenas/zombie/ZombieArena.h"

#include "arenas/zombie/HandleZombies.h"

#include <cmath>
#include "arenas/zombie/ZombieArenaUI.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Instantiate.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/kit/character/KitCamera.h"
#include "platform/kit/character/KitCharacter.h"
#include "platform/kit/character/KitHealth.h"
#include "platform/kit/weapons/KitInventory.h"
#include "platform/physics/Rigidbody.h"
#include "platform/sdk/Analytics.h"
#include "services/AdsManager.h"

namespace game {

using namespace platform;

// Run-time state such as zID, adCounter and canStartMission is registered next to the scene
// references, so a name changed here has to match whatever data uses it.
void ZombieArena::Fields(FieldList<ZombieArena>& f) {
    f("Character", &ZombieArena::Character);
    f("CharacterInsideArena", &ZombieArena::CharacterInsideArena);
    f("CharacterOutsideArena", &ZombieArena::CharacterOutsideArena);
    f("ZombieUI", &ZombieArena::ZombieUI);
    f("InventoryManager", &ZombieArena::InventoryManager);
    f("Pistol_P226", &ZombieArena::Pistol_P226);
    f("Zombie", &ZombieArena::Zombie);
    f("SpawnPosition", &ZombieArena::SpawnPosition);
    f("ArenaAudSource", &ZombieArena::ArenaAudSource);
    f("ZombieVocal", &ZombieArena::ZombieVocal);
    f("modesDataSo", &ZombieArena::modesDataSo);
    f("zID", &ZombieArena::zID);
    f("adCounter", &ZombieArena::adCounter);
    f("canStartMission", &ZombieArena::canStartMission);
    f("zombieVocalID", &ZombieArena::zombieVocalID);
    f("aimAssistRange", &ZombieArena::aimAssistRange);
    f("aimTurnSpeed", &ZombieArena::aimTurnSpeed);
}
CD_COMPONENT(ZombieArena);

void ZombieArena::Start() {
    ShowHideSpawnPoints(false);
}

// Used for both entering and leaving. The transform's position and rotation are taken as they are,
// so the marker's facing becomes the player's facing.
void ZombieArena::PlaceCharacter(const Transform& at) {
    GameObject* c = Character.get();
    if (!c) {
        Log::Error("ZombieArena: no Character to move");
        return;
    }
    // A body keeps its velocity when its transform is set, so without this the player would arrive
    // still sliding or spinning from the motion before the move.
    if (Rigidbody* rb = c->GetComponent<Rigidbody>()) {
        rb->SetVelocity(Vec3(0));
        rb->SetAngularVelocity(Vec3(0));
    }
    c->transform()->SetPosition(at.position());
    c->transform()->SetRotation(at.rotation());
    // The camera comes along, behind the player and level, rather than sweeping across the city.
    for (KitCamera* cam : FindObjectsOfType<KitCamera>()) {
        // Cameras that follow something else keep their own view.
        if (cam->target.get() != c->transform()) continue;
        const Vec3 f = at.forward();
        // Yaw is measured from +z towards +x: a marker facing +z gives atan2(0, 1) = 0 degrees,
        // one facing +x gives atan2(1, 0) = 90. Yaw and pitch are set before the snap so that it
        // lands on the new angles.
        cam->Yaw = std::atan2(f.x, f.z) * kRad2Deg;
        cam->Pitch = 10;
        cam->SnapToTarget();
    }
}

void ZombieArena::StartZombieArena() {
    // SpawnZombies counts on from zID, which stands at kSlots after a full run; without the reset
    // a second visit would create nothing.
    zID = 0;
    ShowVideoAd();
    Analytics::LogEvent("ZombieArena_Enter");
    if (modesDataSo) modesDataSo->currentModeData = ModeType::ZombieArena;
    if (CharacterInsideArena) {
        PlaceCharacter(*CharacterInsideArena);
    } else {
        Log::Error("ZombieArena: CharacterInsideArena is not set");
    }
    // The hand-out waits 1 second and the countdown runs for 4 steps of 0.6, or 2.4 seconds, so
    // the pistol is given before the first zombie appears.
    StartSequence(EquipWeapon());
    if (ZombieArenaUI* ui = ZombieUI.get()) {
        ui->StartSequence(ui->StartCountdown());
    } else {
        Log::Error("ZombieArena: no ZombieUI; the zombies start at once");
        StartSpawningZombies();
    }
    canStartMission = true;
    ShowHideSpawnPoints(true);
    Log::Info("Zombie arena started");
}

Sequence ZombieArena::EquipWeapon() {
    co_await WaitForSeconds{1};
    if (InventoryManager && Pistol_P226) {
        InventoryManager->EquipCheatWeapon(Pistol_P226.get());
    } else {
        Log::Warning("ZombieArena: no inventory or no pistol to hand out");
    }
    co_await WaitForSeconds{0.2f};
}

void ZombieArena::StartSpawningZombies() {
    StartSequence(SpawnZombies());
    StartSequence(PlayZombieVocal());
}

// One pass fills one slot and then starts the next pass, so the flag is tested again before each
// zombie. With kSlots at 12 the passes use ids 0 to 11, and zID 12 ends the chain. A slot that
// cannot be filled is logged by CreateZombies and passed over.
Sequence ZombieArena::SpawnZombies() {
    if (!canStartMission || zID > kSlots - 1) co_return;
    CreateZombies(zID);
    co_await WaitForSeconds{1};
    ++zID;
    StartSequence(SpawnZombies());
}

Sequence ZombieArena::PlayZombieVocal() {
    if (!canStartMission) co_return;
    // The index wraps at 4 or at the list's size, whichever is smaller: three clips play 0, 1, 2,
    // 0, and with six clips only the first four are heard. An empty list leaves the index at 0,
    // which the next test rejects, so nothing is played but the sequence keeps going.
    if (zombieVocalID >= 4 || zombieVocalID >= static_cast<int>(ZombieVocal.size())) zombieVocalID = 0;
    if (ArenaAudSource && zombieVocalID < static_cast<int>(ZombieVocal.size())) {
        ArenaAudSource->PlayOneShot(ZombieVocal[static_cast<std::size_t>(zombieVocalID)], 0.3f);
    }
    ++zombieVocalID;
    co_await WaitForSeconds{3};
    StartSequence(PlayZombieVocal());
}

// Serves the first fill and later refills alike. The id is both the index into SpawnPosition and
// the number given to the zombie, so a refill with the same id comes back at the same point.
HandleZombies* ZombieArena::CreateZombies(int id) {
    if (id < 0 || id >= static_cast<int>(SpawnPosition.size()) ||
        !SpawnPosition[static_cast<std::size_t>(id)]) {
        Log::Error("ZombieArena: no spawn point for slot {}", id);
        return nullptr;
    }
    if (!Zombie) {
        Log::Error("ZombieArena: no zombie template");
        return nullptr;
    }
    // The clone gets the identity rotation and this object as its parent. The parent matters:
    // NearestZombie and LiveZombies look at direct children only.
    GameObject* clone = Instantiate(Zombie, SpawnPosition[static_cast<std::size_t>(id)]->position(),
                                    Quat(1, 0, 0, 0), transform());
    HandleZombies* z = clone ? clone->GetComponent<HandleZombies>() : nullptr;
    if (!z) {
        Log::Error("ZombieArena: the zombie template has no HandleZombies");
        // A clone without the component could not be set up or counted, so it is removed rather
        // than left standing in the arena.
        if (clone) Destroy(clone);
        return nullptr;
    }
    // The final 0 has no effect here, because the variant is drawn at random.
    z->CreateZombie(id, true, 0);
    return z;
}

void ZombieArena::CanSpawnNewZombie(int id) {
    // The flag is what stops refills: a zombie that dies after the player has left is not
    // replaced.
    if (canStartMission) CreateZombies(id);
}

HandleZombies* ZombieArena::NearestZombie(const Vec3& from, float reach) const {
    HandleZombies* best = nullptr;
    // Squared distances are compared, which spares a square root per zombie: a reach of 25 becomes
    // 625, and a zombie 3 metres along x and 4 along z scores 25. The comparison is strict, so one
    // exactly at the reach is not chosen, and of two equally near the earlier child wins.
    float bestSq = reach * reach;
    for (const Transform* child : transform()->children()) {
        HandleZombies* z = child->gameObject()->GetComponent<HandleZombies>();
        if (!z || !child->gameObject()->activeInHierarchy()) continue;
        const KitHealth* h = z->GetComponent<KitHealth>();
        // A zombie without a KitHealth counts as alive, as it does in LiveZombies.
        if (h && h->IsDead) continue;
        Vec3 d = child->position() - from;
        // Height is left out, so the reach is a distance on the ground.
        d.y = 0;
        const float sq = glm::dot(d, d);
        if (sq < bestSq) {
            bestSq = sq;
            best = z;
        }
    }
    return best;
}

void ZombieArena::LateUpdate() {
    if (!canStartMission || !Character) return;
    KitCharacter* c = Character->GetComponent<KitCharacter>();
    // Any real movement, above 0.1 in length, leaves the facing to the player's own control.
    if (!c || c->IsDead || glm::length(c->moveDirection()) > 0.1f) return;
    const Vec3 at = c->transform()->position();
    const HandleZombies* z = NearestZombie(at, aimAssistRange);
    if (!z) return;
    Vec3 want = z->transform()->position() - at;
    want.y = 0;
    Vec3 now = c->transform()->forward();
    now.y = 0;
    // With the zombie directly above or below, or the facing vertical, nothing is left on the
    // ground plane, and normalizing a zero vector would give NaN.
    if (glm::length(want) < 1e-3f || glm::length(now) < 1e-3f) return;
    want = glm::normalize(want);
    now = glm::normalize(now);
    // The turn from the facing to the zombie, as a change of heading (positive from +z towards +x).
    const float angle = std::atan2(want.x * now.z - want.z * now.x, glm::dot(now, want));
    // At 540 degrees a second and a frame of 1/60 second the step is 9 degrees, so a zombie 90
    // degrees to the side is faced after about ten frames.
    const float step = aimTurnSpeed * kDeg2Rad * Time::deltaTime();
    // The last part of the turn goes straight to the target; a full step would overshoot and make
    // the player swing to and fro.
    if (std::abs(angle) <= step) {
        c->FaceTowards(at + want);
        return;
    }
    // A positive rotation about +y also turns +z towards +x, so the sign of angle can be used
    // directly.
    const Vec3 dir = glm::angleAxis(angle > 0 ? step : -step, Vec3(0, 1, 0)) * now;
    c->FaceTowards(at + dir);
}

int ZombieArena::LiveZombies() const {
    int n = 0;
    for (const Transform* child : transform()->children()) {
        const HandleZombies* z = child->gameObject()->GetComponent<HandleZombies>();
        // Zombies made by a cheat outside the arena are left out even if they are children of it.
        if (!z || z->isSpanwedOutsideArena) continue;
        const KitHealth* h = z->GetComponent<KitHealth>();
        if (!h || !h->IsDead) ++n;
    }
    return n;
}

void ZombieArena::ExitZombieArena() {
    // Cleared first, so that no waiting sequence or refill adds a zombie while the rest of the
    // exit is carried out.
    canStartMission = false;
    if (modesDataSo) modesDataSo->currentModeData = ModeType::Nothing;
    SpawnPlayerOutsideArena();
    ShowHideSpawnPoints(false);
    ShowVideoAd();
    Log::Info("Zombie arena left");
}

void ZombieArena::SpawnPlayerOutsideArena() {
    if (Character) {
        if (KitCharacter* c = Character->GetComponent<KitCharacter>())
            c->HandlePlayerMovementCheatCode(false);
    }
    if (CharacterOutsideArena) {
        PlaceCharacter(*CharacterOutsideArena);
    } else {
        Log::Error("ZombieArena: CharacterOutsideArena is not set");
    }
}

void ZombieArena::ShowHideSpawnPoints(bool value) {
    for (const Ref<Transform>& p : SpawnPosition) {
        if (p) p->gameObject()->SetActive(value);
    }
}

void ZombieArena::ShowVideoAd() {
    if (AdsManager* ads = AdsManager::instance()) ads->ShowRewardedAd();
    // Counts requests, not ads seen: it rises even without an AdsManager, and by two for a full
    // visit, once on entering and once on leaving.
    ++adCounter;
}

}  // namespace game
