#pragma once
// Turns the code dialled on the phone into its effect: a car or bike from the catalogue placed in front
// of the player, a weapon for the player's inventory, or one of the fixed codes (the zombie shield, no
// fall damage, unarmed, a zombie of one of three kinds, the way out of the zombie arena). The first matching
// entry wins; its effect follows 1 s later, and the phone shows the result text in green (accepted) or red.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "cheats/CheatCodeEntry.h"
#include "cheats/CheatCodeItems.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Sequence.h"

namespace platform {
class Button;
class GameObject;
class KitInventory;
template <class T>
class FieldList;
}  // namespace platform

namespace game {

class CheatCarSpawner;
class HandleZombies;
class MobileManager;

class HandleCheatCode : public platform::Component {
public:
    // The fixed codes.
    static constexpr const char* kShieldCode = "7261";
    static constexpr const char* kNoFallDamageCode = "9024";
    static constexpr const char* kUnarmedCode = "5716";
    static constexpr const char* kZombieArenaCode = "3914";
    static constexpr const char* kZombieCodes[3] = {"8349", "7843", "5029"};  // regular, soldier, boss
    // The entry of the player's inventory that the unarmed code puts away.
    static constexpr int kUnarmedItem = 4;

    platform::Ref<platform::GameObject> Character;
    platform::Ref<game::MobileManager> MobileManager;
    std::shared_ptr<CheatCodeItems> AllCheatCodeItems;
    // What the phone lists, in order.
    std::vector<game::CheatCodeEntry> CheatCodeEntry;
    // The player's inventory.
    platform::Ref<platform::KitInventory> InventoryManager;
    // The zombie the zombie codes clone (a template with HandleZombies).
    platform::Ref<platform::GameObject> zombie;
    platform::Ref<CheatCarSpawner> CheatSpawner;
    // The phone's call button.
    platform::Ref<platform::Button> callButton;

    std::string cheatCode;
    bool isShieldEnabled = false;

    // Processes the phone's input.
    void CheckCheatCode();
    bool TrySpawnVehicle();
    bool TryEquipWeapon();
    bool TryActivateSpecialCheat();
    void DisplayCheatResult(const std::string& message, bool isCheatCorrect);

    // Rebuilds CheatCodeEntry from the catalogue and the listed fixed codes.
    void GetCheatCodes();
    // (code, description): every car, bike and weapon of the catalogue in order, then the fixed codes.
    std::vector<std::pair<std::string, std::string>> GetAllCheatCodes() const;
    static std::vector<std::pair<std::string, std::string>> GetSpecialCheatCodes();

    void Start() override;
    void OnDestroy() override;
    static void Fields(platform::FieldList<HandleCheatCode>& f);

protected:
    platform::Sequence SpawnCar(Cars car);
    platform::Sequence SpawnBike(TwoWheelers bike);
    platform::Sequence EquipWeapon(Weapons weapon);
    platform::Sequence EquipShield();
    platform::Sequence HandleNoWeapon();
    platform::Sequence SpawnZombie(int id);
    platform::Sequence StartZombieArena();
    HandleZombies* CreateZombies(int id);

private:
    bool SpawnPointFree() const;
    platform::GameObject* SpawnVehicle(const platform::Ref<platform::GameObject>& original, float lift);
};

}  // namespace game
