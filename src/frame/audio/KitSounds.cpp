/*
 * Turns events of the character kit into calls on the audio manager. Bullet hits and explosions
 * come from static events shared by all weapons and grenades, while stamina comes from one
 * character's own event, so the two kinds are tracked apart by listening_ and listened_. OnDisable
 * undoes both, which lets a later OnEnable subscribe afresh.
 */
#include "frame/audio/KitSounds.h"

#include "frame/audio/AudioManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/kit/character/KitCharacter.h"
#include "platform/kit/weapons/KitGrenade.h"
#include "platform/kit/weapons/KitWeapon.h"

namespace game {

using namespace platform;

void KitSounds::Fields(FieldList<KitSounds>& f) {
    f("player", &KitSounds::player);
}
CD_COMPONENT(KitSounds);

void KitSounds::OnEnable() {
    if (!listening_) {
        KitWeapon::OnBulletHit.Add(this, &KitSounds::OnBulletHit);
        KitGrenade::OnExplosion.Add(this, &KitSounds::OnGrenade);
        listening_ = true;
    }
    ListenToPlayer();
}

// The player may wake after this component.
void KitSounds::Start() {
    ListenToPlayer();
}

void KitSounds::ListenToPlayer() {
    // Both OnEnable and Start come here; this guard keeps the player's event from being added
    // twice.
    if (listened_) return;
    if (!player) {
        if (GameObject* go = Engine::Get().FindWithTag("Player")) player = go->GetComponent<KitCharacter>();
    }
    if (!player) return;
    player->OnStaminaDrain.Add(this, &KitSounds::OnStaminaDrain);
    listened_ = player;
}

void KitSounds::OnDisable() {
    if (listening_) {
        KitWeapon::OnBulletHit.Remove(this, &KitSounds::OnBulletHit);
        KitGrenade::OnExplosion.Remove(this, &KitSounds::OnGrenade);
        listening_ = false;
    }
    // Removal goes through the character that was subscribed to, since player may have been
    // pointed at another one meanwhile.
    if (listened_) listened_->OnStaminaDrain.Remove(this, &KitSounds::OnStaminaDrain);
    listened_ = nullptr;
}

void KitSounds::OnStaminaDrain() {
    if (AudioManager* a = AudioManager::instance()) a->PlayStaminaDrainSound();
}

void KitSounds::OnBulletHit(KitWeapon& weapon, const RaycastHit&) {
    // A weapon without an impact clip stays silent.
    if (AudioManager* a = AudioManager::instance(); a && weapon.ImpactClip) a->PlayClip(weapon.ImpactClip, 1);
}

void KitSounds::OnGrenade(KitGrenade&) {
    if (AudioManager* a = AudioManager::instance()) a->PlayCarExplosion();
}

}  // namespace game
