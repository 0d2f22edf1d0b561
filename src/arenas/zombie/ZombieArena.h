#pragma once
// The zombie arena: puts the player inside with a pistol, fills twelve slots with zombies one a second
// after the countdown, refills each slot when its zombie dies, calls out every three seconds, and puts
// the player back outside on leaving. canStartMission is the one switch every sequence and every arena
// zombie watches. Found, or made, on first access.
#include <memory>
#include <vector>

#include "frame/modes/ModesDataSo.h"
#include "frame/singletons/LazySingleton.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Sequence.h"
#include "platform/data/Fields.h"

namespace platform {
class AudioClip;
class AudioSource;
class KitInventory;
class KitItem;
}  // namespace platform

namespace game {

class ZombieArenaUI;
class HandleZombies;

class ZombieArena : public LazySingleton<ZombieArena> {
public:
    static constexpr int kSlots = 12;

    platform::Ref<platform::GameObject> Character;
    platform::Ref<platform::Transform> CharacterInsideArena;
    platform::Ref<platform::Transform> CharacterOutsideArena;
    platform::Ref<ZombieArenaUI> ZombieUI;
    // The inventory that receives the pistol.
    platform::Ref<platform::KitInventory> InventoryManager;
    platform::Ref<platform::KitItem> Pistol_P226;
    platform::Ref<platform::GameObject> Zombie;  // template with HandleZombies
    std::vector<platform::Ref<platform::Transform>> SpawnPosition;
    platform::Ref<platform::AudioSource> ArenaAudSource;
    std::vector<std::shared_ptr<platform::AudioClip>> ZombieVocal;
    std::shared_ptr<ModesDataSo> modesDataSo;
    int zID = 0;
    int adCounter = 0;
    bool canStartMission = false;
    int zombieVocalID = 0;

    void StartZombieArena();
    void StartSpawningZombies();
    // A zombie for slot id at its spawn point, as a child of the arena; nullptr if it cannot be made.
    HandleZombies* CreateZombies(int id);
    void ExitZombieArena();
    void SpawnPlayerOutsideArena();
    void ShowHideSpawnPoints(bool value);
    void ShowVideoAd();
    void CanSpawnNewZombie(int id);

    // The arena's zombies alive now (dying ones excluded), for the HUD and checks.
    int LiveZombies() const;

    // A player standing still while the arena runs turns towards the nearest zombie within this reach
    // (metres), at most aimTurnSpeed degrees a second, so that a shot goes where the danger is.
    float aimAssistRange = 25;
    float aimTurnSpeed = 540;

    void Start() override;
    void LateUpdate() override;
    static void Fields(platform::FieldList<ZombieArena>& f);

private:
    platform::Sequence SpawnZombies();
    platform::Sequence PlayZombieVocal();
    platform::Sequence EquipWeapon();
    void PlaceCharacter(const platform::Transform& at);
    // The nearest living arena zombie within reach of a point, or nullptr.
    HandleZombies* NearestZombie(const platform::Vec3& from, float reach) const;
};

}  // namespace game
