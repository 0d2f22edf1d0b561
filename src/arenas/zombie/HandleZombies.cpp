/*
 * Dresses a zombie as one of several variants, wakes its brain and sees to its removal.
 * CreateZombie gives it a slot number and a look; its health component's death event later leads
 * to ZombieDeath, which may ask the arena to fill the same slot again. Update also removes an
 * arena zombie as soon as the arena's canStartMission is off, while those marked as spawned
 * outside are exempt from both the refill and that removal.
 */
#include "arenas/zombie/HandleZombies.h"

#include "arenas/zombie/ZombieArena.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/kit/ai/KitZombieAI.h"
#include "platform/kit/character/Animator.h"
#include "platform/kit/character/Avatar.h"
#include "platform/kit/character/KitHealth.h"

namespace game {

using namespace platform;

void ZombieHitBoxes::Fields(FieldList<ZombieHitBoxes>& f) {
    f("hitboxes", &ZombieHitBoxes::hitboxes);
    f("hitBoxes2", &ZombieHitBoxes::hitBoxes2);
}

void HandleZombies::Fields(FieldList<HandleZombies>& f) {
    f("ZombieCharacter", &HandleZombies::ZombieCharacter);
    f("ZombieType", &HandleZombies::ZombieType);
    f("zombieHitBox", &HandleZombies::zombieHitBox);
    f("ZombieAvatar", &HandleZombies::ZombieAvatar);
    f("myID", &HandleZombies::myID);
    f("isSpanwedOutsideArena", &HandleZombies::isSpanwedOutsideArena);
}
CD_COMPONENT(HandleZombies);

void HandleZombies::Awake() {
    health_ = GetComponent<KitHealth>();
    if (health_) {
        health_->OnDeath.Add(this, &HandleZombies::ZombieDeath);
    } else {
        Log::Warning("Zombie '{}' has no KitHealth: it cannot die", gameObject()->name);
    }
}

void HandleZombies::Start() {
    if (ZombieCharacter) ZombieCharacter->ShouldPlayerAttack = true;
}

void HandleZombies::OnDestroy() {
    // Undoes the subscription made in Awake, so that the health component does not keep a handler
    // to a destroyed object.
    if (health_) health_->OnDeath.Remove(this, &HandleZombies::ZombieDeath);
}

void HandleZombies::CreateZombie(int zID, bool isRandom, int value) {
    myID = zID;
    const int variants = static_cast<int>(ZombieType.size());
    // A random pick replaces the value passed in. With no variants it becomes 0, which the check
    // below rejects because 0 >= 0.
    if (isRandom) value = variants > 0 ? Random::Range(0, variants) : 0;
    if (value < 0 || value >= variants || !ZombieType[static_cast<std::size_t>(value)]) {
        Log::Warning("Zombie '{}': no model variant {}", gameObject()->name, value);
    } else {
        ZombieType[static_cast<std::size_t>(value)]->SetActive(true);
    }
    // One index picks the model, hit boxes and avatar, so the three lists must be in the same
    // order. Each is checked against its own size, and a shorter list merely leaves that part
    // unset.
    if (value >= 0 && value < static_cast<int>(zombieHitBox.size())) {
        const ZombieHitBoxes& boxes = zombieHitBox[static_cast<std::size_t>(value)];
        if (boxes.hitboxes) boxes.hitboxes->SetActive(true);
        if (boxes.hitBoxes2) boxes.hitBoxes2->SetActive(true);
    }
    if (value >= 0 && value < static_cast<int>(ZombieAvatar.size())) {
        if (Animator* a = GetComponent<Animator>()) a->avatar = ZombieAvatar[static_cast<std::size_t>(value)];
    }
    if (KitZombieAI* brain = ZombieCharacter.get()) {
        // The brain is woken last, once the look is in place, and even when no model matched.
        brain->gameObject()->SetActive(true);
        brain->ShouldPlayerAttack = true;
    } else {
        Log::Warning("Zombie '{}' has no brain", gameObject()->name);
    }
}

void HandleZombies::ZombieDeath() {
    // A repeated death event must not order a second replacement for the slot.
    if (dead_) return;
    dead_ = true;
    ZombieArena* arena = ZombieArena::instance();
    const bool refill = !isSpanwedOutsideArena && arena->canStartMission;
    Log::Info("Zombie of slot {} down{}", myID, refill ? "; another takes its place" : "");
    // Passing on its own slot number lets the newcomer take over this place while the body is
    // still there.
    if (refill) arena->CreateZombies(myID);
    // The body stays for kCorpseSeconds before it is removed, unless Update removes it sooner.
    Destroy(gameObject(), kCorpseSeconds);
}

void HandleZombies::DestroyZombie() {
    Destroy(gameObject());
}

void HandleZombies::Update() {
    if (!isSpanwedOutsideArena && !ZombieArena::instance()->canStartMission) DestroyZombie();
}

}  // namespace game
