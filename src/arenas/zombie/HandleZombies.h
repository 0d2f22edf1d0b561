#pragma once
// One zombie: picks its look (one of the model variants, with its hit boxes and animation avatar), wakes
// its brain set on the player, and on death is replaced at its own slot while the arena runs. An arena
// zombie removes itself once the arena stops; one made by a cheat outside the arena stays.
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/data/Fields.h"

namespace platform {
class Avatar;
class KitHealth;
class KitZombieAI;
}  // namespace platform

namespace game {

struct ZombieHitBoxes {
    platform::Ref<platform::GameObject> hitboxes;
    platform::Ref<platform::GameObject> hitBoxes2;
    static void Fields(platform::FieldList<ZombieHitBoxes>& f);
};

class HandleZombies : public platform::Component {
public:
    // Seconds a dead zombie lies before it is removed.
    static constexpr float kCorpseSeconds = 4;

    platform::Ref<platform::KitZombieAI> ZombieCharacter;
    std::vector<platform::Ref<platform::GameObject>> ZombieType;
    std::vector<ZombieHitBoxes> zombieHitBox;
    std::vector<std::shared_ptr<platform::Avatar>> ZombieAvatar;
    int myID = 0;
    bool isSpanwedOutsideArena = false;

    // value: the variant (drawn at random when isRandom).
    void CreateZombie(int zID, bool isRandom, int value);
    void ZombieDeath();
    void DestroyZombie();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    static void Fields(platform::FieldList<HandleZombies>& f);

private:
    platform::Ref<platform::KitHealth> health_;
    bool dead_ = false;
};

}  // namespace game
