#pragma once
// The character kit's sounds that go through the audio manager: the player running out of sprint
// stamina, every bullet's hit (its weapon's impact clip) and every grenade's explosion. Listens while
// enabled.
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"

namespace platform {
class KitCharacter;
class KitWeapon;
class KitGrenade;
struct RaycastHit;
template <class T>
class FieldList;
}  // namespace platform

namespace game {

class KitSounds : public platform::Component {
public:
    // The player's character; the one tagged "Player" when left empty.
    platform::Ref<platform::KitCharacter> player;

    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    static void Fields(platform::FieldList<KitSounds>& f);

private:
    void ListenToPlayer();
    void OnStaminaDrain();
    void OnBulletHit(platform::KitWeapon& weapon, const platform::RaycastHit& hit);
    void OnGrenade(platform::KitGrenade& grenade);
    platform::Ref<platform::KitCharacter> listened_;
    bool listening_ = false;
};

}  // namespace game
